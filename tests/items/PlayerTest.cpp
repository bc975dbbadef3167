// The player character: it walks only while the joystick is held, in the camera's frame, at the
// speed of its saved speed level, and is stopped by walls; its pile's capacity follows the saved
// power level without ever dropping anything; zones see it as a carrier and a cash worker.
#include "items/Player.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "core/SaveableVariable.h"
#include "items/AgentMover.h"
#include "items/CarrierFixture.h"
#include "items/Clothes.h"
#include "items/CollectableItem.h"
#include "items/Dye.h"
#include "items/ItemsStack.h"
#include "platform/scene/Animator.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiSlider.h"

namespace gf {
namespace {

using platform::Vec2;
using platform::Vec3;
using test::Json;
using test::Near;

// Half a second of frames.
constexpr int kHalfSecond = 32;

// The defaults fit together: three speeds and three capacities serve levels 0 to 2, and maxLevel
// is the last index of both tables. Tests override single fields with designated initialisers,
// which must keep the order of declaration here.
struct PlayerSetup {
    Vec3 position{-1.5f, 0.0f, 0.0f};
    Vec3 cameraRotation{0.0f};  // Euler degrees; the camera stands behind and above
    std::vector<float> speeds{4, 5, 6};
    std::vector<int> capacities{3, 5, 8};
    // Becomes the maximum of both saved levels. A table covers it fully with maxLevel + 1 entries,
    // so 2 needs three.
    int maxLevel = 2;
};

// Scene loads the whole room from JSON and sets player and body, which point into that world.
// After DestroyAll they are stale until Scene has run again, so a test that loops over cases calls
// both in each round.
class PlayerTest : public test::CarrierTest {
  protected:
    // Saved levels and the time scale that should count from the start must be set before this
    // call, because it creates the components and already runs a frame.
    void Scene(const PlayerSetup& s = {}) {
        // Makes a child object holding one saved level. The name is how the scene finds it, the
        // key is where its value is stored; the two differ, as in "SpeedLevel" and "PlayerSpeed".
        const auto level = [&](const char* name, const char* key) {
            return Json{
                {"name", name},
                {"components",
                 {{{"type", "SaveableVariable"}, {"_valueName", key}, {"_maxValue", s.maxLevel}}}}};
        };
        // The agent's own speed of 1 is in no speed table used here, so a walk at 4 m/s shows that
        // the player has applied its level. Paths such as "./Back" start at the player, and "." is
        // the player itself.
        Load(Json::array(
            {test::GameVariablesObject(),
             test::FloorWithWall(),
             {{"name", "Camera"},
              {"position", {0, 10, -7}},
              {"rotation", {s.cameraRotation.x, s.cameraRotation.y, s.cameraRotation.z}},
              {"components", {{{"type", "Camera"}}}}},
             {{"name", "Player"},
              {"position", {s.position.x, s.position.y, s.position.z}},
              {"components",
               {{{"type", "NavAgent"},
                 {"speed", 1},
                 {"angularSpeed", 720},
                 {"updateRotation", false}},
                {{"type", "AgentMover"}},
                {{"type", "Animator"}},
                {{"type", "ItemMoverAnimationController"},
                 {"itemsStack", "./Back"},
                 {"_mover", "."}},
                {{"type", "Player"},
                 {"_mover", "."},
                 {"itemsStack", "./Back"},
                 {"_dyeCollecting", true},
                 {"_clothesCollecting", false},
                 {"_speedLevel", "./SpeedLevel"},
                 {"_speedByLevelValues", s.speeds},
                 {"_powerLevel", "./PowerLevel"},
                 {"_powerByLevelValues", s.capacities}}}},
              {"children",
               {{{"name", "Back"},
                 {"position", {0, 1, -0.4}},
                 {"components", {{{"type", "ItemsStack"}}}}},
                level("SpeedLevel", "PlayerSpeed"),
                level("PowerLevel", "PlayerPower")}}}}));
        player = &Get<Player>("Player");
        body = &Obj("Player").transform();
        // Runs one frame before handing over, so the start positions that tests read afterwards
        // already include the first update.
        ExactFrames(1);
    }

    // Sets the stick directly, without any pointer events. It stays held over the following frames
    // until Release.
    void Hold(Vec2 stick) { world.joystick().Hold(stick); }
    void Release() { world.joystick().Release(); }
    // The item belongs to no pile yet; a test has to pass it to AddItem.
    CollectableItem* NewItem(const std::string& name) {
        return world.CreateObject(name)->AddComponent<CollectableItem>();
    }
    // Takes the name of the child object, not the key under which the value is saved.
    SaveableVariable& Level(const char* name) {
        return Get<SaveableVariable>("Player/" + std::string(name));
    }

