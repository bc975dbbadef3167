// A rectangle finds its parent rectangle and its pivot once and keeps them until the scene's
// structure changes; every change of anchors, offsets, a parent's layout, the screen, the hierarchy
// or the pivot shows in the next layout, however often it was read before.
#include "platform/ui/UiRect.h"

#include <gtest/gtest.h>

#include "platform/app/World.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiPivot.h"

namespace platform {
namespace {

// An 800 × 600 screen. Panel stretches over it with a 10 px / 20 px margin; Group, a plain object,
// sits between it and Label, a 100 × 100 box centred on the panel. Frame, a 100 × 50 box in the
// top-left corner, is somewhere else to move to.
class UiRectTest : public ::testing::Test {
  public:
    void SetUp() override {
        world.SetScreenSize(Vec2(800.0f, 600.0f));
        panel = world.CreateObject("Panel");
        panelRect = Rect(*panel, Vec2(0.0f), Vec2(1.0f), Vec2(10.0f, 20.0f), Vec2(-10.0f, -20.0f));
        group = world.CreateObject("Group", panel);
        label = world.CreateObject("Label", group);
        labelRect = label->AddComponent<UiRect>();
        frame = world.CreateObject("Frame");
        Rect(*frame, Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(100.0f, 50.0f));
    }

    static UiRect* Rect(GameObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin,
                        Vec2 offsetMax) {
        auto* rect = o.AddComponent<UiRect>();
        rect->anchorMin = anchorMin;
        rect->anchorMax = anchorMax;
        rect->offsetMin = offsetMin;
        rect->offsetMax = offsetMax;
        return rect;
    }

    World world;
    GameObject* panel = nullptr;
    GameObject* group = nullptr;
    GameObject* label = nullptr;
    GameObject* frame = nullptr;
    UiRect* panelRect = nullptr;
    UiRect* labelRect = nullptr;
    UiPivot* pivot = nullptr;
};

TEST_F(UiRectTest, EveryChangeShowsInTheNextLayoutAfterTheLastOneWasRead) {
    struct Step {
        const char* what;
        void (*change)(UiRectTest&);
        ScreenRect label;
    };
    const Step steps[] = {
        {"as set up", [](UiRectTest&) {}, {350, 250, 100, 100}},
        {"the parent rectangle moves right",
         [](UiRectTest& t) {
             t.panelRect->offsetMin += Vec2(100, 0);
             t.panelRect->offsetMax += Vec2(100, 0);
         },
         {450, 250, 100, 100}},
        // The panel now spans 110 … 490 across, 20 … 580 down.
        {"the parent rectangle narrows",
         [](UiRectTest& t) { t.panelRect->anchorMax.x = 0.5f; },
         {250, 250, 100, 100}},
        {"the label's anchors go to the parent's bottom-right corner",
         [](UiRectTest& t) { t.labelRect->anchorMin = t.labelRect->anchorMax = Vec2(1.0f); },
         {440, 530, 100, 100}},
        {"the label's offsets change",
         [](UiRectTest& t) {
             t.labelRect->offsetMin = Vec2(-20, -10);
             t.labelRect->offsetMax = Vec2(0);
         },
         {470, 570, 20, 10}},
        // The panel's bottom-right corner: (0.5 × 400 + 90, 300 - 20).
        {"the screen changes size",
         [](UiRectTest& t) { t.world.SetScreenSize(Vec2(400, 300)); },
         {270, 270, 20, 10}},
        {"the object in between gets a rectangle 5 px inside the panel",
         [](UiRectTest& t) { Rect(*t.group, Vec2(0), Vec2(1), Vec2(5), Vec2(-5)); },
         {265, 265, 20, 10}},
        {"that rectangle goes again",
         [](UiRectTest& t) {
             t.world.Destroy(t.group->GetComponent<UiRect>());
             t.world.FlushDestroyed();
         },
         {270, 270, 20, 10}},
        {"the object in between moves under another rectangle",
         [](UiRectTest& t) { t.group->SetParent(t.frame, false); },
         {80, 40, 20, 10}},
        {"the label goes to the top level",
         [](UiRectTest& t) { t.label->SetParent(nullptr, false); },
         {380, 290, 20, 10}},
        // Centred on the pivot, counted from the lower left of the 400 × 300 screen.
        {"a pivot joins the label, which stands at (100, 100)",
         [](UiRectTest& t) {
             t.label->transform().SetPosition(Vec3(100, 100, 0));
             t.pivot = t.label->AddComponent<UiPivot>();
         },
         {90, 195, 20, 10}},
        {"the pivot moves",
         [](UiRectTest& t) { t.label->transform().SetPosition(Vec3(200, 50, 0)); },
         {190, 245, 20, 10}},
        {"the pivot is disabled",
         [](UiRectTest& t) { t.pivot->SetEnabled(false); },
         {380, 290, 20, 10}},
        {"the pivot is enabled again",
         [](UiRectTest& t) { t.pivot->SetEnabled(true); },
         {190, 245, 20, 10}},
        {"the pivot goes",
         [](UiRectTest& t) {
             t.world.Destroy(t.pivot);
             t.world.FlushDestroyed();
         },
         {380, 290, 20, 10}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(*this);
        for (int read = 0; read < 2; ++read) {  // as laid out, then as kept
            const ScreenRect r = labelRect->ScreenRect();
            EXPECT_TRUE(r.x == step.label.x && r.y == step.label.y && r.width == step.label.width &&
                        r.height == step.label.height)
                << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
        }
    }
}

}  // namespace
}  // namespace platform
