// The lifecycle of components in a world: hook order, execution order, activation and deferred
// destruction.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/World.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

std::vector<std::string> gCalls;

// Records every hook as "<name>.<Hook>".
class Recorder : public Component {
  public:
    std::string label = "r";
    void Awake() override { gCalls.push_back(label + ".Awake"); }
    void OnEnable() override { gCalls.push_back(label + ".OnEnable"); }
    void Start() override { gCalls.push_back(label + ".Start"); }
    void FixedUpdate() override { gCalls.push_back(label + ".FixedUpdate"); }
    void Update() override { gCalls.push_back(label + ".Update"); }
    void LateUpdate() override { gCalls.push_back(label + ".LateUpdate"); }
    void OnDisable() override { gCalls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(label + ".OnDestroy"); }
};

// A recorder whose hooks only keep up what the eye sees.
class EyeRecorder : public Recorder {
  public:
    static constexpr bool OnlyWhenDrawn = true;
};

class EarlyRecorder : public Recorder {
  public:
    static constexpr int ExecutionOrder = -10;
};

// A recorder that does `onUpdate` once, in its next Update.
class OnceInUpdate : public Recorder {
  public:
    std::function<void()> onUpdate;
    void Update() override {
        Recorder::Update();
        if (onUpdate)
            std::exchange(onUpdate, nullptr)();
    }
};

// A recorder labelled before it wakes.
Recorder* AddRecorder(World& world, const std::string& label, GameObject* parent = nullptr) {
    world.BeginBuild();
    Recorder* r = world.CreateObject(label, parent)->AddComponent<Recorder>();
    r->label = label;
    world.EndBuild();
    return r;
}

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override { gCalls.clear(); }
    World world;
};

TEST_F(SceneTest, AComponentGoesThroughItsHooksInTheDocumentedOrder) {
    AddRecorder(world, "a");
    gCalls.clear();
    world.Step(0.02f);
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(SceneTest, ABuiltComponentWakesOnlyAtTheEndOfTheBuild) {
    world.BeginBuild();
    Recorder* r = world.CreateObject("a")->AddComponent<Recorder>();
    r->label = "a";
    EXPECT_TRUE(gCalls.empty());
    world.EndBuild();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(SceneTest, ExecutionOrderDecidesBeforeSceneOrder) {
    world.BeginBuild();
    world.CreateObject("late")->AddComponent<Recorder>()->label = "late";
    world.CreateObject("early")->AddComponent<EarlyRecorder>()->label = "early";
    world.CreateObject("late2")->AddComponent<Recorder>()->label = "late2";
    world.EndBuild();
    gCalls.clear();
    world.Step(0.01f);  // no physics step yet
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"early.Start", "late.Start", "late2.Start", "early.Update",
                                        "late.Update", "late2.Update", "early.LateUpdate",
                                        "late.LateUpdate", "late2.LateUpdate"}));
}

TEST_F(SceneTest, PhysicsStepsFollowScaledGameTime) {
    AddRecorder(world, "a");
    world.Step(0.0f);
    gCalls.clear();
    world.time().SetTimeScale(2.0f);
    world.Step(0.05f);  // 0.1 s of game time: five steps of 0.02 s
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "a.FixedUpdate"), 5);
    EXPECT_NEAR(world.time().time(), 0.1, 1e-6);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(world.time().deltaTime(), 0.1f);
}

TEST_F(SceneTest, ADeactivatedObjectIsDisabledWithItsChildrenAndWokenOnlyWhenActivated) {
    GameObject* parent = world.CreateObject("p");
    parent->SetActive(false);
    AddRecorder(world, "child", parent);
    EXPECT_TRUE(gCalls.empty()) << "a component under an inactive parent is not woken";
    parent->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    gCalls.clear();
    parent->SetActive(false);
    world.Step(0.01f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"child.OnDisable"}));
}