    Player* player = nullptr;
    platform::Transform* body = nullptr;
};

TEST_F(PlayerTest, NoTouchNoMove) {
    Scene();
    const Vec3 start = body->position();
    ExactFrames(kHalfSecond);
    // Compared exactly, without a tolerance, so even a tiny drift over the 32 frames fails.
    EXPECT_EQ(body->position(), start);
    EXPECT_TRUE(Near(body->rotation(), test::Yaw(0)));
    EXPECT_EQ(glm::length(player->Mover()->CurrentVelocity()), 0.0f);
}

TEST_F(PlayerTest, AFingerOnTheScreenSteersAndLiftingItStopsAtOnce) {
    Scene();
    const Vec3 start = body->position();
    // Down low on the screen, then dragged one joystick radius to the right.
    const Vec2 touch(270, 800);
    world.input().PointerDown(touch);
    // The press gets a frame of its own, so the drag that follows is a move away from the point
    // where the finger went down.
    ExactFrames(1);
    // A drag of one full radius is a full push, which should give the whole 4 m/s of speed level
    // 0.
    world.input().PointerMove(touch + Vec2(platform::Joystick::kDefaultRadius, 0));
    ExactFrames(kHalfSecond);
    EXPECT_TRUE(Near(body->position(), start + Vec3(2, 0, 0), 0.02f)) << "4 m/s for 0.5 s";
    EXPECT_TRUE(Near(body->forward(), Vec3(1, 0, 0))) << "faces where it walks";

    world.input().PointerUp(touch + Vec2(platform::Joystick::kDefaultRadius, 0));
    // One frame lets the lift be noticed. The position after it is the reference, and the exact
    // comparison below allows no sliding to a halt.
    ExactFrames(1);
    const Vec3 lifted = body->position();
    ExactFrames(kHalfSecond);
    EXPECT_EQ(body->position(), lifted);
}

// One camera angle and stick position with the ground offset they should produce from wherever the
// player starts.
struct CameraCase {
    const char* what;
    Vec3 cameraRotation;
    Vec2 stick;
    Vec3 walked;  // in half a second at 4 m/s
};

TEST_F(PlayerTest, TheStickSteersInTheCamerasFrameAtTheSameSpeedInEveryScreenDirection) {
    // Only the camera's turn about the vertical may change the direction; its tilt must neither
    // shorten nor bend the walk. Turned 90° to face +x, up on the stick means +x and right means
    // -z. Looking straight down, the camera's forward has no ground part, yet up must still mean
    // +z. The stick (0.6, 0.8) has length 1, so 2 m split into 1.2 and 1.6, while a push of 0.5
    // covers 1 m.
    const CameraCase cases[] = {
        {"level camera, stick up", Vec3(0), Vec2(0, 1), Vec3(0, 0, 2)},
        {"level camera, stick right", Vec3(0), Vec2(1, 0), Vec3(2, 0, 0)},
        {"looking down 45°, stick up", Vec3(45, 0, 0), Vec2(0, 1), Vec3(0, 0, 2)},
        {"looking down 45°, stick right", Vec3(45, 0, 0), Vec2(1, 0), Vec3(2, 0, 0)},
        {"looking down 45°, stick up and right", Vec3(45, 0, 0), Vec2(0.6f, 0.8f),
         Vec3(1.2f, 0, 1.6f)},
        {"looking straight down, stick up", Vec3(90, 0, 0), Vec2(0, 1), Vec3(0, 0, 2)},
        {"turned to +x, stick up", Vec3(30, 90, 0), Vec2(0, 1), Vec3(2, 0, 0)},
        {"turned to +x, stick right", Vec3(30, 90, 0), Vec2(1, 0), Vec3(0, 0, -2)},
        {"half a push", Vec3(45, 0, 0), Vec2(0, 0.5f), Vec3(0, 0, 1)},
    };
    for (const CameraCase& c : cases) {
        SCOPED_TRACE(c.what);
        world.DestroyAll();
        // The stick is still held from the case before. Without the release, the new player would
        // already walk during the frame that Scene runs.
        Release();
        Scene({.cameraRotation = c.cameraRotation});
        const Vec3 start = body->position();
        Hold(c.stick);
        ExactFrames(kHalfSecond);
        EXPECT_TRUE(Near(body->position() - start, c.walked, 0.02f));
    }
}

// The expected speed is the mover's limit and ignores the time scale; the distance does not. Level
// 0 at scale 0.5 keeps 4 m/s but covers 4 * 0.5 * 0.5 = 1 m.
struct SpeedCase {
    int savedLevel;
    float timeScale;
    float speed;
    float walked;  // in half a second of real time
};

TEST_F(PlayerTest, SpeedFollowsTheSavedSpeedLevelFromTheFirstFrameOn) {
    const SpeedCase cases[] = {
        {0, 1.0f, 4.0f, 2.0f}, {1, 1.0f, 5.0f, 2.5f},
        {2, 1.0f, 6.0f, 3.0f}, {7, 1.0f, 6.0f, 3.0f},  // saved above the maximum: loads as level 2
        {0, 0.5f, 4.0f, 1.0f},                         // slow motion walks slower
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.savedLevel) + " at time scale " +
                     std::to_string(c.timeScale));
        world.DestroyAll();
        Release();
        // The level must be stored before Scene loads the variable that reads it, since the limit
        // is checked right after loading.
        saved.SetInt("PlayerSpeed", c.savedLevel);
        world.time().SetTimeScale(c.timeScale);
        // Starts further back than the default. The fastest case walks 3 m and ends near x = -0.2;
        // from -1.5 it would end near 1.5, where the wall could already hold it up.
        Scene({.position = Vec3(-3.2f, 0, -3)});
        EXPECT_EQ(player->Mover()->MaxSpeed(), c.speed);
        const Vec3 start = body->position();
        Hold(Vec2(1, 0));
        ExactFrames(kHalfSecond);
        EXPECT_NEAR(body->position().x - start.x, c.walked, 0.02f);
    }
}

