/*
 * Owns the services of one running scene and advances them together, one Step per frame. Step
 * moves the clock first, catches physics up with it in fixed steps, then passes input through the
 * interface, the joystick and physics before the per-frame updates run. The setters replace a
 * service by taking ownership of the new one, which destroys the old. Templates are kept by name,
 * and both Instantiate overloads leave the building of objects to LevelLoader.
 */
#include "platform/app/World.h"

#include "platform/app/AnalyticsRecorder.h"
#include "platform/audio/Audio.h"
#include "platform/input/Haptics.h"
#include "platform/level/LevelLoader.h"
#include "platform/level/LevelParts.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"
#include "platform/store/MemoryPrefsStore.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiSystem.h"

namespace platform {
namespace {

// A long hitch (a debugger, a dragged window) is not played as one huge step.
constexpr float kMaxDeltaTime = 1.0f / 3.0f;

}  // namespace

World::World()
    : Scene(*this),
      physics_(std::make_unique<Physics>(*this)),
      navCrowd_(std::make_unique<NavCrowd>(*this)),
      navMeshCache_(std::make_unique<NavMeshCache>()),
      prefs_(std::make_unique<MemoryPrefsStore>()),
      ui_(std::make_unique<UiSystem>(*this)),
      joystick_(std::make_unique<Joystick>(*this)),
      haptics_(std::make_unique<Haptics>()),
      audio_(std::make_unique<Audio>(time_)),
      analytics_(std::make_unique<AnalyticsRecorder>()) {}

World::~World() {
    // Objects hear OnDisable / OnDestroy while every service still exists.
    DestroyAll();
}

void World::SetLevelParts(std::unique_ptr<LevelParts> parts) {
    levelParts_ = std::move(parts);
}

void World::SetPrefs(std::unique_ptr<PrefsStore> prefs) {
    prefs_ = std::move(prefs);
}

// Null brings back a fresh AnalyticsRecorder, the constructor's default, so analytics_ is not left
// empty.
void World::SetAnalytics(std::unique_ptr<AnalyticsClient> analytics) {
    analytics_ = analytics ? std::move(analytics) : std::make_unique<AnalyticsRecorder>();
}

void World::SetHaptics(std::unique_ptr<Haptics> haptics) {
    haptics_ = haptics ? std::move(haptics) : std::make_unique<Haptics>();
}

void World::Step(float unscaledDelta) {
    // Both values are passed on: a 2 s hitch advances by at most a third of a second, but the
    // clock is also told the full 2 s.
    time_.BeginFrame(unscaledDelta < kMaxDeltaTime ? unscaledDelta : kMaxDeltaTime, unscaledDelta);
    routines_.BeginFrame(time_.time(), time_.unscaledTime(), time_.frameCount());

    RunStarts();

    const double step = time_.fixedDeltaTime();
    // Runs as many fixed steps as game time has room for, possibly none, and carries the rest
    // over. With a step of 0.02 and physicsTime_ at 0, a game time of 0.05 runs two steps and
    // leaves 0.01 for later frames. The 1e-9 keeps rounding error from putting off a step that is
    // just due.
    while (physicsTime_ + step <= time_.time() + 1e-9) {
        physicsTime_ += step;
        time_.SetInFixedStep(true);
        RunFixedUpdate();
        physics_->Step();
        time_.SetInFixedStep(false);
    }

    // The interface takes the pointer first, so that PointerOverUi, asked two lines down, answers
    // for this frame when physics handles presses.
    ui_->ProcessPointer();
    joystick_->Update();
    physics_->ProcessPresses(ui().PointerOverUi());
    RunUpdate();
    routines_.Resume();
    navCrowd_->Update(time_.deltaTime());
    RunLateUpdate();
    FlushDestroyed();
    // Comes last, after everything in the frame that may read the input.
    input_.EndFrame();
}

void World::AddTemplate(std::unique_ptr<Template> t) {
    // The name is copied out before t is moved from. A template already stored under that name is
    // destroyed, and pointers FindTemplate gave for it dangle.
    std::string name = t->name();
    templates_[std::move(name)] = std::move(t);
}

const Template* World::FindTemplate(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}

GameObject* World::Instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                               GameObject* parent) {
    return LevelLoader::Instantiate(*this, t, parent, Placement{position, rotation});
}

GameObject* World::Instantiate(const Template& t, GameObject* parent) {
    // With nullopt no placement is imposed, unlike the overload above, which passes its position
    // and rotation.
    return LevelLoader::Instantiate(*this, t, parent, std::nullopt);
}

}  // namespace platform