TEST_F(SceneTest, DisabledComponentsMissTheirUpdatesButStartWhenEnabled) {
    Recorder* r = AddRecorder(world, "a");
    r->SetEnabled(false);
    gCalls.clear();
    world.Step(0.01f);
    EXPECT_TRUE(gCalls.empty());
    r->SetEnabled(true);
    world.Step(0.01f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.FixedUpdate",
                                                "a.Update", "a.LateUpdate"}));
}

// Components switched off leave the per-frame passes and come back in their place: one switched
// on during a pass is updated in that pass if its place lies ahead, and the pass goes on from
// where it was, calling no one twice.
TEST_F(SceneTest, ComponentsSwitchedOnDuringAPassAreUpdatedInTheirPlaceAndNoOneTwice) {
    Recorder* a = AddRecorder(world, "a");
    world.BeginBuild();
    OnceInUpdate* s = world.CreateObject("s")->AddComponent<OnceInUpdate>();
    s->label = "s";
    world.EndBuild();
    Recorder* c = AddRecorder(world, "c");
    world.Step(0.02f);
    a->SetEnabled(false);
    c->SetEnabled(false);
    world.Step(0.02f);

    // Both come back while the pass is at the switcher: the one before it waits for the next
    // frame, the one after it is updated now.
    s->onUpdate = [&] {
        a->SetEnabled(true);
        c->SetEnabled(true);
    };
    gCalls.clear();
    world.Step(0.02f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"s.FixedUpdate", "s.Update", "a.OnEnable",
                                                "c.OnEnable", "c.Update", "a.LateUpdate",
                                                "s.LateUpdate", "c.LateUpdate"}));

    // Switched off and on again ahead of the pass, a component keeps its turn.
    s->onUpdate = [&] {
        c->SetEnabled(false);
        c->SetEnabled(true);
    };
    gCalls.clear();
    world.Step(0.02f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.FixedUpdate", "s.FixedUpdate", "c.FixedUpdate",
                                                "a.Update", "s.Update", "c.OnDisable", "c.OnEnable",
                                                "c.Update", "a.LateUpdate", "s.LateUpdate",
                                                "c.LateUpdate"}));
}

// Components whose class keeps up only what the eye sees leave the per-frame passes while nothing
// draws the world, come back in their places once it is drawn, and still start, switch off and go
// away as usual meanwhile.
TEST_F(SceneTest, ComponentsForTheEyeSitOutTheFrameWhileTheWorldIsNotDrawn) {
    const auto addEye = [&](const std::string& label) {
        world.BeginBuild();
        EyeRecorder* e = world.CreateObject(label)->AddComponent<EyeRecorder>();
        e->label = label;
        world.EndBuild();
        return e;
    };
    AddRecorder(world, "a");
    EyeRecorder* e = addEye("e");
    AddRecorder(world, "c");
    world.Step(0.02f);

    world.SetDrawn(false);
    EyeRecorder* late = addEye("late");  // starts while not drawn
    EyeRecorder* gone = addEye("gone");  // goes away while not drawn
    gCalls.clear();
    world.Step(0.02f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"late.Start", "gone.Start", "a.FixedUpdate",
                                                "c.FixedUpdate", "a.Update", "c.Update",
                                                "a.LateUpdate", "c.LateUpdate"}));
    gCalls.clear();
    world.Destroy(&gone->gameObject());
    e->SetEnabled(false);
    e->SetEnabled(true);
    late->SetEnabled(false);
    world.Step(0.02f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"e.OnDisable", "e.OnEnable", "late.OnDisable",
                                                "a.FixedUpdate", "c.FixedUpdate", "a.Update",
                                                "c.Update", "a.LateUpdate", "c.LateUpdate",
                                                "gone.OnDisable", "gone.OnDestroy"}));

    gCalls.clear();
    world.SetDrawn(true);
    late->SetEnabled(true);
    world.Step(0.02f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{
                          "late.OnEnable", "a.FixedUpdate", "e.FixedUpdate", "c.FixedUpdate",
                          "late.FixedUpdate", "a.Update", "e.Update", "c.Update", "late.Update",
                          "a.LateUpdate", "e.LateUpdate", "c.LateUpdate", "late.LateUpdate"}));
}

