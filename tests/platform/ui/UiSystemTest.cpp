// The user-interface model: rectangles laid out against their parents, buttons clicked by pointer
// presses (and not letting those presses through to the world), and the "tap" script action.
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Cat.h"
#include "platform/app/World.h"
#include "platform/input/InputScript.h"
#include "platform/level/LevelLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "support/Frame.h"

namespace platform {
namespace {

using gf::test::Cat;

using gf::test::kFrame;

using Log = std::vector<std::string>;

// Writes "<object> pressed" when its collider is pressed.
struct PressRecorder : Component {
    // Must be set before the collider can be pressed, since OnPress() writes through it unchecked.
    // UiOverWorldTest points it at the fixture's own log, so clicks and presses land in one list
    // in the order they happen.
    Log* log = nullptr;
    void OnPress() override { log->push_back(gameObject().name() + " pressed"); }
};

// Compares exactly, with no tolerance. That works because the layouts checked with it use anchors
// of 0, 0.5 and 1 and whole-pixel offsets, which floats hold without rounding.
bool SameRect(const ScreenRect& a, const ScreenRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

std::string Describe(const ScreenRect& r) {
    return Cat("{", std::to_string(r.x), ", ", std::to_string(r.y), ", ", std::to_string(r.width),
               ", ", std::to_string(r.height), "}");
}

class UiSystemTest : public ::testing::Test {
  protected:
    World world;
    // Filled by the buttons made with Button() and, in UiOverWorldTest, by the press recorder.
    Log log;

    // The expected rectangles and pointer positions in these tests are worked out from this 800 ×
    // 600 screen, so a change here changes them all.
    void SetUp() override { world.SetScreenSize(Vec2(800.0f, 600.0f)); }

    // Anchors are shares of the parent rectangle and offsets are pixels added to the anchored
    // points. With a parent at (10, 20) of 780 × 560, anchorMax (1, 0.5) and no offset put the far
    // corner at (790, 300).
    static UiRect* Rect(GameObject* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin,
                        Vec2 offsetMax) {
        auto* rect = o->AddComponent<UiRect>();
        rect->anchorMin = anchorMin;
        rect->anchorMax = anchorMax;
        rect->offsetMin = offsetMin;
        rect->offsetMax = offsetMax;
        return rect;
    }

    // A button covering min … max on the screen that writes "<name> clicked".
    UiButton* Button(const std::string& name, Vec2 min, Vec2 max, GameObject* parent = nullptr) {
        GameObject* o = world.CreateObject(name, parent);
        // With both anchors at zero the offsets count from the parent's top-left corner. They
        // equal screen positions only while the parent has no rectangle above it or one that
        // starts at the screen's origin, as in the tests here.
        Rect(o, Vec2(0.0f), Vec2(0.0f), min, max);
        auto* button = o->AddComponent<UiButton>();
        // The name is captured by value because the parameter is only a reference and the callback
        // runs long after this method has returned.
        button->onClick.Subscribe([this, name] { log.push_back(name + " clicked"); });
        return button;
    }

    // Gives the press and the release a frame each, so when it returns both have been handled and
    // the log can be read with Take().
    void Press(Vec2 down, Vec2 up) {
        world.input().PointerDown(down);
        world.Step(kFrame);
        world.input().PointerUp(up);
        world.Step(kFrame);
    }

    // Empties the log as it reads it, so each expectation sees only what was written since the one
    // before.
    Log Take() { return std::exchange(log, {}); }
};

TEST_F(UiSystemTest, RectanglesAreLaidOutAgainstTheNearestAncestorRectOrTheScreen) {
    GameObject* panel = world.CreateObject("Panel");
    // Stretched over the screen with a 10 px / 20 px margin.
    UiRect* panelRect =
        Rect(panel, Vec2(0.0f), Vec2(1.0f), Vec2(10.0f, 20.0f), Vec2(-10.0f, -20.0f));
    // A plain object in between: the child still lays out against the panel.
    GameObject* group = world.CreateObject("Group", panel);
    // Left at the UiRect defaults, which the expected values show to be a 100 × 100 box about the
    // parent's centre.
    UiRect* centred = world.CreateObject("Centred", group)->AddComponent<UiRect>();
    // Pinned to the bottom-right corner of the centred box.
    UiRect* badge = Rect(world.CreateObject("Badge", &centred->gameObject()), Vec2(1.0f),
                         Vec2(1.0f), Vec2(-20.0f, -10.0f), Vec2(0.0f));
    // The top half of the panel.
    UiRect* header = Rect(world.CreateObject("Header", panel), Vec2(0.0f), Vec2(1.0f, 0.5f),
                          Vec2(0.0f), Vec2(0.0f));
    // Corners crossed over: nothing is left of it.
    UiRect* inverted =
        Rect(world.CreateObject("Inverted"), Vec2(0.5f), Vec2(0.5f), Vec2(10.0f), Vec2(-10.0f));
    // Has the same defaults but no ancestor, so it centres on the screen. The panel's margins are
    // symmetric, which is why this box and "Centred" end up with equal numbers.
    UiRect* onScreen = world.CreateObject("Loose")->AddComponent<UiRect>();

    // The badge: the centred box ends at (450, 350), and offsets of -20 and -10 start it at (430,
    // 340). The inverted box: its corners come to (410, 310) and (390, 290), so the size of -20 is
    // cut to zero while the position stays at the first corner.
    const std::vector<std::pair<UiRect*, ScreenRect>> cases = {
        {panelRect, {10.0f, 20.0f, 780.0f, 560.0f}}, {centred, {350.0f, 250.0f, 100.0f, 100.0f}},
        {badge, {430.0f, 340.0f, 20.0f, 10.0f}},     {header, {10.0f, 20.0f, 780.0f, 280.0f}},
        {inverted, {410.0f, 310.0f, 0.0f, 0.0f}},    {onScreen, {350.0f, 250.0f, 100.0f, 100.0f}},
    };
    for (const auto& [rect, expected] : cases) {
        EXPECT_TRUE(SameRect(rect->ScreenRect(), expected))
            << rect->gameObject().Path() << " is " << Describe(rect->ScreenRect());
    }

    // A new screen size moves everything with it.
    world.SetScreenSize(Vec2(400.0f, 300.0f));
    // No frame is run after the resize, so the rectangle has to follow at once. The panel is now
    // 380 × 260 about (200, 150), the centred box ends at (250, 200), and the badge starts 20 and
    // 10 px before that.
    EXPECT_TRUE(SameRect(badge->ScreenRect(), {230.0f, 190.0f, 20.0f, 10.0f}))
        << Describe(badge->ScreenRect());

    // Both edges count as inside: the box ends at (40, 60), and that very corner is contained,
    // while a tenth of a pixel beyond an edge is not.
    const ScreenRect box{10.0f, 20.0f, 30.0f, 40.0f};
    EXPECT_TRUE(box.Contains(Vec2(10.0f, 20.0f)));
    EXPECT_TRUE(box.Contains(Vec2(40.0f, 60.0f)));
    EXPECT_FALSE(box.Contains(Vec2(40.1f, 30.0f)));
    EXPECT_FALSE(box.Contains(Vec2(20.0f, 19.9f)));
}

TEST_F(UiSystemTest, AButtonClicksWhenThePressBeginsAndEndsOnIt) {
    Button("Play", Vec2(100.0f), Vec2(200.0f));
    const Vec2 on(150.0f), alsoOn(195.0f, 105.0f), off(300.0f);
    struct Case {
        const char* what;
        Vec2 down, up;
        Log expected;
    };
    const std::vector<Case> cases = {
        {"down and up on it", on, alsoOn, {"Play clicked"}},
        {"dragged off it", on, off, {}},
        {"dragged onto it", off, on, {}},
    };
    for (const Case& c : cases) {
        Press(c.down, c.up);
        EXPECT_EQ(Take(), c.expected) << c.what;
    }

    // Held over several frames, and down and up within one frame.
    world.input().PointerDown(on);
    // Holding alone must write nothing, however many frames pass; the click belongs to the
    // release.
    for (int i = 0; i < 5; ++i)
        world.Step(kFrame);
    EXPECT_EQ(Take(), Log{});
    world.input().PointerUp(on);
    world.Step(kFrame);
    EXPECT_EQ(Take(), Log{"Play clicked"});
    // Both events arrive before a single Step(), so the click must not depend on seeing the
    // pointer down at the end of some frame.
    world.input().PointerDown(on);
    world.input().PointerUp(on);
    world.Step(kFrame);
    EXPECT_EQ(Take(), Log{"Play clicked"});
}

TEST_F(UiSystemTest, ButtonsThatAreNotInteractableOrNotActiveDoNotClick) {
    // Has no UiRect, so the button inside it still lays out against the screen and stays at 100 …
    // 200.
    GameObject* menu = world.CreateObject("Menu");
    UiButton* play = Button("Play", Vec2(100.0f), Vec2(200.0f), menu);
    const Vec2 on(150.0f);

    play->SetInteractable(false);
    Press(on, on);
    EXPECT_EQ(Take(), Log{});
    play->SetInteractable(true);

    menu->SetActive(false);
    // Deactivating the parent takes the button out of the count immediately, before any frame is
    // run.
    EXPECT_EQ(world.ui().buttonCount(), 0u);
    Press(on, on);
    EXPECT_EQ(Take(), Log{});
    menu->SetActive(true);

    play->SetEnabled(false);
    Press(on, on);
    EXPECT_EQ(Take(), Log{});
    play->SetEnabled(true);

    // Turned off while held down.
    world.input().PointerDown(on);
    // This frame lets the press begin on a button that is still interactable. The state at the
    // release must then decide, which the first case above cannot show.
    world.Step(kFrame);
    play->SetInteractable(false);
    world.input().PointerUp(on);
    world.Step(kFrame);
    EXPECT_EQ(Take(), Log{});
    play->SetInteractable(true);

    // Also proves that the position was right all along and that the press cut short above left
    // nothing behind to block a new one.
    Press(on, on);
    EXPECT_EQ(Take(), Log{"Play clicked"}) << "back on, it clicks again";
}

TEST_F(UiSystemTest, OfOverlappingButtonsTheNewestIsOnTop) {
    Button("Back", Vec2(0.0f), Vec2(300.0f));
    UiButton* front = Button("Front", Vec2(100.0f), Vec2(200.0f));

    // (150, 150) lies in both buttons, while (250, 250) lies only in the larger one.
    Press(Vec2(150.0f), Vec2(150.0f));
    EXPECT_EQ(Take(), Log{"Front clicked"});
    Press(Vec2(250.0f), Vec2(250.0f));
    EXPECT_EQ(Take(), Log{"Back clicked"});

    // A button that cannot be clicked still covers the one beneath it.
    front->SetInteractable(false);
    Press(Vec2(150.0f), Vec2(150.0f));
    EXPECT_EQ(Take(), Log{});

    // An inactive button, unlike one that is merely not interactable, covers nothing, so the press
    // reaches the button beneath.
    front->gameObject().SetActive(false);
    Press(Vec2(150.0f), Vec2(150.0f));
    EXPECT_EQ(Take(), Log{"Back clicked"});
}

class UiOverWorldTest : public UiSystemTest {
  protected:
    void SetUp() override {
        // Has to come first: the screen size set there is what makes `centre` the middle of the
        // view.
        UiSystemTest::SetUp();
        GameObject* eye = world.CreateObject("Eye");
        // The box stays at the origin, ten metres straight ahead of the camera, so it is seen at
        // the middle of the screen.
        eye->transform().SetPosition(Vec3(0.0f, 0.0f, -10.0f));
        eye->AddComponent<Camera>();
        box = world.CreateObject("Box");
        box->AddComponent<BoxCollider>();
        box->AddComponent<PressRecorder>()->log = &log;
    }
    GameObject* box = nullptr;
    const Vec2 centre{400.0f, 300.0f};
};

TEST_F(UiOverWorldTest, APressOnAButtonDoesNotPressTheColliderBehindIt) {
    UiButton* pause = Button("Pause", Vec2(350.0f, 250.0f), Vec2(450.0f, 350.0f));

    world.input().PointerDown(centre);
    world.Step(kFrame);
    // Asked while the pointer is still held, between the press and the release.
    EXPECT_TRUE(world.ui().PointerOverUi());
    world.input().PointerUp(centre);
    world.Step(kFrame);
    EXPECT_EQ(Take(), Log{"Pause clicked"});

    // Even a button that cannot be clicked keeps the press from the world.
    pause->SetInteractable(false);
    Press(centre, centre);
    EXPECT_EQ(Take(), Log{});

    pause->gameObject().SetActive(false);
    // The same press now reaches the box, which shows that the button, not a missed collider, kept
    // it out of the log before.
    Press(centre, centre);
    EXPECT_FALSE(world.ui().PointerOverUi());
    EXPECT_EQ(Take(), Log{"Box pressed"});
}

TEST_F(UiOverWorldTest, TheTapActionClicksAButtonOrPressesAColliderByPath) {
    // Comes before the scripts are parsed, so that "tap" is a known action by then.
    UiSystem::RegisterScriptActions();
    GameObject* canvas = world.CreateObject("Canvas");
    Rect(canvas, Vec2(0.0f), Vec2(1.0f), Vec2(0.0f), Vec2(0.0f));
    Button("Play", Vec2(20.0f), Vec2(120.0f), canvas);

    InputScript script;
    ASSERT_TRUE(InputScript::Parse(nlohmann::json::parse(R"([
        {"at": 0, "tap": "Canvas/Play"},
        {"after": 0, "tap": "Nowhere/To/Be/Found"},
        {"after": 0, "tap": "Box"}
    ])"),
                                   "script.json", script));
    std::vector<std::uint64_t> frames;
    // The limit of eight frames keeps a script that never finishes from hanging the test; Done()
    // is checked afterwards.
    for (int i = 0; i < 8 && !script.Done(); ++i) {
        // The script feeds its pointer events in before the step, so they are handled in that same
        // frame.
        script.Update(world);
        world.Step(kFrame);
        // Catches `frames` up with the log after each step, so entry n of one is the frame in
        // which entry n of the other was written.
        for (std::size_t n = frames.size(); n < log.size(); ++n) {
            frames.push_back(world.time().frameCount());
        }
    }
    EXPECT_TRUE(script.Done());
    // The tap on the missing path writes nothing and does not stop the script: the box's tap after
    // it still runs.
    EXPECT_EQ(log, (Log{"Play clicked", "Box pressed"}));
    // Down in frame 1, up in frame 2; the next tap goes down in frame 3 and up in frame 4.
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{2, 4}));

