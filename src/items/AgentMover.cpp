#include "items/AgentMover.h"

#include "platform/base/Interpolation.h"
#include "platform/base/Time.h"
#include "platform/nav/NavAgent.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace gf {

namespace interpolation = platform::interpolation;

namespace {

// A direct move counts as the velocity in its own frame and the next.
constexpr int kDirectMoveFrames = 2;

}  // namespace

void AgentMover::Awake() {
    _navMeshAgent = gameObject().GetComponent<platform::NavAgent>();
    _transform = &transform();
}

void AgentMover::LateUpdate() {
    if (_moveToDirStage > 0)
        --_moveToDirStage;
}

float AgentMover::MaxSpeed() const {
    return _navMeshAgent->speed();
}

void AgentMover::SetMaxSpeed(float speed) {
    _navMeshAgent->SetSpeed(speed);
}

int AgentMover::Priority() const {
    return _navMeshAgent->avoidancePriority();
}

void AgentMover::SetPriority(int priority) {
    _navMeshAgent->SetAvoidancePriority(priority);
}

platform::Vec3 AgentMover::CurrentVelocity() const {
    return _moveToDirStage > 0 ? _dirVelocity : _navMeshAgent->velocity();
}

bool AgentMover::IsMoveEnd() const {
    const float end = _navMeshAgent->stoppingDistance() + MoveEndTolerance;
    const bool stalled = _navMeshAgent->isStalled();
    const float within = stalled ? end + StalledReachRadii * _navMeshAgent->radius() : end;
    // Most walkers asked are well on their way: the straight line tells them so.
    if (_navMeshAgent->surelyFartherThan(within))
        return false;
    const float remaining = _navMeshAgent->remainingDistance();
    if (remaining < end)
        return true;
    // Held up by the crowd within a body's width of the end, someone stands there: this is as
    // close as the walker gets while they do.
    return stalled && remaining < within;
}

void AgentMover::Move(const platform::Vec3& direction) {
    if (glm::dot(direction, direction) < ZeroDirectionSqr)
        return;
    const float dt = time().deltaTime();
    _transform->SetRotation(interpolation::RotateTowards(_transform->rotation(),
                                                         interpolation::LookRotation(direction),
                                                         _navMeshAgent->angularSpeed() * dt));
    _dirVelocity = direction * _navMeshAgent->speed();
    _navMeshAgent->Move(_dirVelocity * dt);
    _moveToDirStage = kDirectMoveFrames;
}

void AgentMover::MoveToPos(const platform::Vec3& targetPosition) {
    _navMeshAgent->SetDestination(targetPosition);
}

void AgentMover::StopMove() {
    _navMeshAgent->SetDestination(_transform->position());
}

void AgentMover::Warp(const platform::Vec3& position) {
    _navMeshAgent->Warp(position);
    _dirVelocity = platform::Vec3(0.0f);
    _moveToDirStage = 0;
}

GF_REGISTER_COMPONENT(AgentMover);

}  // namespace gf
