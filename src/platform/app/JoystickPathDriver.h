// Walks the object it is on (the player) to a target by holding the world's on-screen joystick,
// as a person would steer: it plans a path on the active NavMeshSurface's mesh and each frame
// points the stick at the next corner, in the main camera's ground frame (camera right is +x, the
// camera's forward flattened onto the floor is +y; world X and Z without a camera). The object's
// own movement code reads the joystick and walks; this class only watches where it gets to.
// Input scripts ("walk_to") and the automatic player use it.
//
// It plans again when the walker drifts off the path, lets go of the stick once the walker is
// within arrivalTolerance of the end of the path (the target, or the reachable point nearest it),
// and gives up, as stuck, when the walker has made no headway for stuckSeconds.
#pragma once

#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class JoystickPathDriver final : public Component {
  public:
    float arrivalTolerance = 0.3f;  // metres across the floor
    float stuckSeconds = 2.0f;      // of game time without getting closer

    template <class F>
    static void Fields(F& f) {
        f("arrivalTolerance", &JoystickPathDriver::arrivalTolerance);
        f("stuckSeconds", &JoystickPathDriver::stuckSeconds);
    }

    JoystickPathDriver() = default;
    ~JoystickPathDriver() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Sets off for `target`, or the walkable point nearest it. False (and not walking) if there
    // is no mesh, no walkable point near the target or no path from here.
    bool WalkTo(Vec3 target);
    // For the position of `target`; one standing in or on a machine is walked up to.
    bool WalkTo(GameObject& target);
    // Lets go of the stick; neither arrived nor stuck.
    void Stop();

    bool walking() const { return walking_; }
    // The last walk ended within arrivalTolerance of its end.
    bool arrived() const { return arrived_; }
    // The last walk was given up: the walker made no headway.
    bool stuck() const { return stuck_; }
    // Where the current (or last) walk ends.
    Vec3 goal() const { return goal_; }

    // The most recently enabled driver of `world` that is still enabled and active, or nullptr.
    static JoystickPathDriver* ActiveIn(const World& world);

    // Adds the input-script action {"walk_to": "Room/Object"}: the world's active driver walks to
    // that object, and the action is over when it stops walking (arrived or stuck). With no such
    // object or no driver it is over at once. Call once before parsing scripts.
    static void RegisterScriptActions();

  private:
    // A path from the walker to target_; false (path unchanged) if none.
    bool Plan();
    float RemainingFrom(const Vec3& here) const;
    // The stick deflection that walks the walker along `direction` (on the floor, unit length).
    Vec2 StickFor(const Vec3& direction) const;
    void Finish(bool arrived);

    std::vector<Vec3> corners_;
    std::vector<Vec3> planned_;  // the next path, while it is searched for
    std::vector<float> after_;   // path length from each corner to the end
    std::size_t next_ = 0;       // the corner being walked to
    Vec3 target_{0.0f};          // the walkable point asked for
    Vec3 goal_{0.0f};            // the end of the path
    float bestRemaining_ = 0.0f;
    float sinceHeadway_ = 0.0f;
    float sincePlan_ = 0.0f;
    bool walking_ = false;
    bool arrived_ = false;
    bool stuck_ = false;
};

}  // namespace platform
