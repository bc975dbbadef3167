#include "platform/nav/NavAgent.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/app/World.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

// Corners looked at when measuring the rest of a path.
constexpr int kMeasuredCorners = 32;
// Slower than this an agent keeps facing where it faces (pushes and arrivals do not spin it).
constexpr float kTurnSpeed = 0.1f;

float Across(const Vec3& a, const Vec3& b) {
    return PlaneLength(a.x - b.x, a.z - b.z);
}

Vec3 ToVec3(const float* v) {
    return Vec3(v[0], v[1], v[2]);
}

bool Pending(const dtCrowdAgent& agent) {
    return agent.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

NavAgent::~NavAgent() {
    if (crowd_ && listIndex_ >= 0)
        crowd_->Remove(*this);
}

void NavAgent::OnEnable() {
    speed_ = std::max(speed_, 0.0f);
    acceleration_ = std::max(acceleration_, 0.0f);
    radius_ = std::max(radius_, 0.0f);
    height_ = std::max(height_, 0.01f);
    avoidancePriority_ = std::clamp(avoidancePriority_, 0, 99);
    stoppingDistance_ = std::max(stoppingDistance_, 0.0f);
    velocity_ = Vec3(0.0f);
    crowd_ = &world().navCrowd();
    crowd_->Add(*this);
}

void NavAgent::OnDisable() {
    hasDestination_ = false;
    parked_ = false;
    ResetStall();
    velocity_ = Vec3(0.0f);
    if (crowd_)
        crowd_->Remove(*this);
}

dtCrowdAgent* NavAgent::crowdAgent() const {
    if (!crowd_ || crowdIndex_ < 0 || !crowd_->detour())
        return nullptr;
    return crowd_->detour()->getEditableAgent(crowdIndex_);
}

bool NavAgent::SetDestination(Vec3 target) {
    if (!crowd_)
        return false;  // not enabled
    crowd_->Refresh();
    destination_ = target;
    hasDestination_ = true;
    ResetStall();
    if (!crowdAgent())
        return false;  // kept until the agent joins a mesh
    return RequestDestination();
}

bool NavAgent::RequestDestination() {
    dtCrowd& crowd = *crowd_->detour();
    Vec3 snapped(0.0f);
    const unsigned int ref = crowd_->Nearest(destination_, NavMesh::kSearchExtents, snapped);
    if (ref == 0) {
        hasDestination_ = false;
        crowd.resetMoveTarget(crowdIndex_);
        return false;
    }
    if (speedLimit_ != speed_) {
        speedLimit_ = speed_;
        ApplyParams();
    }
    parked_ = false;
    ResetStall();
    pathLengthKnown_ = false;
    arrivedAt_ = snapped;
    return crowd.requestMoveTarget(crowdIndex_, ref, &snapped.x);
}

void NavAgent::ResetPath() {
    hasDestination_ = false;
    parked_ = false;
    ResetStall();
    if (!crowdAgent())
        return;
    crowd_->detour()->resetMoveTarget(crowdIndex_);
    if (speedLimit_ != speed_) {
        speedLimit_ = speed_;
        ApplyParams();
    }
}

float NavAgent::remainingDistance() const {
    if (!hasDestination_ || !crowd_)
        return 0.0f;
    crowd_->Refresh();
    dtCrowdAgent* agent = crowdAgent();
    if (agent && parked_)
        return Across(transform().position(), arrivedAt_);
    if (!agent || agent->targetState != DT_CROWDAGENT_TARGET_VALID)
        return Across(transform().position(), destination_);
    return PathLength(*agent);
}

bool NavAgent::surelyFartherThan(float distance) const {
    // Far above the rounding of a few segments' lengths summed in floats, far below anything
    // the game tells apart.
    constexpr float kSureBy = 1e-3f;
    if (!hasDestination_ || !crowd_)
        return false;
    crowd_->Refresh();
    const dtCrowdAgent* agent = crowdAgent();
    if (!agent || parked_ || agent->targetState != DT_CROWDAGENT_TARGET_VALID)
        return false;
    if (pathLengthKnown_)
        return pathLength_ >= distance;
    return Across(ToVec3(agent->npos), ToVec3(agent->corridor.getTarget())) >= distance + kSureBy;
}

float NavAgent::PathLength(dtCrowdAgent& agent) const {
    // Walkers ask every frame how far they have left; the path changes only when the crowd
    // steps or the agent is moved or sent anew, so it is measured once in between.
    if (pathLengthKnown_)
        return pathLength_;
    std::array<float, kMeasuredCorners * 3> corners{};
    std::array<unsigned char, kMeasuredCorners> flags{};
    std::array<dtPolyRef, kMeasuredCorners> polys{};
    const NavMesh& mesh = *crowd_->mesh();
    const int count =
        agent.corridor.findCorners(corners.data(), flags.data(), polys.data(), kMeasuredCorners,
                                   mesh.detourQuery(), &mesh.detourFilter());
    Vec3 from = ToVec3(agent.npos);
    float distance = 0.0f;
    for (int i = 0; i < count; ++i) {
        const Vec3 corner = ToVec3(&corners[i * 3]);
        distance += Across(from, corner);
        from = corner;
    }
    // Past the corners measured, the rest is at least the straight line to the end.
    if (count == 0 || (flags[count - 1] & DT_STRAIGHTPATH_END) == 0)
        distance += Across(from, ToVec3(agent.corridor.getTarget()));
    pathLength_ = distance;
    pathLengthKnown_ = true;
    return distance;
}

bool NavAgent::hasPath() const {
    if (!hasDestination_ || !crowd_)
        return false;
    crowd_->Refresh();
    const dtCrowdAgent* agent = crowdAgent();
    return agent && (parked_ || agent->targetState == DT_CROWDAGENT_TARGET_VALID);
}

bool NavAgent::pathPending() const {
    if (!hasDestination_ || !crowd_)
        return false;
    crowd_->Refresh();
    const dtCrowdAgent* agent = crowdAgent();
    return !agent || Pending(*agent);  // off the mesh, it waits for one
}

bool NavAgent::isStalled() const {
    if (!hasDestination_ || parked_ || !crowd_)
        return false;
    crowd_->Refresh();
    return crowdAgent() != nullptr && stalled_;
}

void NavAgent::ResetStall() {
    stalled_ = false;
    wayStepCount_ = 0;
    headway_ = 0.0f;
}

bool NavAgent::isOnNavMesh() const {
    if (!crowd_)
        return false;
    crowd_->Refresh();
    const dtCrowdAgent* agent = crowdAgent();
    return agent && agent->state == DT_CROWDAGENT_STATE_WALKING;
}

void NavAgent::Move(Vec3 offset) {
    if (!crowd_)
        return;
    crowd_->Refresh();
    dtCrowdAgent* agent = crowdAgent();
    if (!agent || agent->state != DT_CROWDAGENT_STATE_WALKING)
        return;
    const NavMesh& mesh = *crowd_->mesh();
    Vec3 position = ToVec3(agent->npos);
    const Vec3 to = position + offset;
    // Detour jumps to the nearest edge when a move reaches past the polygons it looks through,
    // so a long move is made as a walk of short ones.
    const int maxSteps =
        2 * static_cast<int>(std::ceil(Across(position, to) / NavMesh::kMoveStep)) + 2;
    for (int step = 0; step < maxSteps; ++step) {
        const float remaining = Across(position, to);
        if (remaining < 1e-4f)
            break;
        const Vec3 target =
            position + (to - position) * std::min(1.0f, NavMesh::kMoveStep / remaining);
        if (!agent->corridor.movePosition(&target.x, mesh.detourQuery(), &mesh.detourFilter()))
            break;
        const Vec3 reached = ToVec3(agent->corridor.getPos());
        const bool blocked = Across(reached, position) < 1e-5f;
        position = reached;
        if (blocked)
            break;
    }
    std::copy_n(&position.x, 3, agent->npos);
    stepFrom_ = position;  // moves by hand are shown at once
    pathLengthKnown_ = false;
    if (agent->targetState == DT_CROWDAGENT_TARGET_NONE ||
        agent->targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
        // Steered by hand: the crowd must not carry it on by a velocity of its own.
        std::fill_n(agent->vel, 3, 0.0f);
        std::fill_n(agent->dvel, 3, 0.0f);
        std::fill_n(agent->nvel, 3, 0.0f);
    }
    transform().SetPosition(position);
}

bool NavAgent::Warp(Vec3 position) {
    hasDestination_ = false;
    parked_ = false;
    ResetStall();
    velocity_ = Vec3(0.0f);
    followed_ = position;
    stepFrom_ = position;
    transform().SetPosition(position);
    if (!crowd_)
        return false;
    crowd_->Refresh();
    if (crowdAgent())
        crowd_->detour()->removeAgent(crowdIndex_);
    crowdIndex_ = -1;
    return crowd_->Place(*this);
}

void NavAgent::SetSpeed(float metresPerSecond) {
    speed_ = std::max(metresPerSecond, 0.0f);
    speedLimit_ = speed_;  // the stopping limit, if any, is worked out again next frame
    ApplyParams();
}

void NavAgent::SetAcceleration(float metresPerSecondSquared) {
    acceleration_ = std::max(metresPerSecondSquared, 0.0f);
    ApplyParams();
}

void NavAgent::SetRadius(float metres) {
    radius_ = std::max(metres, 0.0f);
    ApplyParams();
}

void NavAgent::SetHeight(float metres) {
    height_ = std::max(metres, 0.01f);
    ApplyParams();
}

void NavAgent::SetAvoidancePriority(int priority) {
    avoidancePriority_ = std::clamp(priority, 0, 99);
    ApplyParams();
}

void NavAgent::SetStoppingDistance(float metres) {
    stoppingDistance_ = std::max(metres, 0.0f);
    speedLimit_ = speed_;
    ApplyParams();
}

void NavAgent::ApplyParams() {
    restedLastStep_ = false;  // a larger agent may touch its neighbours where it stands
    if (!crowdAgent())
        return;
    dtCrowdAgentParams params;
    NavCrowd::FillAgentParams(radius_, height_, speedLimit_, acceleration_, avoidancePriority_,
                              params);
    params.userData = this;
    crowd_->detour()->updateAgentParameters(crowdIndex_, &params);
}

void NavAgent::FollowCrowd(float deltaTime, float between) {
    dtCrowdAgent* agent = crowdAgent();
    if (!agent || agent->state != DT_CROWDAGENT_STATE_WALKING)
        return;
    const Vec3 position = glm::mix(stepFrom_, ToVec3(agent->npos), between);
    velocity_ = (position - followed_) / deltaTime;
    followed_ = position;
    transform().SetPosition(position);
    if (updateRotation_)
        TurnTowards(velocity_, deltaTime);
    // Every walk brakes in time to stop at its end (or stoppingDistance short of it): at the
    // crowd's step a walker left to the crowd's own slowing down would circle its end.
    if (hasDestination_ && agent->targetState == DT_CROWDAGENT_TARGET_VALID) {
        const float limit = StoppingSpeed(*agent);
        if (limit != speedLimit_) {
            speedLimit_ = limit;
            ApplyParams();
        }
    }
}

float NavAgent::StoppingSpeed(dtCrowdAgent& agent) const {
    // The crowd steers by the next few corners; when the end is among them they measure the rest.
    Vec3 from = ToVec3(agent.npos);
    float distance = 0.0f;
    for (int i = 0; i < agent.ncorners; ++i) {
        const Vec3 corner = ToVec3(&agent.cornerVerts[i * 3]);
        distance += Across(from, corner);
        from = corner;
    }
    const bool endInSight =
        agent.ncorners == 0 || (agent.cornerFlags[agent.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    const float braking = acceleration_ > 0.0f ? speed_ * speed_ / (2.0f * acceleration_) : 0.0f;
    if (!endInSight) {
        if (distance > stoppingDistance_ + braking)
            return speed_;
        distance = PathLength(agent);
    }
    const float left = distance - stoppingDistance_;
    if (left <= 0.0f)
        return 0.0f;
    if (acceleration_ <= 0.0f)
        return speed_;
    // Slow down so as to come to rest just as the stopping distance is reached.
    return std::min(speed_, std::sqrt(2.0f * acceleration_ * left));
}

void NavAgent::TurnTowards(const Vec3& velocity, float deltaTime) {
    const float speedSquared = velocity.x * velocity.x + velocity.z * velocity.z;
    if (speedSquared < kTurnSpeed * kTurnSpeed)
        return;
    // Headings as (x, z) = (sin, cos) of the angle about +Y: the turn is the angle between the
    // heading wanted and the one faced, whose sine and cosine are a cross and a dot product.
    const float inverseSpeed = 1.0f / std::sqrt(speedSquared);
    const float wantedX = velocity.x * inverseSpeed;
    const float wantedZ = velocity.z * inverseSpeed;
    const Vec3 forward = transform().forward();
    float facingX = forward.x;
    float facingZ = forward.z;
    if (const float length = PlaneLength(facingX, facingZ); length > 1e-6f) {
        facingX /= length;
        facingZ /= length;
    } else {
        facingX = 0.0f;  // looking straight up or down: count it as facing +Z
        facingZ = 1.0f;
    }
    const float sine = wantedX * facingZ - wantedZ * facingX;
    const float cosine = wantedZ * facingZ + wantedX * facingX;
    // The most it may turn this frame, with its cosine and sine worked out once for a limit (a
    // frame of the same length at the same angular speed has the same one).
    const float most = glm::radians(angularSpeed_) * deltaTime;
    if (!(most == turnLimit_)) {
        turnLimit_ = most;
        turnLimitCos_ = std::cos(most);
        turnLimitSin_ = std::sin(most);
    }
    const TurnVerdict verdict = JudgeTurn(sine, cosine, most, turnLimitCos_);
    if (verdict == TurnVerdict::Negligible)
        return;
    float headingX = wantedX;
    float headingZ = wantedZ;
    if (verdict == TurnVerdict::BeyondLimit) {
        const float c = turnLimitCos_;
        const float sn = TurnsLeft(sine, cosine) ? turnLimitSin_ : -turnLimitSin_;
        headingX = facingX * c + facingZ * sn;
        headingZ = facingZ * c - facingX * sn;
    }
    // The rotation about +Y by the heading's angle, from its half-angle cosine and sine.
    const float halfCos = std::sqrt(std::max(0.0f, 0.5f * (1.0f + headingZ)));
    const float halfSin =
        std::copysign(std::sqrt(std::max(0.0f, 0.5f * (1.0f - headingZ))), headingX);
    transform().SetRotation(Quat(halfCos, 0.0f, halfSin, 0.0f));
}

NavAgent::TurnVerdict NavAgent::JudgeTurn(float sine, float cosine, float most, float mostCos) {
    // Where the sine and cosine settle it with room to spare, the angle is never worked out;
    // near a threshold it is, so the verdict is always the angle's own.
    constexpr float kNegligible = 1e-4f;  // radians
    constexpr float kSure = 0.01f;        // relative room on either side of kNegligible
    const float across = std::fabs(sine);
    if (cosine > 0.0f && across < (1.0f - kSure) * kNegligible * cosine)
        return TurnVerdict::Negligible;  // the angle is below its tangent
    const bool surelyNotNegligible =
        across != 0.0f && (cosine <= 0.0f || across > (1.0f + kSure) * kNegligible * cosine);
    // Past a quarter turn the limit is told by the angle itself.
    constexpr float kCosineMargin = 1e-4f;
    if (surelyNotNegligible && most > 0.0f && most < 1.5f) {
        const float length = std::sqrt(sine * sine + cosine * cosine);
        if (cosine < (mostCos - kCosineMargin) * length)
            return TurnVerdict::BeyondLimit;
        if (cosine > (mostCos + kCosineMargin) * length)
            return TurnVerdict::WithinLimit;
    }
    const float turn = std::atan2(sine, cosine);
    if (std::fabs(turn) < kNegligible)
        return TurnVerdict::Negligible;
    return std::fabs(turn) > most ? TurnVerdict::BeyondLimit : TurnVerdict::WithinLimit;
}

bool NavAgent::TurnsLeft(float sine, float cosine) {
    // The sign of atan2(sine, cosine): a zero sine counts by its own sign, except that a turn of
    // nothing at all (sine +0, cosine not negative) is no turn to the left.
    if (sine != 0.0f)
        return sine > 0.0f;
    return !std::signbit(sine) && cosine < 0.0f;
}

GF_REGISTER_COMPONENT(NavAgent);

}  // namespace platform
