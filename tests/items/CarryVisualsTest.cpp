// The small displays around carrying and machines: the stack count label with its haptic pulses,
// the gliding slider, the billboard, the screen-space follower, the production bar and the ground
// probe. None of them changes game state; each is checked by what it shows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "items/CarrierFixture.h"
#include "items/CollectableItem.h"
#include "items/GroundChecker.h"
#include "items/IProductionProgress.h"
#include "items/ItemStackMonitor.h"
#include "items/ItemsStack.h"
#include "items/TakeItemProgressViewer.h"
#include "platform/base/Event.h"
#include "platform/input/Haptics.h"
#include "platform/render/ToCameraRotator.h"
#include "platform/scene/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/SmoothSlider.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiSpaceFollower.h"
#include "platform/ui/UiText.h"

namespace gf {

// A producing machine as the production bar sees it, driven by the test.
class FakeProducer : public platform::Component, public IProductionProgress {
  public:
    bool isWork = false;
    float cooldown = 2.0f;
    // Time left in the cycle, counting down: equal to cooldown at the start of a cycle and 0 at
    // its end. Changing it raises no event, so a viewer has to read it each frame.
    float timer = 2.0f;
    platform::Event<> workStatusChanged;

    // The flag is stored before the event goes out, so a handler that asks IsWork() gets the new
    // state. The event is raised even if the value stays the same.
    void SetWork(bool work) {
        isWork = work;
        workStatusChanged.Raise();
    }

