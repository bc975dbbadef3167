// A running game world: the scene tree with its components, the clocks, input, log, random numbers,
// timed routines, trigger physics, sound, the preferences store and the level's object templates.
//
// One frame (Step):
//   1. the clocks advance (scaled time = unscaled × time scale);
//   2. Start of every component enabled since the last frame;
//   3. the physics steps that are due (fixed step of scaled time): FixedUpdate, then the trigger
//      callbacks (enter, stay, leave) of that step;
//   4. the UI pointer pass (button clicks, UiSystem), then the on-screen joystick reads this
//      frame's pointer, keys and gamepad (Joystick), then pointer presses on colliders (OnPress)
//      unless the press went down on a button;
//   5. Update;
//   6. timed routines resume, then the navigation agents move and their transforms follow
//      (NavCrowd);
//   7. LateUpdate;
//   8. the destruction point: scheduled objects and components are disabled, told and freed;
//   9. the input's per-frame flags are cleared.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Math.h"
#include "platform/base/Random.h"
#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/RoutineScheduler.h"
#include "platform/scene/Scene.h"

namespace platform {

class AnalyticsClient;
class Audio;
class Camera;
class Haptics;
class Joystick;
class LevelParts;
class NavCrowd;
class NavMeshCache;
class Physics;
class PrefsStore;
class Template;
class UiSystem;

class World : public Scene {
  public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // Runs one frame of `unscaledDelta` real seconds.
    void Step(float unscaledDelta);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    Physics& physics() { return *physics_; }
    // The navigation agents (NavAgent) on the active NavMeshSurface's mesh.
    NavCrowd& navCrowd() { return *navCrowd_; }
    // The meshes the world's NavMeshSurfaces have baked, by what they were baked from; in memory
    // until given a folder.
    NavMeshCache& navMeshCache() { return *navMeshCache_; }
    // An in-memory store until one is set.
    PrefsStore& prefs() { return *prefs_; }
    void SetPrefs(std::unique_ptr<PrefsStore> prefs);

    // User interface, analytics and environment.
    UiSystem& ui() { return *ui_; }
    Joystick& joystick() { return *joystick_; }
    const Joystick& joystick() const { return *joystick_; }
    // A recording Haptics (no sink) until one is set; null restores that.
    Haptics& haptics() { return *haptics_; }
    void SetHaptics(std::unique_ptr<Haptics> haptics);
    // Sound effects and music; heard only once the window gives it an output.
    Audio& audio() { return *audio_; }
    // An AnalyticsRecorder until one is set.
    AnalyticsClient& analytics() { return *analytics_; }
    void SetAnalytics(std::unique_ptr<AnalyticsClient> analytics);
    // Whether the developer keys work in this run (the executable's --dev); off by default.
    bool developerKeys() const { return developerKeys_; }
    void SetDeveloperKeys(bool on) { developerKeys_ = on; }
    // Whether the tools for recording footage (the hand cursor) show in this run (the
    // executable's --capture); off by default.
    bool captureMode() const { return captureMode_; }
    void SetCaptureMode(bool on) { captureMode_ = on; }
    // Whether anything draws this world (a window, an offscreen target); true until set. A
    // headless run draws nothing, and what is done only for the eye is skipped there: limbs posed
    // by their walk, labels kept over their objects, screen-edge arrows placed. Nothing the game
    // decides may read what those move.
    bool drawn() const { return drawn_; }
    void SetDrawn(bool drawn) {
        drawn_ = drawn;
        SetDrawnPasses(drawn);
    }
    // The folder of the player's files (progress, baked meshes, screenshots); empty for the
    // working folder.
    const std::string& dataFolder() const { return dataFolder_; }
    void SetDataFolder(std::string folder) { dataFolder_ = std::move(folder); }
    // Screenshots the game asked for, as PNG file paths: whoever draws the world writes each
    // once the frame is drawn (TakeScreenshotRequests); a run that draws nothing drops them.
    void RequestScreenshot(std::string path) { screenshotRequests_.push_back(std::move(path)); }
    std::vector<std::string> TakeScreenshotRequests() {
        return std::exchange(screenshotRequests_, {});
    }
    bool HasScreenshotRequests() const { return !screenshotRequests_.empty(); }
    RenderSettings& renderSettings() { return renderSettings_; }
    const RenderSettings& renderSettings() const { return renderSettings_; }

    // The camera the game views through and presses are cast from.
    // The main camera is the one enabled last among those still enabled, so that a camera shown for
    // a moment (a close-up) hands the view back when it goes, whichever order rooms switch in.
    Camera* mainCamera() const { return mainCameras_.empty() ? nullptr : mainCameras_.back(); }
    void AddMainCamera(Camera* camera) {
        RemoveMainCamera(camera);
        mainCameras_.push_back(camera);
    }
    void RemoveMainCamera(Camera* camera) { std::erase(mainCameras_, camera); }
    Vec2 screenSize() const { return screenSize_; }
    void SetScreenSize(Vec2 size) { screenSize_ = size; }

    // Templates of the loaded level.
    void AddTemplate(std::unique_ptr<Template> t);
    const Template* FindTemplate(std::string_view name) const;
    std::size_t templateCount() const { return templates_.size(); }
    // A new object built from `t` at a world position and rotation, under `parent` if given.
    GameObject* Instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);
    // A new object built from `t` as a child of `parent`, at its template's local transform.
    GameObject* Instantiate(const Template& t, GameObject* parent);
    // Holds `kept` until the world ends: what a level load read and needs no more (its parsed
    // files), so that freeing it piece by piece does not hold up the first frame. A headless run
    // ends without tearing the world down, and so never spends the time at all.
    void KeepUntilEnd(std::shared_ptr<const void> kept) {
        keptUntilEnd_.push_back(std::move(kept));
    }
    // The parts of the loaded level left to be built later (LevelLoader::BuildLater), or null.
    LevelParts* levelParts() const { return levelParts_.get(); }
    void SetLevelParts(std::unique_ptr<LevelParts> parts);

  private:
    Time time_;
    Input input_;
    Log log_;
    Random random_;
    RoutineScheduler routines_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<NavCrowd> navCrowd_;
    std::unique_ptr<NavMeshCache> navMeshCache_;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<Joystick> joystick_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<AnalyticsClient> analytics_;
    RenderSettings renderSettings_;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
    std::vector<Camera*> mainCameras_;
    Vec2 screenSize_{540.0f, 960.0f};
    bool developerKeys_ = false;
    bool captureMode_ = false;
    bool drawn_ = true;
    std::string dataFolder_;
    std::vector<std::string> screenshotRequests_;
    std::vector<std::shared_ptr<const void>> keptUntilEnd_;
    std::unique_ptr<LevelParts> levelParts_;
    double physicsTime_ = 0.0;  // scaled time the physics has been stepped to
};

}  // namespace platform