TEST_F(PlayerTest, ASpeedUpgradeTakesEffectAtOnceAndIsSaved) {
    Scene();
    // No frame runs between the change and the checks, so both the new limit and the saved value
    // must be in place when SetValue returns.
    Level("SpeedLevel").SetValue(2);
    EXPECT_EQ(player->Mover()->MaxSpeed(), 6.0f);
    EXPECT_EQ(saved.GetInt("PlayerSpeed"), 2);
}

TEST_F(PlayerTest, ALevelChangeWhileThePlayerIsOffIsCaughtUpWhenItComesBack) {
    Scene();
    Obj("Player").SetActive(false);
    Level("SpeedLevel").SetValue(1);
    Level("PowerLevel").SetValue(2);
    // Again no frame runs before the checks: switching the object on must itself pick up both
    // levels. Level 1 gives 5 m/s and level 2 a capacity of 8.
    Obj("Player").SetActive(true);
    EXPECT_EQ(player->Mover()->MaxSpeed(), 5.0f);
    EXPECT_EQ(player->itemsStack->StackSize(), 8);
}

TEST_F(PlayerTest, WalkingIntoAWallStopsAtTheWall) {
    Scene({.position = Vec3(-1, 0, 0)});
    Hold(Vec2(1, 0));
    // Two seconds at 4 m/s would cover 8 m, while the wall's face is 3 m away, so the player
    // spends most of this time pushing against it.
    ExactFrames(2 * 64);
    const Vec3 atWall = body->position();
    // The wall's face is at x = 2; the walker keeps its radius (0.4) off it, give or take a cell.
    EXPECT_GT(atWall.x, 1.3f);
    // Two metres minus the radius of 0.4 puts the ideal stop at 1.6; the bounds leave more slack
    // in front of it than behind.
    EXPECT_LT(atWall.x, 1.65f);
    // Walking straight at the wall must not make the player slip sideways along it.
    EXPECT_NEAR(atWall.z, 0.0f, 0.01f);
    // The stick is still held, so this checks that steady pushing does not creep forward a little
    // each frame.
    ExactFrames(kHalfSecond);
    EXPECT_TRUE(Near(body->position(), atWall, 1e-4f)) << "pushes on through the wall";
}