    bool IsWork() const override { return isWork; }
    float CreatingCooldown() const override { return cooldown; }
    float NextCreateTimer() const override { return timer; }
    platform::EventToken SubscribeWorkStatusChanged(std::function<void()> handler) override {
        return workStatusChanged.Subscribe(std::move(handler));
    }
    void UnsubscribeWorkStatusChanged(platform::EventToken token) override {
        workStatusChanged.Unsubscribe(token);
    }
};
// Lets a level snippet create the component by its type name, as the production bar test does.
GF_REGISTER_COMPONENT(FakeProducer);

namespace {

using platform::HapticPulse;
using platform::SmoothSlider;
using platform::UiSpaceFollower;
using platform::Vec2;
using platform::Vec3;
using test::Near;

class CarryVisualsTest : public test::CarrierTest {
  protected:
    const std::string& Label() { return Get<platform::UiText>("Label").text(); }
    // Counts the medium pulses alone, so a test that expects no vibration at all looks at the full
    // pulse list instead.
    std::size_t Pulses() { return world.haptics().Count(HapticPulse::Medium); }
    // Puts a new plain item on the pile.
    void AddItem(ItemsStack& stack) {
        stack.AddItem(world.CreateObject("Item")->AddComponent<CollectableItem>());
    }
};

// --- ItemStackMonitor ---

class StackMonitorTest : public CarryVisualsTest {
  protected:
    ItemsStack& MonitoredStack(bool vibrate) {
        // The label starts as "?", so reading "0/5" after the first frame proves that the monitor
        // wrote it.
        Load(test::Json::array(
            {{{"name", "Pile"}, {"components", {{{"type", "ItemsStack"}, {"_stackSize", 5}}}}},
             {{"name", "Label"},
              {"components",
               {{{"type", "UiText"}, {"text", "?"}},
                {{"type", "ItemStackMonitor"},
                 {"itemsStack", "Pile"},
                 {"_isVibrate", vibrate},
                 {"_monitorTextField", "."}}}}}}));
        return Get<ItemsStack>("Pile");
    }
};

TEST_F(StackMonitorTest, ShowsTheCountOverTheCapacityAndPulsesOnEachChange) {
    ItemsStack& pile = MonitoredStack(/*vibrate=*/true);
    ExactFrames(1);
    EXPECT_EQ(Label(), "0/5");
    EXPECT_EQ(Pulses(), 0u) << "showing the first count is not a change";

    for (int i = 0; i < 3; ++i)
        AddItem(pile);
    // No frame has run since the items were added: the label and the pulses follow each change
    // directly, not in an update.
    EXPECT_EQ(Label(), "3/5");
    EXPECT_EQ(Pulses(), 3u);
}

TEST_F(StackMonitorTest, StaysStillWithoutVibration) {
    ItemsStack& pile = MonitoredStack(/*vibrate=*/false);
    ExactFrames(1);
    AddItem(pile);
    EXPECT_EQ(Label(), "1/5");
    EXPECT_EQ(world.haptics().pulses().size(), 0u);
}

TEST_F(StackMonitorTest, ACapacityUpgradeWithoutACountChangeStillRefreshesTheLabel) {
    ItemsStack& pile = MonitoredStack(/*vibrate=*/true);
    ExactFrames(1);
    AddItem(pile);
    pile.SetStackSize(8);
    EXPECT_EQ(Label(), "1/8");
    // One pulse for the added item and one for the new capacity, though the count stayed at 1.
    EXPECT_EQ(Pulses(), 2u);
}

TEST_F(StackMonitorTest, ADisabledMonitorNeitherPulsesNorWritesAndCatchesUpWhenEnabled) {
    ItemsStack& pile = MonitoredStack(/*vibrate=*/true);
    ExactFrames(1);
    auto& monitor = Get<ItemStackMonitor>("Label");
    monitor.SetEnabled(false);
    AddItem(pile);
    AddItem(pile);
    EXPECT_EQ(Label(), "0/5");
    EXPECT_EQ(Pulses(), 0u);

    monitor.SetEnabled(true);
    // Enabling writes the current count at once, without a frame, and the two changes missed
    // meanwhile are not made up for with pulses.
    EXPECT_EQ(Label(), "2/5");
    EXPECT_EQ(Pulses(), 0u);
}

// --- SmoothSlider ---

struct GlideCase {
    // The share of the gap that is still open after a frame: 0 jumps to the target, 1 never moves.
    float smoothness;
    // The slider goes from 0 towards 1, so this is 1 minus the smoothness: 0.75 leaves three
    // quarters open and gives 0.25.
    float afterOneFrame;
};

TEST_F(CarryVisualsTest, ASmoothSliderClosesTheShareOfTheGapItsSmoothnessLeavesOpen) {
    const GlideCase cases[] = {{0.0f, 1.0f}, {0.5f, 0.5f}, {0.75f, 0.25f}, {1.0f, 0.0f}};
    for (const GlideCase& c : cases) {
        SCOPED_TRACE("smoothness " + std::to_string(c.smoothness));
        world.DestroyAll();
        Load(test::Json::array({{{"name", "Bar"},
                                 {"components",
                                  {{{"type", "UiSlider"}, {"value", 0}},
                                   {{"type", "SmoothSlider"},
                                    {"_slider", "."},
                                    {"_smoothnes", c.smoothness},
                                    {"_value", 1}}}}}}));
        auto& slider = Get<platform::UiSlider>("Bar");
        ExactFrames(1);
        EXPECT_FLOAT_EQ(slider.value(), c.afterOneFrame);
        // Even at 0.75 the gap left is 0.75 to the power of about 200, far below what a float near
        // 1 can show, so the slider must have arrived. At 1.0 it must still be at exactly 0.
        ExactFrames(200);
        if (c.smoothness < 1.0f)
            EXPECT_FLOAT_EQ(slider.value(), 1.0f) << "never arrives";
        else
            EXPECT_EQ(slider.value(), 0.0f);
    }
}

TEST_F(CarryVisualsTest, AHardSetSliderIsThereAtOnceAndAnewTargetGlides) {
    Load(R"([{ "name": "Bar", "components": [{ "type": "UiSlider" },
              { "type": "SmoothSlider", "_slider": ".", "_smoothnes": 0.5 }] }])");
    auto& smooth = Get<SmoothSlider>("Bar");
    auto& slider = Get<platform::UiSlider>("Bar");
    // Both the slider and the target value are checked before any frame runs, so the jump cannot
    // be a fast glide.
    smooth.HardSetValue(0.8f);
    EXPECT_FLOAT_EQ(slider.value(), 0.8f);
    EXPECT_FLOAT_EQ(smooth.Value(), 0.8f);

    smooth.SetValue(0.4f);
    ExactFrames(1);
    // Half of the way from 0.8 to 0.4 is closed in one frame, which shows that the glide starts
    // from the hard-set value.
    EXPECT_FLOAT_EQ(slider.value(), 0.6f);
}

