// The upgrade zone, with real trigger physics: a player's body walks in, stands, walks out, while
// the zone opens and closes its popup on game time stepped by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Animator.h"
#include "progression/OpenPopupZone.h"
#include "progression/UpgradeFixture.h"
#include "ui/Popup.h"

namespace gf::machines_test {
namespace {

// The trigger reaches 1 m from the origin on each axis, so a body at 20 m is well clear of it.
const Vec3 kInside(0.0f);
const Vec3 kOutside(20, 0, 0);

// Each test moves bodies between the two spots and steps game time, then compares the zone's own
// state with what is visible. The highlight follows presence, while the popup follows presence
// plus the delay, so the two are checked apart.
class OpenPopupZoneTest : public UpgradeTest {
  protected:
    // The zone "Zone" (a 2 m trigger at the origin) opening "Popup" after `delay` seconds.
    void StartZone(float delay) {
        // The popup starts inactive, so a shown body can only come from the zone opening it.
        json popup = {{"name", "Popup"},
                      {"active", false},
                      {"components", {{{"type", "Popup"}, {"_body", "./Body"}}}},
                      {"children", {{{"name", "Body"}}}}};
        json zone = {
            {"name", "Zone"},
            {"components",
             {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}},
              {{"type", "OpenPopupZone"},
               {"_popup", "/Popup"},
               {"_openPopupDelay", delay},
               {"_animator", "./Highlight"}}}},
            {"children", {{{"name", "Highlight"}, {"components", {{{"type", "Animator"}}}}}}}};
        StartGame({popup, zone});
        Frames(1);
    }
    OpenPopupZone& Zone() { return Get<OpenPopupZone>("Zone"); }
    bool PopupShown() { return Shown("Popup/Body"); }
    bool Highlighted() {
        return Get<platform::Animator>("Zone/Highlight")
            .GetBool(OpenPopupZone::AnimatorIsActiveKey);
    }
};

TEST_F(OpenPopupZoneTest, ThePopupOpensOnlyAfterThePlayerHasStoodInTheZoneForTheDelay) {
    struct Row {
        float delay, stood;
        bool open;
    };
    // The first two rows close in on a 1 s delay from both sides. The last stands 1.5 s, which
    // would open a 1 s zone but not this 2 s one, so the delay must come from the zone's own
    // setting.
    for (const Row& row : std::vector<Row>{
             {1.0f, 0.9f, false}, {1.0f, 1.1f, true}, {0.3f, 0.4f, true}, {2.0f, 1.5f, false}}) {
        StartZone(row.delay);
        platform::GameObject& player = MakePlayer("Player", kOutside);
        // The body spends two frames outside first, so that the later move is an entry into the
        // trigger and not a start inside it.
        Frames(2);
        player.transform().SetPosition(kInside);
        Seconds(row.stood);
        const std::string what =
            std::to_string(row.stood) + " s in a zone of " + std::to_string(row.delay) + " s";
        EXPECT_TRUE(Highlighted()) << what;
        EXPECT_EQ(Zone().IsPopupOpen(), row.open) << what;
        EXPECT_EQ(PopupShown(), row.open) << what;
    }
}

TEST_F(OpenPopupZoneTest, LeavingClosesThePopupAndLeavingBeforeTheDelayOpensNothing) {
    StartZone(1.0f);
    platform::GameObject& player = MakePlayer("Player", kOutside);
    Frames(2);
    player.transform().SetPosition(kInside);
    Seconds(0.7f);
    player.transform().SetPosition(kOutside);
    // Together with the 0.7 s inside this makes 1.7 s, past the 1 s delay, so a wait that kept
    // running after the exit would have opened the popup by now.
    Seconds(1.0f);
    EXPECT_FALSE(Zone().IsPopupOpen());
    EXPECT_FALSE(Shown("Popup")) << "walking out before the delay opens nothing";
    EXPECT_FALSE(Highlighted());

    player.transform().SetPosition(kInside);
    // If the two stays were added up they would make 1.4 s and open the popup. Counted afresh, 0.7
    // s is too short, and the next 0.5 s brings it to 1.2 s.
    Seconds(0.7f);
    EXPECT_FALSE(PopupShown()) << "the wait starts over on the way back in";
    Seconds(0.5f);
    EXPECT_TRUE(PopupShown());

    player.transform().SetPosition(kOutside);
    Frames(3);
    EXPECT_FALSE(Zone().IsPopupOpen());
    EXPECT_FALSE(Shown("Popup")) << "walking out closes the popup";
}

TEST_F(OpenPopupZoneTest, ASecondPlayerIsIgnored) {
    StartZone(1.0f);
    platform::GameObject& first = MakePlayer("First", kOutside);
    platform::GameObject& second = MakePlayer("Second", kOutside + Vec3(0, 0, 5));
    Frames(2);
    first.transform().SetPosition(kInside);
    Seconds(0.5f);
    // The offset keeps the two bodies from sharing one position while staying within the 1 m half
    // size of the trigger.
    second.transform().SetPosition(kInside + Vec3(0.3f, 0, 0));
    Seconds(0.2f);
    second.transform().SetPosition(kOutside + Vec3(0, 0, 5));
    // The first player has now stood for 0.5 + 0.2 + 0.5 = 1.2 s. A wait restarted by the second
    // player's coming or going would have reached 0.7 s at most and left the popup closed.
    Seconds(0.5f);
    EXPECT_TRUE(Zone().IsPopupOpen()) << "the second player leaving does not stop the first's wait";
    EXPECT_TRUE(PopupShown());

    second.transform().SetPosition(kInside + Vec3(0.3f, 0, 0));
    Frames(2);
    first.transform().SetPosition(kOutside);
    Frames(3);
    EXPECT_FALSE(Zone().IsTracking()) << "the second player standing inside is not taken up";
    EXPECT_FALSE(Shown("Popup"));
    // Longer than the delay, so a wait begun late for the second player, who is still inside,
    // would show here.
    Seconds(1.5f);
    EXPECT_FALSE(Shown("Popup"));
}

}  // namespace
}  // namespace gf::machines_test