TEST_F(PlayerTest, ACapacityUpgradeDropsNothingAndALowerCapacityKeepsTheExtraItems) {
    Scene();
    // The same pile is watched through all level changes; a new level alters its capacity, not its
    // contents.
    ItemsStack& back = *player->itemsStack;
    EXPECT_EQ(back.StackSize(), 3) << "power level 0";
    for (int i = 0; i < 3; ++i)
        player->AddItem(NewItem("Item" + std::to_string(i)));
    EXPECT_FALSE(player->CanAddItem());

    // Level 1 raises the capacity from 3 to 5, so the three items stay and exactly two more fit.
    Level("PowerLevel").SetValue(1);
    EXPECT_EQ(back.StackSize(), 5);
    EXPECT_EQ(back.Count(), 3);
    EXPECT_TRUE(player->CanAddItem());
    player->AddItem(NewItem("Item3"));
    player->AddItem(NewItem("Item4"));
    EXPECT_FALSE(player->CanAddItem());

    // Back down to 3 with 5 on the pile: nothing falls off, and there is room only below 3.
    Level("PowerLevel").SetValue(0);
    EXPECT_EQ(back.StackSize(), 3);
    EXPECT_EQ(back.Count(), 5);
    CollectableItem* out = nullptr;
    // Taking items off brings the count from 5 to 4 and then 3. Three of three is still full, so
    // there is no room after either step; the extraction after the loop leaves two and opens a
    // place.
    for (int expectedCount : {4, 3}) {
        ASSERT_TRUE(player->TryExtractItem(out));
        EXPECT_EQ(back.Count(), expectedCount);
        EXPECT_FALSE(player->CanAddItem());
    }
    ASSERT_TRUE(player->TryExtractItem(out));
    EXPECT_TRUE(player->CanAddItem());
}

TEST_F(PlayerTest, ZonesSeeTheBodyAsACarrierAndACashWorker) {
    Scene();
    // Fetched by interface from the object instead of through the Player type, since that is all a
    // zone knows about whoever enters it.
    auto* carrier = Obj("Player").GetComponent<IItemCollector>();
    auto* worker = Obj("Player").GetComponent<ICashWorker>();
    ASSERT_NE(carrier, nullptr);
    ASSERT_NE(worker, nullptr);
    EXPECT_FLOAT_EQ(worker->GetByeTime(), 0.1f);
    // Both answers come from the flags set in Scene. The second does not itself bar clothes from
    // the pile: with it off, AddItem below still takes them and TryExtractClothes hands them out.
    EXPECT_TRUE(carrier->DyeCollecting());
    EXPECT_FALSE(carrier->ClothesCollecting());
    // Four items go on the pile below. Level 0 has room for three, level 2 for eight.
    Level("PowerLevel").SetValue(2);

    // An item counts as dye through a Dye component on the same object. Its colour is set before
    // the item reaches the carrier, so a search by colour can find it.
    const auto component = [&](const char* name, ColorType color) {
        CollectableItem* item = NewItem(name);
        item->gameObject().AddComponent<Dye>()->ChangeColor(color);
        carrier->AddItem(item);
    };
    // Makes a clothes item in the same way; the colours are moved into a shared, read-only list.
    const auto device = [&](const char* name, ClothesType type, std::vector<ColorType> colors) {
        CollectableItem* item = NewItem(name);
        auto* clothes = item->gameObject().AddComponent<Clothes>();
        clothes->ChangeType(type);
        clothes->ChangeColors(std::make_shared<const std::vector<ColorType>>(std::move(colors)));
        carrier->AddItem(item);
    };
    component("Red", ColorType::RED);
    component("Blue", ColorType::BLUE);
    device("RedWatch", ClothesType::WATCH, {ColorType::RED});
    device("Camera", ClothesType::CAMERA, {ColorType::GREEN});

    Dye* dye = nullptr;
    Clothes* clothes = nullptr;
    CollectableItem* item = nullptr;
    EXPECT_FALSE(carrier->TryExtractDye(dye, ColorType::GREEN));
    EXPECT_EQ(dye, nullptr);
    // Blue lies between other items, so the search goes by colour and not by place in the pile.
    ASSERT_TRUE(carrier->TryExtractDye(dye, ColorType::BLUE));
    EXPECT_EQ(dye->gameObject().name(), "Blue");
    // The type fits but the colours do not, so nothing may leave the pile; the next call still
    // finds the red watch.
    EXPECT_FALSE(carrier->TryExtractClothes(clothes, ClothesType::WATCH, {ColorType::BLUE}));
    ASSERT_TRUE(carrier->TryExtractClothes(clothes, ClothesType::WATCH, {ColorType::RED}));
    EXPECT_EQ(clothes->gameObject().name(), "RedWatch");
    // Without a colour list the type alone decides, so the green camera matches.
    ASSERT_TRUE(carrier->TryExtractClothes(clothes, ClothesType::CAMERA));
    EXPECT_EQ(clothes->gameObject().name(), "Camera");
    ASSERT_TRUE(carrier->TryExtractItem(item));
    EXPECT_EQ(item->gameObject().name(), "Red");
    // The pile is empty now. The failed call must also clear item, which still points to the red
    // dye from the call before.
    EXPECT_FALSE(carrier->TryExtractItem(item));
    EXPECT_EQ(item, nullptr);
}