// --- ToCameraRotator ---

TEST_F(CarryVisualsTest, ABillboardLooksTheWayTheCameraLooksAndKeepsUpIfAsked) {
    Load(R"([{ "name": "Camera", "rotation": [50, 30, 0], "components": [{ "type": "Camera" }] },
             { "name": "Fixed", "components": [{ "type": "ToCameraRotator" }] },
             { "name": "Turning", "components": [{ "type": "ToCameraRotator",
                                                   "_updateRotation": true }] }])");
    platform::Transform& camera = Obj("Camera").transform();
    // A copy taken before the camera turns, to compare with after it: the billboard without
    // _updateRotation must keep this direction.
    const Vec3 firstForward = camera.forward();
    ExactFrames(1);
    EXPECT_TRUE(Near(Obj("Fixed").transform().forward(), firstForward));
    EXPECT_TRUE(Near(Obj("Turning").transform().forward(), firstForward));
    // A right axis without a y part means that the billboard has pitch and yaw but no roll.
    EXPECT_NEAR(Obj("Fixed").transform().right().y, 0.0f, 1e-5f) << "the billboard leans";

    // Looking straight down is the awkward case: forward is parallel to the world's up, so that
    // axis cannot settle the roll. The up vector is therefore compared with the camera's own.
    camera.SetRotation(platform::QuatFromEulerDegrees(Vec3(90, 0, 0)));  // straight down
    ExactFrames(1);
    EXPECT_TRUE(Near(Obj("Fixed").transform().forward(), firstForward));
    EXPECT_TRUE(Near(Obj("Turning").transform().forward(), Vec3(0, -1, 0)));
    EXPECT_TRUE(Near(Obj("Turning").transform().up(), camera.up()));
}

// --- UiSpaceFollower ---

// The camera at the origin looks along +Z onto a 540 × 960 screen: the target, 10 m ahead, is in
// the middle of it, (270, 480). The label starts centred on the top-right corner, (540, 0).
class ScreenFollowTest : public CarryVisualsTest {
  protected:
    void Scene(const test::Json& follower) {
        test::Json component = {{"type", "UiSpaceFollower"}, {"_target", "Target"}};
        // Keys given by the test replace those set here, and the rest are added.
        component.update(follower);
        Load(test::Json::array(
            {{{"name", "Camera"}, {"components", {{{"type", "Camera"}}}}},
             {{"name", "Target"}, {"position", {0, 0, 10}}},
             {{"name", "Label"},
              {"components",
               {{{"type", "UiRect"}, {"anchorMin", {1, 0}}, {"anchorMax", {1, 0}}}, component}}}}));
    }
    // In screen pixels with y growing downwards, which is why the top-right corner is (540, 0).
    Vec2 LabelCentre() { return Get<platform::UiRect>("Label").ScreenRect().Center(); }
};

struct ScreenCase {
    const char* what;
    test::Json config;
    Vec2 afterOneFrame;
};

