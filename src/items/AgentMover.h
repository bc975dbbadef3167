// The movement layer shared by the player and the customers (and the carrying assistants, not built
// yet), over the NavAgent on the same scene object: joystick steering one frame at a time (Move),
// walking to a destination (MoveToPos, StopMove, IsMoveEnd), and the current velocity the carry
// animation reads. A direct move is reported as the velocity in its own frame and the next; then
// the agent's own velocity is.
//
// Move turns the object itself, so joystick-steered walkers keep the agent's updateRotation off;
// walkers that go to destinations leave it on.
#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace platform {
class NavAgent;
class Transform;
}  // namespace platform

namespace gf {

class AgentMover : public platform::Component {
  public:
    // Remaining distance within which a walk counts as done, beyond the stopping distance.
    static constexpr float MoveEndTolerance = 0.2f;
    // A walk the crowd has stalled (NavAgent::isStalled) also counts as done this many agent
    // radii further out: others stand at its end, and several walkers sent to one place all get
    // there, side by side.
    static constexpr float StalledReachRadii = 2.0f;
    // Squared lengths below this are no direction at all.
    static constexpr float ZeroDirectionSqr = 1e-10f;

    void Awake() override;
    void LateUpdate() override;

    // The agent's speed.
    float MaxSpeed() const;
    void SetMaxSpeed(float speed);
    // The agent's avoidance priority (0 … 99, lower is more important).
    int Priority() const;
    void SetPriority(int priority);

    // The direct-move velocity in the frame of a Move and the next, otherwise the agent's own.
    platform::Vec3 CurrentVelocity() const;
    // The agent's remaining distance is below its stopping distance + MoveEndTolerance, or, when
    // the crowd has stalled it, below that + StalledReachRadii radii.
    bool IsMoveEnd() const;

    // Walks one frame in `direction` (its length scales the speed): turns towards it by at most
    // the agent's angular speed and moves along the mesh, never off the walkable area. A zero
    // direction does nothing.
    void Move(const platform::Vec3& direction);
    // Lets the agent walk to `targetPosition`.
    void MoveToPos(const platform::Vec3& targetPosition);
    // Sets the agent's destination to where it stands.
    void StopMove();
    // Puts the walker at the walkable point nearest `position`, standing still.
    void Warp(const platform::Vec3& position);

  private:
    friend struct AgentMoverTestAccess;

    platform::NavAgent* _navMeshAgent = nullptr;
    platform::Transform* _transform = nullptr;
    platform::Vec3 _dirVelocity{0.0f};
    int _moveToDirStage = 0;  // frames left in which _dirVelocity is the current velocity
};

}  // namespace gf