// A resting component is out of the per-frame passes but hears every other hook; woken, it comes
// back in its place, within the pass under way if its place lies ahead. It can rest before it
// starts, while switched off and while the world is not drawn, and go away resting.
TEST_F(SceneTest, ARestingComponentSitsOutThePassesAndComesBackInItsPlace) {
    Recorder* a = AddRecorder(world, "a");
    world.BeginBuild();
    OnceInUpdate* w = world.CreateObject("w")->AddComponent<OnceInUpdate>();
    w->label = "w";
    Recorder* b = world.CreateObject("b")->AddComponent<Recorder>();
    b->label = "b";
    b->SetResting(true);  // before it has even woken
    world.EndBuild();
    world.Step(0.02f);
    a->SetResting(true);
    gCalls.clear();
    world.Step(0.02f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"w.FixedUpdate", "w.Update", "w.LateUpdate"}));

    // Both wake while the pass is at the waker: the one before it waits for the next pass.
    w->onUpdate = [&] {
        a->SetResting(false);
        b->SetResting(false);
    };
    gCalls.clear();
    world.Step(0.02f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"w.FixedUpdate", "w.Update", "b.Update",
                                                "a.LateUpdate", "w.LateUpdate", "b.LateUpdate"}));

    // Resting through a switch-off, a time without drawing and back: it stays out until woken.
    b->SetResting(true);
    b->SetEnabled(false);
    b->SetEnabled(true);
    world.SetDrawn(false);
    world.SetDrawn(true);
    gCalls.clear();
    world.Step(0.02f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.FixedUpdate", "w.FixedUpdate", "a.Update",
                                                "w.Update", "a.LateUpdate", "w.LateUpdate"}));
    EXPECT_TRUE(b->resting());
    world.Destroy(&b->gameObject());
    world.Step(0.02f);
    b = nullptr;
    a->SetResting(true);
    a->SetResting(false);
    gCalls.clear();
    world.Step(0.02f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.FixedUpdate", "w.FixedUpdate", "a.Update",
                                                "w.Update", "a.LateUpdate", "w.LateUpdate"}));
}

TEST_F(SceneTest, DestructionWaitsForTheEndOfTheFrameAndTakesTheChildren) {
    class Destroyer : public Component {
      public:
        GameObject* target = nullptr;
        void Update() override {
            if (!target)
                return;
            GameObject* t = std::exchange(target, nullptr);
            world().Destroy(t);
            // Marked, but readable until the end of the frame.
            gCalls.push_back("destroyed " + t->child(0).name());
        }
    };
    GameObject* parent = &AddRecorder(world, "parent")->gameObject();
    AddRecorder(world, "child", parent);
    Destroyer* killer = world.CreateObject("killer")->AddComponent<Destroyer>();
    world.Step(0.005f);
    killer->target = parent;
    gCalls.clear();
    world.Step(0.005f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"parent.Update", "child.Update", "destroyed child",
                                                "parent.OnDisable", "child.OnDisable",
                                                "parent.OnDestroy", "child.OnDestroy"}));
    EXPECT_EQ(world.Find("parent"), nullptr);
    EXPECT_EQ(world.objectCount(), 1u);
}

TEST_F(SceneTest, AComponentDestroyedBeforeItsFirstFrameNeverStarts) {
    Recorder* r = AddRecorder(world, "a");
    world.Destroy(&r->gameObject());
    world.Step(0.01f);
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(SceneTest, ObjectsCreatedDuringAFrameStartBeforeTheirFirstUpdate) {
    class Spawner : public Component {
      public:
        void Update() override {
            if (spawned)
                return;
            spawned = true;
            AddRecorder(world(), "spawned");
        }
        bool spawned = false;
    };
    world.CreateObject("spawner")->AddComponent<Spawner>();
    world.Step(0.01f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"spawned.Awake", "spawned.OnEnable"}));
    gCalls.clear();
    world.Step(0.01f);
    EXPECT_EQ(gCalls.front(), "spawned.Start");
}