TEST_F(ScreenFollowTest, ALabelMovesTowardsWhereTheCameraShowsItsTarget) {
    const Vec2 from(540, 0);
    const Vec2 to(270, 480);
    // Spherical: half the angle between the two screen vectors, half the change in length.
    const float angle = 0.5f * std::atan2(to.y, to.x);
    const float length = 0.5f * (glm::length(from) + glm::length(to));
    // For the lerp row a smoothness of 0.75 closes a quarter of the way, from (540, 0) to (472.5,
    // 120). The whole way is about 551 px, so the 100 px step of the third row stops well short of
    // the target.
    const ScreenCase cases[] = {
        {"lerp", {{"_followMode", "LERP"}, {"_smoothnes", 0.75}}, from + (to - from) * 0.25f},
        {"slerp",
         {{"_followMode", "SLERP"}, {"_smoothnes", 0.5}},
         Vec2(std::cos(angle), std::sin(angle)) * length},
        // 100 pixels: 6400 per second for 1/64 s.
        {"move towards",
         {{"_followMode", "MOVETOWARDS"}, {"_maxDeltaPos", 6400}},
         from + glm::normalize(to - from) * 100.0f},
        {"after the updates", {{"_updateMode", "LATEUPDATE"}}, from},
        {"not moving", {{"_isMove", false}}, from},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.what);
        world.DestroyAll();
        test::Json config = {{"_updateMode", "UPDATE"}, {"_isMove", true}};
        // The row's keys are merged last, so a row can replace the update mode or switch moving
        // off while the others keep the defaults above.
        config.update(c.config);
        Scene(config);
        ExactFrames(1);
        const Vec2 centre = LabelCentre();
        EXPECT_NEAR(centre.x, c.afterOneFrame.x, 0.01f);
        EXPECT_NEAR(centre.y, c.afterOneFrame.y, 0.01f);
    }
}

TEST_F(ScreenFollowTest, ALabelArrivesOverItsTargetKeepsItsSizeAndStaysWithoutOne) {
    Scene({{"_updateMode", "UPDATE"}, {"_isMove", true}, {"_smoothnes", 0.5}});
    // Half of the gap closes each frame, so after 40 frames the 551 px at the start have shrunk to
    // far less than the tolerance.
    ExactFrames(40);
    const platform::ScreenRect rect = Get<platform::UiRect>("Label").ScreenRect();
    EXPECT_NEAR(rect.Center().x, 270.0f, 0.01f);
    EXPECT_NEAR(rect.Center().y, 480.0f, 0.01f);
    EXPECT_FLOAT_EQ(rect.width, 100.0f);

    auto& follower = Get<UiSpaceFollower>("Label");
    follower.SetTarget(nullptr);
    // Moving the camera shifts where the target shows, so a label that still followed would leave
    // x = 270.
    Obj("Camera").transform().SetPosition(Vec3(3, 0, 0));
    ExactFrames(5);
    EXPECT_NEAR(LabelCentre().x, 270.0f, 0.01f);
}

TEST_F(ScreenFollowTest, ALabelFollowsThroughTheMainCameraOfTheMoment) {
    // A second room's camera, 10 m to the left of the first, takes over after the label started:
    // the target now shows right of the screen's middle.
    Scene({{"_updateMode", "UPDATE"}, {"_isMove", true}, {"_smoothnes", 0}});
    ExactFrames(1);
    ASSERT_NEAR(LabelCentre().x, 270.0f, 0.01f);
    platform::GameObject* next = world.CreateObject("NextRoomCamera");
    next->transform().SetPosition(Vec3(-10, 0, 0));
    next->AddComponent<platform::Camera>();
    // With the first camera switched off, the follower has to find the new main one by itself;
    // nothing on the label is changed.
    Obj("Camera").SetActive(false);
    ExactFrames(1);
    const Vec3 shown = next->GetComponent<platform::Camera>()->WorldToScreenPoint(Vec3(0, 0, 10));
    EXPECT_GT(shown.x, 400.0f);
    EXPECT_NEAR(LabelCentre().x, shown.x, 0.01f);
}

