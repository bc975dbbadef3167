// The payoffs of paying for a machine: the pad's frame fills with the paid share, the machine
// pops up with a burst when it is bought in play (never when a saved purchase loads), and the
// curtain between rooms shows its banner before its panels meet and opens before it goes.
#include <gtest/gtest.h>

#include <string>

#include "core/LevelRoomLoader.h"
#include "platform/render/ParticleEffect.h"
#include "production/MachineFixture.h"
#include "progression/MachineActivator2.h"
#include "progression/PadFillFrame.h"
#include "progression/PurchasePayoff.h"
#include "ui/CurtainView.h"

namespace gf::machines_test {
namespace {

// "Pump" for sale at `cost` through "Pump/Blank/Shop/Activator", with the payoff, a burst and a 2 m
// frame.
json ShopObjects(int cost) {
    json frame = {
        {"name", "Frame"},
        {"components",
         {{{"type", "PadFillFrame"},
           {"_activator", ".."},
           {"_edges", {"./E0", "./E1", "./E2", "./E3"}},
           {"_side", 2.0},
           {"_thickness", 0.1}}}},
        {"children", {{{"name", "E0"}}, {{"name", "E1"}}, {{"name", "E2"}}, {{"name", "E3"}}}}};
    return {{"name", "Shop"},
            {"children",
             {{{"name", "Activator"},
               {"components",
                {{{"type", "MachineActivator2"}, {"_machine", "/Pump"}, {"_cost", cost}},
                 {{"type", "PurchasePayoff"}, {"_activator", "."}, {"_burst", "../Burst"}}}},
               {"children", {frame}}},
              {{"name", "Burst"}, {"components", {{{"type", "ParticleEffect"}}}}}}}};
}

class PurchasePayoffTest : public MachineTest {
  protected:
    // The paying spot is the machine's blank look, as in the game: it goes when the machine comes.
    void StartShop(int cost) {
        json pump = MachineObject("Pump", "Machine", {{"_defaultOpen", true}});
        for (json& child : pump["children"]) {
            if (child["name"] == "Blank")
                child["children"] = json::array({ShopObjects(cost)});
        }
        StartGame({pump});
        Frames(1);
    }
    MachineActivator2& Activator() { return Get<MachineActivator2>("Pump/Blank/Shop/Activator"); }
    PurchasePayoff& Payoff() { return Get<PurchasePayoff>("Pump/Blank/Shop/Activator"); }
    float BodyScale() { return Obj("Pump/Body").transform().localScale().x; }
    int Bursts() {
        const platform::GameObject* burst = world.Find("Pump/Blank/Shop/Burst");
        if (burst == nullptr)
            burst = world.Find("Pump/Burst");
        return burst->GetComponent<platform::ParticleEffect>()->playCount();
    }
    // The lengths of the frame's bars along the pad's edges (0 for a hidden one).
    std::vector<float> Bars() {
        std::vector<float> lengths;
        for (int i = 0; i < 4; ++i) {
            const platform::GameObject& bar =
                Obj("Pump/Blank/Shop/Activator/Frame/E" + std::to_string(i));
            const Vec3 s = bar.transform().localScale();
            lengths.push_back(bar.activeSelf() ? std::max(s.x, s.z) - 0.1f : 0.0f);
        }
        return lengths;
    }
};

TEST_F(PurchasePayoffTest, ThePadsFrameGoesRoundAsFarAsThePriceIsPaid) {
    struct Row {
        int paid;
        std::vector<float> bars;
    };
    StartShop(800);
    int total = 0;
    for (const Row& row : {Row{0, {0, 0, 0, 0}}, Row{100, {1, 0, 0, 0}}, Row{300, {2, 1, 0, 0}},
                           Row{700, {2, 2, 2, 1}}}) {
        Activator().AddMoney(row.paid - total);
        total = row.paid;
        Seconds(1.0f);  // the frame eases towards the paid share
        const std::vector<float> bars = Bars();
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(bars[i], row.bars[i], 0.01f) << row.paid << " paid, bar " << i;
    }
}

TEST_F(PurchasePayoffTest, AMachineBoughtInPlayPopsUpWithABurst) {
    StartShop(500);
    Activator().AddMoney(500);
    Seconds(MachineActivator2::CreateMachineDelay + 0.05f);
    EXPECT_EQ(Payoff().BounceCount(), 1);
    EXPECT_EQ(Bursts(), 1);
    EXPECT_TRUE(Obj("Pump/Burst").activeInHierarchy())
        << "the burst shows from the machine, not from the paying spot it hides";
    EXPECT_TRUE(Payoff().IsBouncing());
    EXPECT_LT(BodyScale(), 1.0f) << "it starts small";
    float largest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        largest = std::max(largest, BodyScale());
    }
    EXPECT_GT(largest, 1.03f) << "it overshoots";
    EXPECT_FALSE(Payoff().IsBouncing());
    EXPECT_FLOAT_EQ(BodyScale(), 1.0f) << "and settles at its own size";
}

TEST_F(PurchasePayoffTest, AMachineBoughtInAnEarlierGameAppearsWithoutAPayoff) {
    StartShop(500);
    Activator().AddMoney(500);
    Seconds(2.0f);
    StartShop(500);  // a relaunch: the saved purchase creates the machine while loading
    Seconds(1.0f);
    EXPECT_TRUE(Get<Machine>("Pump").IsCreated());
    EXPECT_EQ(Payoff().BounceCount(), 0);
    EXPECT_EQ(Bursts(), 0);
    EXPECT_FLOAT_EQ(BodyScale(), 1.0f);
}

TEST(CurtainViewTest, TheBannerPopsBeforeThePanelsMeetAndTheyOpenBeforeTheCurtainGoes) {
    const float gone = LevelRoomLoader::CurtainCloseDuration + LevelRoomLoader::CurtainOpenDelay;
    EXPECT_EQ(CurtainView::Closedness(0.0f), 0.0f) << "the old room is seen as the bank fills";
    EXPECT_GT(CurtainView::BannerScale(CurtainView::kBannerPopSeconds), 0.99f)
        << "the banner is up before the panels move";
    EXPECT_EQ(CurtainView::Closedness(CurtainView::kBannerPopSeconds), 0.0f);
    EXPECT_EQ(CurtainView::Closedness(LevelRoomLoader::CurtainCloseDuration), 1.0f)
        << "closed when the rooms switch";
    EXPECT_EQ(CurtainView::Closedness(gone - CurtainView::kOpenSeconds), 1.0f);
    EXPECT_EQ(CurtainView::Closedness(gone), 0.0f) << "open when the loader takes it away";
    EXPECT_EQ(CurtainView::BannerScale(gone - 0.1f), 0.0f) << "the banner leaves with the room";
}

}  // namespace
}  // namespace gf::machines_test