    InputScript bad;
    // A value of the wrong kind is caught while parsing, with no world needed; whether a path
    // names an object can be told only by Check().
    const Status s =
        InputScript::Parse(nlohmann::json::parse(R"([{"at": 0, "tap": 3}])"), "bad.json", bad);
    EXPECT_EQ(s.message(), "bad.json: event 0: \"tap\": expected an object path");

    // Checked against the loaded world, a path that names nothing fails with its event.
    EXPECT_EQ(script.Check(world).message(),
              "script.json: event 1: \"tap\": no object \"Nowhere/To/Be/Found\"");
}

TEST_F(UiSystemTest, UiComponentsAreConfiguredFromLevelFiles) {
    const Status loaded = LevelLoader::LoadJson(world, nlohmann::json::parse(R"({"objects": [
        {"name": "Hud", "components": [
            {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 0],
             "offsetMin": [0, 0], "offsetMax": [0, 80]},
            {"type": "UiImage", "color": [0, 0, 0, 0.5], "picture": "rounded"}],
         "children": [
            {"name": "Money", "components": [
                {"type": "UiText", "text": "$0", "fontSize": 40, "color": [1, 0.8, 0, 1]}]},
            {"name": "Progress", "components": [
                {"type": "UiSlider", "minValue": 0, "maxValue": 10, "value": 25}]},
            {"name": "Shop", "components": [
                {"type": "UiRect"}, {"type": "UiButton", "interactable": false}]}]}
    ]})"),
                                                "hud.json");
    ASSERT_TRUE(loaded) << loaded.message();

    GameObject* hud = world.Find("Hud");
    // Anchors from (0, 0) to (1, 0) span the full width but no height, so the 80 px come from
    // offsetMax alone.
    EXPECT_TRUE(SameRect(hud->GetComponent<UiRect>()->ScreenRect(), {0.0f, 0.0f, 800.0f, 80.0f}));
    EXPECT_EQ(hud->GetComponent<UiImage>()->picture(), "rounded");
    EXPECT_EQ(hud->GetComponent<UiImage>()->color(), Vec4(0.0f, 0.0f, 0.0f, 0.5f));
    const UiText* money = world.Find("Hud/Money")->GetComponent<UiText>();
    EXPECT_EQ(money->text(), "$0");
    EXPECT_EQ(money->fontSize(), 40.0f);
    EXPECT_EQ(money->color(), Vec4(1.0f, 0.8f, 0.0f, 1.0f));
    UiSlider* progress = world.Find("Hud/Progress")->GetComponent<UiSlider>();
    EXPECT_EQ(progress->value(), 10.0f) << "a value past the maximum is clamped on load";
    progress->SetValue(-3.0f);
    EXPECT_EQ(progress->value(), 0.0f);
    progress->SetValue(2.5f);
    // 2.5 on a range of 0 to 10 is a quarter of the way.
    EXPECT_EQ(progress->normalizedValue(), 0.25f);
    UiButton* shop = world.Find("Hud/Shop")->GetComponent<UiButton>();
    EXPECT_FALSE(shop->interactable());
    // The default 100 × 100 box is centred in the 800 × 80 strip, so its middle is (400, 40).
    // ButtonAt() finds the button although it is not interactable, which is how such a button can
    // cover what lies beneath.
    EXPECT_EQ(world.ui().ButtonAt(Vec2(400.0f, 40.0f)), shop);
    EXPECT_TRUE(shop->rect()->shown());
}

}  // namespace
}  // namespace platform