TEST_F(PlayerTest, AShortLevelTableUsesItsLastEntryAndSaysSoOnce) {
    // The highest level, far past the two-entry speed table, is saved before loading so that the
    // lookup runs off the table from the start.
    saved.SetInt("PlayerSpeed", 4);
    ::testing::internal::CaptureStderr();
    // Five capacities cover levels 0 to 4, so the speed table with its two entries is the one
    // reason for a message.
    Scene({.speeds = {4, 5}, .capacities = {3, 5, 8, 9, 10}, .maxLevel = 4});
    // A second level beyond the table, still inside the capture. A warning repeated on each change
    // would show up in err, while the speed stays at the last entry, 5.
    Level("SpeedLevel").SetValue(3);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(player->Mover()->MaxSpeed(), 5.0f);
    EXPECT_EQ(err,
              "Player: Player: _speedByLevelValues has 2 entries but _speedLevel goes up to 4; "
              "higher levels use the last entry\n");
}

TEST_F(PlayerTest, TheCarryAnimationFollowsTheWalkAndThePile) {
    Scene();
    auto& animator = Get<platform::Animator>("Player");
    EXPECT_TRUE(animator.GetBool("StackIsEmpty")) << "empty hands from the first frame";
    Hold(Vec2(1, 0));
    ExactFrames(3);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.5f) << "4 m/s is half of full speed";
    Release();
    ExactFrames(4);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.0f);

    player->AddItem(NewItem("Item"));
    // No frame runs after AddItem or, below, after TryExtractItem, so the flag must follow the
    // pile's changes directly and not wait for the next update.
    EXPECT_FALSE(animator.GetBool("StackIsEmpty"));
    CollectableItem* out = nullptr;
    player->TryExtractItem(out);
    EXPECT_TRUE(animator.GetBool("StackIsEmpty"));
}

#ifdef GF_CAN_COUNT_ALLOCATIONS
TEST_F(PlayerTest, AWalkingFrameWithEveryCarryVisualAllocatesNothing) {
    Scene();
    // Loaded on top of the first scene, since these objects refer to "Player" and "Player/Back",
    // which must already exist. Between them they run followers in different update modes, a
    // ground check, a stack display and a slider.
    Load(R"([{ "name": "Rig", "components": [{ "type": "Follower", "_followTarget": "Player",
                 "_updateMode": "LATEUPDATE", "_isMove": true, "_isRotate": true, "_speed": 8 }] },
             { "name": "Probe", "scale": 0.2, "components": [{ "type": "GroundChecker",
                 "_layerMask": 1, "_boxCastForm": ".", "_boxCastDistance": 1 },
                 { "type": "Follower", "_followTarget": "Player", "_updateMode": "UPDATE",
                   "_followMode": "MOVETOWARDS", "_isMove": true, "_maxDeltaPos": 10 }] },
             { "name": "Badge", "components": [{ "type": "ToCameraRotator",
                 "_updateRotation": true }] },
             { "name": "Label", "components": [{ "type": "UiRect" }, { "type": "UiText" },
                 { "type": "UiSlider" },
                 { "type": "ItemStackMonitor", "itemsStack": "Player/Back",
                   "_isVibrate": true, "_monitorTextField": "." },
                 { "type": "UiSpaceFollower", "_target": "Player", "_updateMode": "FIXEDUPDATE",
                   "_followMode": "SLERP", "_isMove": true, "_smoothnes": 0.5 },
                 { "type": "SmoothSlider", "_slider": ".", "_smoothnes": 0.99, "_value": 1 }] }])");
    Hold(Vec2(0.6f, 0.8f));
    // Eight frames to warm up, so that buffers filled on first use are not counted. With the 16
    // measured ones the player walks 24 / 64 * 4 = 1.5 m, which keeps it short of the wall and
    // moving throughout.
    ExactFrames(8);
    EXPECT_EQ(test::AllocationsIn([&] { ExactFrames(16); }), 0);
    EXPECT_GT(Get<platform::UiSlider>("Label").value(), 0.0f) << "the slider was not gliding";
}
#endif

}  // namespace
}  // namespace gf