TEST_F(SceneTest, FindsObjectsAndInterfacesByPath) {
    struct ICollector {
        virtual ~ICollector() = default;
    };
    class Bag : public Component, public ICollector {};
    GameObject* room = world.CreateObject("Room1");
    GameObject* player = world.CreateObject("Player", room);
    player->AddComponent<Bag>();
    EXPECT_EQ(world.Find("Room1/Player"), player);
    EXPECT_EQ(player->Path(), "Room1/Player");
    EXPECT_EQ(room->Find("Player"), player);
    EXPECT_EQ(player->Find("../Player"), player);
    EXPECT_NE(player->GetComponent<ICollector>(), nullptr);
    EXPECT_NE(room->GetComponentInChildren<ICollector>(), nullptr);
    EXPECT_EQ(world.Find("Room1/Nobody"), nullptr);
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPositionUnlessAskedNotTo) {
    GameObject* a = world.CreateObject("a");
    a->transform().SetLocalPosition({10, 0, 0});
    a->transform().SetLocalRotation(QuatFromEulerDegrees({0, 90, 0}));
    GameObject* b = world.CreateObject("b");
    b->transform().SetLocalPosition({1, 2, 3});
    b->SetParent(a);
    EXPECT_NEAR(glm::distance(b->transform().position(), Vec3(1, 2, 3)), 0.0f, 1e-5f);
    GameObject* c = world.CreateObject("c");
    c->transform().SetLocalPosition({0, 0, 1});
    c->SetParent(a, false);
    // Local +Z under a parent turned 90° about Y points along world +X.
    EXPECT_NEAR(glm::distance(c->transform().position(), Vec3(11, 0, 0)), 0.0f, 1e-5f);
}

// What a component found by walking the tree (its parent's rectangle, say) stays right until the
// structure version moves: on every change of a parent or of an object's components, and on no
// other change.
TEST_F(SceneTest, TheStructureVersionMovesExactlyWhenParentsOrComponentsChange) {
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b");
    Recorder* r = AddRecorder(world, "r", b);
    struct Change {
        const char* what;
        void (*apply)(World&, GameObject& a, GameObject& b, Recorder& r);
        bool moves;
    };
    const Change changes[] = {
        {"an object moves",
         [](World&, GameObject& a, GameObject&, Recorder&) {
             a.transform().SetPosition(Vec3(1, 2, 3));
         },
         false},
        {"an object is deactivated",
         [](World&, GameObject& a, GameObject&, Recorder&) { a.SetActive(false); }, false},
        {"a component is disabled",
         [](World&, GameObject&, GameObject&, Recorder& r) { r.SetEnabled(false); }, false},
        {"a frame passes", [](World& w, GameObject&, GameObject&, Recorder&) { w.Step(0.02f); },
         false},
        {"an object changes parent",
         [](World&, GameObject& a, GameObject& b, Recorder&) { b.SetParent(&a); }, true},
        {"an object goes to the top level",
         [](World&, GameObject&, GameObject& b, Recorder&) { b.SetParent(nullptr); }, true},
        {"a component is added",
         [](World&, GameObject& a, GameObject&, Recorder&) { a.AddComponent<Recorder>(); }, true},
        {"a component is destroyed, at the end of the frame",
         [](World& w, GameObject&, GameObject&, Recorder& r) {
             w.Destroy(&r);
             w.FlushDestroyed();
         },
         true},
        {"an object is destroyed, at the end of the frame",
         [](World& w, GameObject& a, GameObject&, Recorder&) {
             w.Destroy(&a);
             w.FlushDestroyed();
         },
         true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const std::uint64_t before = world.structureVersion();
        change.apply(world, *a, *b, *r);
        EXPECT_EQ(world.structureVersion() != before, change.moves);
    }
}

}  // namespace
}  // namespace platform
