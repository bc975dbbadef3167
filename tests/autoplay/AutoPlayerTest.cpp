// The automatic player in a headless world of the real level, the game clock stepped by hand: it
// plays on from a save in a later room, it never holds the money for a machine that is for sale
// for long without buying it, and the coins it ends with are exactly what the game says was
// earned minus what was paid (it writes no coins itself).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "core/GameController.h"
#include "core/GameVariables.h"
#include "platform/app/AnalyticsRecorder.h"
#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/store/MemoryPrefsStore.h"
#include "production/Machine.h"
#include "progression/MachineActivator2.h"
#include "shop/SpendMoneyArea.h"
#include "support/Frame.h"

namespace gf::test {
namespace {

const std::string kSource = GF_SOURCE_DIR;
// The longest the player may hold the money for a machine for sale: two machines affordable at
// once are bought one after the other, each a walk across the room (6 s in room 2) and the paying
// zone's pause and payments (1.1 s).
constexpr double kLongestAffordable = 20.0;
// Far more game time than a level takes the automatic player.
constexpr double kLongest = 30.0 * 60.0;

void CollectPayZones(platform::GameObject& object,
                     std::vector<platform::Ref<SpendMoneyArea>>& zones) {
    if (auto* zone = object.GetComponent<SpendMoneyArea>())
        zones.emplace_back(zone);
    for (std::size_t i = 0; i < object.childCount(); ++i)
        CollectPayZones(object.child(i), zones);
}

class AutoPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(GameVariables::Instance(), nullptr) << "an earlier test left its singletons";
        auto prefs = std::make_unique<platform::MemoryPrefsStore>();
        store = prefs.get();
        world.SetPrefs(std::move(prefs));
    }

    void Load() {
        const platform::Status loaded =
            platform::LevelLoader::LoadFile(world, kSource + "/content/game.json");
        ASSERT_TRUE(loaded.ok()) << loaded.message();
        for (std::size_t i = 0; i < world.rootCount(); ++i)
            CollectPayZones(world.root(i), payZones);
    }

    // Whether the coins held would pay what some machine shown for sale still misses.
    bool CanBuySomething() const {
        const int coins = GameVariables::Instance()->CoinsCount();
        for (const auto& ref : payZones) {
            const SpendMoneyArea* zone = world.Resolve(ref);
            if (zone == nullptr || !zone->gameObject().activeInHierarchy())
                continue;
            const MachineActivator2* activator = zone->Activator();
            const Machine* machine = activator->TargetMachine();
            if (machine != nullptr && machine->IsOpen() && !machine->IsCreated() &&
                !activator->IsTargetSumReached() &&
                activator->Cost() - activator->CurrentSum() <= coins)
                return true;
        }
        return false;
    }

    // Plays until the level number reaches `level`; the longest stretch of game time in which the
    // player could have bought a machine and had not.
    double PlayUntil(int level) {
        double longestAffordable = 0.0, affordableSince = -1.0;
        while (player.reachedLevel() < level && world.time().time() < kLongest) {
            player.Update(world);
            world.Step(kFrame);
            const double now = world.time().time();
            if (!CanBuySomething()) {
                affordableSince = -1.0;
            } else if (affordableSince < 0.0) {
                affordableSince = now;
            } else {
                longestAffordable = std::max(longestAffordable, now - affordableSince);
            }
        }
        return longestAffordable;
    }

    long long Earned() const { return Recorder().Total(platform::ResourceFlow::Source, "coins"); }
    long long Paid() const { return Recorder().Total(platform::ResourceFlow::Sink, "coins"); }
    const platform::AnalyticsRecorder& Recorder() const {
        return dynamic_cast<const platform::AnalyticsRecorder&>(
            const_cast<platform::World&>(world).analytics());
    }

    platform::World world;
    platform::MemoryPrefsStore* store = nullptr;
    std::vector<platform::Ref<SpendMoneyArea>> payZones;
    AutoPlayer player;
};

TEST_F(AutoPlayerTest, FromAFreshInstallItFinishesLevelOneBuyingEachMachineAsSoonAsItCan) {
    Load();
    const double longestAffordable = PlayUntil(2);

    EXPECT_EQ(player.startLevel(), 1);
    ASSERT_EQ(player.reachedLevel(), 2) << "after " << world.time().time() << " game seconds";
    EXPECT_EQ(GameVariables::Instance()->LevelNumber(), 2);
    EXPECT_LT(longestAffordable, kLongestAffordable);
    EXPECT_GT(Earned(), 0);
    EXPECT_EQ(GameVariables::Instance()->CoinsCount(), Earned() - Paid());
}

TEST_F(AutoPlayerTest, FromASaveInTheSecondRoomItPlaysOnUntilTheLevelRises) {
    store->SetInt(GameVariables::LevelNumberSaveKey, 2);
    store->SetInt(GameController::IsNoFirstGameSaveKey, 1);
    Load();
    const double longestAffordable = PlayUntil(3);

    EXPECT_EQ(player.startLevel(), 2);
    ASSERT_EQ(player.reachedLevel(), 3) << "after " << world.time().time() << " game seconds";
    EXPECT_EQ(GameVariables::Instance()->LevelNumber(), 3);
    EXPECT_LT(longestAffordable, kLongestAffordable);
    EXPECT_EQ(GameVariables::Instance()->CoinsCount(), Earned() - Paid());
}

}  // namespace
}  // namespace gf::test
