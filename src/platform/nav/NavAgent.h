// A walker on the navigation mesh: walks to a destination round obstacles and other agents, or is
// moved directly (joystick steering) without ever leaving the walkable area. It is one agent of
// the world's NavCrowd, which moves it each frame after the routines; its transform then follows
// it and, with updateRotation, turns towards where it is going at angularSpeed. Move agents with
// Move and Warp: positions written to the transform are taken only when the agent joins a mesh.
//
// Destinations are snapped to the mesh within NavMesh::kSearchExtents. Paths are found by the
// crowd during its update, so a destination is pending until the next frame's crowd step.
#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

struct dtCrowdAgent;

namespace platform {

class NavCrowd;

class NavAgent final : public Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("speed", &NavAgent::speed_);
        f("angularSpeed", &NavAgent::angularSpeed_);
        f("acceleration", &NavAgent::acceleration_);
        f("radius", &NavAgent::radius_);
        f("height", &NavAgent::height_);
        f("avoidancePriority", &NavAgent::avoidancePriority_);
        f("stoppingDistance", &NavAgent::stoppingDistance_);
        f("updateRotation", &NavAgent::updateRotation_);
    }

    NavAgent() = default;
    ~NavAgent() override;

    void OnEnable() override;
    void OnDisable() override;

    // Asks for a path to `target`. False if the agent is not on a mesh yet (the destination is
    // kept and asked for when it joins one) or if `target` is off the mesh (then nothing is kept).
    bool SetDestination(Vec3 target);
    // Forgets the destination; the agent slows to a stop.
    void ResetPath();
    Vec3 destination() const { return destination_; }

    // What the agent actually moved over the last frame, per second (walking, Move, being pushed).
    Vec3 velocity() const { return velocity_; }
    // Along the path to its end (the destination, or the reachable point nearest it); straight
    // across to the destination while the path is pending or none was found; 0 without a
    // destination.
    float remainingDistance() const;
    // Whether remainingDistance() is surely `distance` or more, told from the straight line to
    // the path's end without measuring the path (which is never shorter); false means "maybe
    // not": ask remainingDistance(). For walkers that only need to know whether they are there.
    bool surelyFartherThan(float distance) const;
    bool hasPath() const;
    bool pathPending() const;
    // On its way, but the crowd holds it back: it has come along its path slower than
    // NavCrowd::kStallSpeed of late (others stand where it is going, or in its way), and has not
    // got going again since. A new destination starts afresh.
    bool isStalled() const;

    // Moves by `offset` across the floor, sliding along walls and stopping at the edge of the
    // walkable area; the transform follows at once. Does nothing while off the mesh.
    void Move(Vec3 offset);
    // Puts the agent at the walkable point nearest `position` and forgets its destination. False
    // (the transform is still moved) if there is no mesh near enough.
    bool Warp(Vec3 position);
    bool isOnNavMesh() const;

    float speed() const { return speed_; }
    float angularSpeed() const { return angularSpeed_; }
    float acceleration() const { return acceleration_; }
    float radius() const { return radius_; }
    float height() const { return height_; }
    int avoidancePriority() const { return avoidancePriority_; }
    float stoppingDistance() const { return stoppingDistance_; }
    bool updateRotation() const { return updateRotation_; }
    // Take effect at once, also while walking.
    void SetSpeed(float metresPerSecond);
    void SetAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
    void SetAcceleration(float metresPerSecondSquared);
    void SetRadius(float metres);
    void SetHeight(float metres);
    // 0..99, lower is more important: less important agents make way for more important ones.
    void SetAvoidancePriority(int priority);
    void SetStoppingDistance(float metres);
    void SetUpdateRotation(bool update) { updateRotation_ = update; }

    // Engine-internal, for turning towards where the agent goes (and its tests): how a turn by
    // the angle whose sine and cosine these are (of a unit length or near it) compares with 1e-4
    // radians and with `most` radians (whose cosine is `mostCos`). The verdict is always the one
    // of the angle atan2(sine, cosine) itself, which is worked out only near a threshold.
    enum class TurnVerdict { Negligible, WithinLimit, BeyondLimit };
    static TurnVerdict JudgeTurn(float sine, float cosine, float most, float mostCos);
    // Whether atan2(sine, cosine) is above zero.
    static bool TurnsLeft(float sine, float cosine);

  private:
    friend class NavCrowd;

    // The crowd agent, or nullptr while the agent is not in the crowd.
    dtCrowdAgent* crowdAgent() const;
    // Sends the destination to the crowd; false (and forgotten) if it is off the mesh.
    bool RequestDestination();
    // Sends the current parameters (with the speed limit for stopping) to the crowd.
    void ApplyParams();
    // Called by the crowd after it stepped: moves the transform and updates the velocity.
    // Shows the agent `between` (0…1) of the way from where the crowd's last step started to
    // where it ended.
    void FollowCrowd(float deltaTime, float between);
    // The speed that stops the agent stoppingDistance (or nothing) short of the end of its path.
    float StoppingSpeed(dtCrowdAgent& agent) const;
    // Along the crowd agent's path from where it stands to the path's end; measured once
    // between the crowd's steps, moves by hand and new destinations (pathLengthKnown_).
    float PathLength(dtCrowdAgent& agent) const;
    void TurnTowards(const Vec3& velocity, float deltaTime);

    float speed_ = 3.5f;
    float angularSpeed_ = 720.0f;  // degrees per second
    float acceleration_ = 8.0f;
    float radius_ = 0.4f;
    float height_ = 2.0f;
    int avoidancePriority_ = 50;
    float stoppingDistance_ = 0.0f;
    bool updateRotation_ = true;

    NavCrowd* crowd_ = nullptr;
    int crowdIndex_ = -1;      // slot in the Detour crowd, -1 while not in it
    int listIndex_ = -1;       // place in the crowd's list of agents
    float speedLimit_ = 0.0f;  // the maximum speed last given to the crowd
    mutable bool pathLengthKnown_ = false;
    mutable float pathLength_ = 0.0f;
    bool hasDestination_ = false;
    // At its destination and at rest: the crowd holds it still instead of following a path to
    // where it stands. `arrivedAt_` is the destination on the mesh.
    bool parked_ = false;
    Vec3 arrivedAt_{0.0f};
    Vec3 destination_{0.0f};
    Vec3 velocity_{0.0f};
    Vec3 followed_{0.0f};  // where the agent was shown last
    Vec3 stepFrom_{0.0f};  // where the crowd's last step started from
    // The last frame's turn limit in radians, and its cosine and sine.
    float turnLimit_ = 0.0f;
    float turnLimitCos_ = 1.0f;
    float turnLimitSin_ = 0.0f;
    // Stall tracking, by the crowd before each step: the speed it comes along its path at,
    // smoothed (`headway_`), measured along `heading_` (towards the next corner of its path as
    // it was at `stallFrom_`, where it stood before the last step); the crowd steps it has been
    // on its way, up to NavCrowd::kStallSteps.
    void ResetStall();
    // The crowd's last step left the agent at rest where it stood (`restAt_`), and nothing has
    // changed its parameters since.
    bool restedLastStep_ = false;
    Vec3 restAt_{0.0f};
    bool stalled_ = false;
    int wayStepCount_ = 0;
    float headway_ = 0.0f;
    Vec3 stallFrom_{0.0f};
    Vec3 heading_{0.0f};
};

}  // namespace platform