// The label sits on a canvas that does not fill the screen; the camera rides a rig. After every
// change the target is put 2 m right, 1 m up and 10 m ahead of the camera as it now stands, and one
// frame later the label (no smoothing) is centred where that point shows.
TEST_F(ScreenFollowTest, ALabelKeepsOverItsTargetWhateverMovesTheCameraTheCanvasOrTheScreen) {
    Load(test::Json::array(
        {{{"name", "Rig"},
          {"children", {{{"name", "Camera"}, {"components", {{{"type", "Camera"}}}}}}}},
         {{"name", "Target"}},
         {{"name", "Canvas"},
          {"components",
           {{{"type", "UiRect"},
             {"anchorMin", {0, 0}},
             {"anchorMax", {1, 1}},
             {"offsetMin", {20, 40}},
             {"offsetMax", {-20, -40}}}}},
          {"children",
           {{{"name", "Label"},
             {"components",
              {{{"type", "UiRect"}},
               {{"type", "UiSpaceFollower"},
                {"_target", "Target"},
                {"_updateMode", "UPDATE"},
                {"_isMove", true},
                {"_smoothnes", 0},
                {"_keepOnScreen", false}}}}}}}}}));
    struct Step {
        // Shown in the trace of a failing step.
        const char* what;
        // A plain function pointer, so the lambdas cannot capture and get the world as their
        // argument.
        void (*change)(platform::World&);
    };
    // The steps add up: none is undone, so the landscape step still has the moved and turned rig,
    // the 40° lens and the shifted canvas.
    const Step steps[] = {
        {"as loaded", [](platform::World&) {}},
        {"the rig moves",
         [](platform::World& w) { w.Find("Rig")->transform().SetPosition(Vec3(4, 2, -3)); }},
        {"the rig turns",
         [](platform::World& w) {
             w.Find("Rig")->transform().SetRotation(
                 platform::QuatFromEulerDegrees(Vec3(30, 45, 0)));
         }},
        {"the camera's lens narrows",
         [](platform::World& w) {
             // With this lens the point shows at x ≈ 534 on the 540 px wide screen. A label kept
             // wholly on the screen could not be centred there, which is why _keepOnScreen is off
             // in this scene.
             w.Find("Rig/Camera")->GetComponent<platform::Camera>()->fieldOfView = 40.0f;
         }},
        {"the canvas shifts",
         [](platform::World& w) {
             auto* canvas = w.Find("Canvas")->GetComponent<platform::UiRect>();
             // Both corners move by the same amount, so the canvas shifts without changing size,
             // and the label's own offset has to make up for the 60 px.
             canvas->offsetMin += Vec2(60, 0);
             canvas->offsetMax += Vec2(60, 0);
         }},
        {"the screen turns to landscape",
         [](platform::World& w) { w.SetScreenSize(Vec2(960, 540)); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(world);
        const platform::Transform& eye = Obj("Rig/Camera").transform();
        // Placed along the camera's own axes, so the rig's position and rotation drop out of the
        // expected point, which then depends only on the lens and the screen.
        Obj("Target").transform().SetPosition(eye.position() + eye.right() * 2.0f +
                                              eye.up() * 1.0f + eye.forward() * 10.0f);
        ExactFrames(1);
        const Vec2 size = world.screenSize();
        // fieldOfView is the vertical angle in degrees; the horizontal extent comes from the
        // screen's aspect below.
        const float tanHalf =
            std::tan(glm::radians(Get<platform::Camera>("Rig/Camera").fieldOfView) * 0.5f);
        // Perspective projection written out by hand, independent of the camera's code. In the
        // last step tan 20° ≈ 0.364 and the aspect is 960 / 540, so x = (2 / 6.47 + 1) × 480 ≈ 628
        // and y = (1 - 1 / 3.64) × 270 ≈ 196. The y term is subtracted because screen y grows
        // downwards.
        const Vec2 shown((2.0f / (10.0f * tanHalf * size.x / size.y) + 1.0f) * 0.5f * size.x,
                         (1.0f - 1.0f / (10.0f * tanHalf)) * 0.5f * size.y);
        const Vec2 centre = Get<platform::UiRect>("Canvas/Label").ScreenRect().Center();
        EXPECT_NEAR(centre.x, shown.x, 0.01f);
        EXPECT_NEAR(centre.y, shown.y, 0.01f);
    }
}

// --- TakeItemProgressViewer ---

TEST_F(CarryVisualsTest, TheProductionBarShowsExactlyWhileTheMachineWorksAndFillsOverACycle) {
    Load(R"([{ "name": "Machine", "components": [{ "type": "FakeProducer" }] },
             { "name": "Bar", "components": [{ "type": "UiSlider" },
                { "type": "TakeItemProgressViewer", "_machine": "Machine",
                  "_progresViewObject": ".", "_slider": "." }] }])");
    auto& machine = Get<FakeProducer>("Machine");
    auto& slider = Get<platform::UiSlider>("Bar");
    ExactFrames(1);
    // The machine is idle at load, yet the bar stays visible: the viewer reacts to the status
    // event and does not read the state at the start.
    EXPECT_TRUE(Obj("Bar").activeSelf()) << "nothing changes before the first status change";

    machine.timer = 1.5f;
    machine.SetWork(true);
    ExactFrames(1);
    EXPECT_TRUE(Obj("Bar").activeSelf());
    // The share done is (cooldown - timer) / cooldown: (2 - 1.5) / 2 = 0.25 here, and 0.75 once
    // the timer is down to 0.5.
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    machine.timer = 0.5f;
    ExactFrames(1);
    EXPECT_FLOAT_EQ(slider.value(), 0.75f);

    machine.SetWork(false);
    // Hidden straight from the event, before any frame runs.
    EXPECT_FALSE(Obj("Bar").activeSelf());
    // The bar sits on the object it hides and still hears the machine start again.
    machine.timer = 2.0f;
    // The viewer's own object is inactive now and gets no updates, so its subscription must
    // outlast being disabled, or the bar could not come back.
    machine.SetWork(true);
    EXPECT_TRUE(Obj("Bar").activeSelf());
    ExactFrames(1);
    // A full timer means that nothing is done yet, so the 0.75 left from the previous cycle has to
    // be overwritten.
    EXPECT_FLOAT_EQ(slider.value(), 0.0f);
}

// --- GroundChecker ---

struct ProbeCase {
    const char* what;
    Vec3 probeAt;
    float distance;
    // A bit mask: bit n stands for layer n.
    int layerMask;
    bool grounded;
};

// The box reaches 0.2 below its centre. At y = 0.5 its underside is 0.3 above the floor, within
// the 0.5 reach; at y = 1.5 the gap is 1.3 and the cast misses. The floor ends at x = 2, so a
// probe at x = 5 has nothing below it, and the last case looks on layer 1 while the floor is on
// layer 0.
TEST_F(CarryVisualsTest, TheGroundProbeHitsOnlyTheLayersItLooksForWithinItsReach) {
    // A 4 × 4 floor whose top is at y = 0, on layer 0; the probe is a box 0.4 high.
    const ProbeCase cases[] = {
        {"over the floor", Vec3(0, 0.5f, 0), 0.5f, 1 << 0, true},
        {"too high", Vec3(0, 1.5f, 0), 0.5f, 1 << 0, false},
        {"beside the floor", Vec3(5, 0.5f, 0), 0.5f, 1 << 0, false},
        {"other layers only", Vec3(0, 0.5f, 0), 0.5f, 1 << 1, false},
    };
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(c.what);
        world.DestroyAll();
        Load(
            test::Json::array({{{"name", "Floor"},
                                {"position", {0, -0.1, 0}},
                                {"components", {{{"type", "BoxCollider"}, {"size", {4, 0.2, 4}}}}}},
                               {{"name", "Probe"},
                                {"position", {c.probeAt.x, c.probeAt.y, c.probeAt.z}},
                                {"scale", 0.2},
                                {"components",
                                 {{{"type", "GroundChecker"},
                                   {"_layerMask", c.layerMask},
                                   {"_boxCastForm", "."},
                                   {"_boxCastDistance", c.distance}}}}}}));
        ExactFrames(1);
        auto& probe = Get<GroundChecker>("Probe");
        EXPECT_EQ(probe.IsGrounded(), c.grounded);
        // Expected in the misses too: without a hit the normal is still straight up, so projecting
        // (1, 2, -1) just drops the height.
        EXPECT_TRUE(Near(probe.GroundNormal(), Vec3(0, 1, 0)));
        EXPECT_TRUE(Near(probe.ProjectOnGround(Vec3(1, 2, -1)), Vec3(1, 0, -1)));
    }
}

}  // namespace
}  // namespace gf
