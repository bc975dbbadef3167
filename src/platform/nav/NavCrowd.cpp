#include "platform/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/app/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

// How hard each priority band steers clear of the others: important agents look less far ahead
// and weigh collisions less, so the others make way for them.
struct Avoidance {
    float weightToi;
    float horizonSeconds;
};
constexpr Avoidance kBands[NavCrowd::kPriorityBands] = {
    {0.5f, 1.0f}, {1.5f, 1.8f}, {2.5f, 2.5f}, {4.0f, 3.0f}};

// Ever larger boxes searched for the floor when an agent is placed: after a rebuild it may stand
// inside a new machine, which only a box larger than the machine reaches out of.
constexpr float kPlacementReach[] = {2.0f, 8.0f, 32.0f};

}  // namespace

NavCrowd::NavCrowd(World& world) : world_(world) {}

NavCrowd::~NavCrowd() {
    if (Subscribed())
        surface_->rebuilt.Unsubscribe(rebuiltToken_);
    dtFreeCrowd(crowd_);
}

void NavCrowd::Configure(dtCrowd& crowd) {
    dtQueryFilter* filter = crowd.getEditableFilter(0);
    filter->setIncludeFlags(NavMesh::kWalkableFlag);
    filter->setExcludeFlags(0);
    for (int band = 0; band < kPriorityBands; ++band) {
        dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
        // Adaptive sampling of medium quality (22 samples an agent).
        params.velBias = 0.5f;
        params.adaptiveDivs = 5;
        params.adaptiveRings = 2;
        params.adaptiveDepth = 2;
        params.weightToi = kBands[band].weightToi;
        params.horizTime = kBands[band].horizonSeconds;
        crowd.setObstacleAvoidanceParams(band, &params);
    }
}

int NavCrowd::PriorityBand(int avoidancePriority) {
    const int priority = std::clamp(avoidancePriority, 0, 99);
    return priority * kPriorityBands / 100;
}

void NavCrowd::FillAgentParams(float radius, float height, float speed, float acceleration,
                               int avoidancePriority, dtCrowdAgentParams& out) {
    std::memset(&out, 0, sizeof(out));
    out.radius = radius;
    out.height = height;
    out.maxAcceleration = acceleration;
    out.maxSpeed = speed;
    // Neighbours and walls within eight radii are steered round: the avoidance sampling costs
    // in proportion to how many there are, and walkers in a shop need not look further ahead.
    out.collisionQueryRange = radius * 8.0f;
    out.pathOptimizationRange = radius * 30.0f;
    out.separationWeight = 0.0f;
    out.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_TOPO;
    out.obstacleAvoidanceType = static_cast<unsigned char>(PriorityBand(avoidancePriority));
    out.queryFilterType = 0;
}

void NavCrowd::Update(float deltaTime) {
    Refresh();
    if (!mesh_ || !(deltaTime > 0.0f))
        return;
    // The crowd steps at its own fixed rate; agents are shown between its last two steps.
    accumulator_ += deltaTime;
    while (accumulator_ + 1e-6f >= kStep) {
        for (NavAgent* agent : agents_) {
            if (const dtCrowdAgent* ag = agent->crowdAgent())
                agent->stepFrom_ = Vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
        }
        ParkAndSteerWalkers();
        HoldAgentsAtRest();
        crowd_->update(kStep, nullptr);
        ReleaseHeldAgents();
        accumulator_ = std::max(0.0f, accumulator_ - kStep);
    }
    const float between = std::clamp(accumulator_ / kStep, 0.0f, 1.0f);
    for (NavAgent* agent : agents_)
        agent->FollowCrowd(deltaTime, between);
}

void NavCrowd::ParkAndSteerWalkers() {
    // Sampling avoidance velocities is most of a crowd update; an agent standing still that wants
    // no velocity (at its goal, or with none) skips that and is only kept apart from the others.
    // One at rest at its destination is parked: held still by a zero velocity, which spares the
    // crowd following a path to where it stands; pushed off its place, it walks back.
    constexpr float kStill = 0.05f * 0.05f;
    constexpr float kParkWithin = 0.05f;    // metres past the stopping distance
    constexpr float kWalkBackPast = 0.15f;  // metres past the stopping distance
    static constexpr float kZero[3] = {0.0f, 0.0f, 0.0f};
    for (NavAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0)
            continue;
        dtCrowdAgent* ag = crowd_->getEditableAgent(agent->crowdIndex_);
        const bool still = dtVlenSqr(ag->dvel) <= kStill && dtVlenSqr(ag->vel) <= kStill;
        const float away =
            PlaneLength(ag->npos[0] - agent->arrivedAt_.x, ag->npos[2] - agent->arrivedAt_.z);
        if (agent->parked_ && away > agent->stoppingDistance_ + kWalkBackPast) {
            agent->RequestDestination();
        } else if (!agent->parked_ && agent->hasDestination_ && still &&
                   ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
                   away <= agent->stoppingDistance_ + kParkWithin) {
            crowd_->requestMoveVelocity(agent->crowdIndex_, kZero);
            agent->parked_ = true;
        }
        // How fast an agent on its way comes along its path, smoothed over kStallSeconds: held
        // back by the crowd, or shuffling round others without coming nearer, it is stalled.
        const Vec3 at(ag->npos[0], ag->npos[1], ag->npos[2]);
        const bool onItsWay = !agent->parked_ && agent->hasDestination_ &&
                              ag->targetState == DT_CROWDAGENT_TARGET_VALID;
        if (onItsWay) {
            const float headway = (at.x - agent->stallFrom_.x) * agent->heading_.x +
                                  (at.z - agent->stallFrom_.z) * agent->heading_.z;
            agent->headway_ += (headway / kStep - agent->headway_) * (kStep / kStallSeconds);
            if (agent->wayStepCount_ < kStallSteps)
                ++agent->wayStepCount_;
            agent->stalled_ = agent->wayStepCount_ >= kStallSteps &&
                              agent->headway_ < (agent->stalled_ ? kUnstallSpeed : kStallSpeed);
        } else {
            agent->ResetStall();
        }
        agent->stallFrom_ = at;
        agent->heading_ = Vec3(0.0f);
        if (onItsWay && ag->ncorners > 0) {
            const float dx = ag->cornerVerts[0] - at.x;
            const float dz = ag->cornerVerts[2] - at.z;
            if (const float length = PlaneLength(dx, dz); length > 1e-4f)
                agent->heading_ = Vec3(dx / length, 0.0f, dz / length);
        }
        const bool walking = !agent->parked_ && ag->targetState != DT_CROWDAGENT_TARGET_NONE &&
                             (ag->targetState != DT_CROWDAGENT_TARGET_VALID || !still);
        if (walking)
            ag->params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        else
            ag->params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
    }
}

namespace {

// An agent the crowd would leave as it is: no velocity, none wanted, and no path to follow (a
// parked agent is held by a zero velocity; one steered by hand has no target).
bool WantsToStay(const dtCrowdAgent& ag) {
    if (ag.state != DT_CROWDAGENT_STATE_WALKING || dtVlenSqr(ag.vel) != 0.0f ||
        dtVlenSqr(ag.dvel) != 0.0f || (ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) != 0) {
        return false;
    }
    return ag.targetState == DT_CROWDAGENT_TARGET_NONE ||
           (ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY && dtVlenSqr(ag.targetPos) == 0.0f);
}

// Beyond the agents' two radii, how far another agent may come in one step: its walk, and the
// shoves of the crowd's collision passes with a margin.
constexpr float kShoveReach = 1.0f;

}  // namespace

void NavCrowd::HoldAgentsAtRest() {
    held_.clear();
    movers_.clear();
    if (!holdAtRest_)
        return;
    for (NavAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0)
            continue;
        const dtCrowdAgent* ag = crowd_->getAgent(agent->crowdIndex_);
        const bool stays = agent->restedLastStep_ && ag->npos[0] == agent->restAt_.x &&
                           ag->npos[1] == agent->restAt_.y && ag->npos[2] == agent->restAt_.z &&
                           WantsToStay(*ag);
        if (stays) {
            held_.push_back(agent);
            continue;
        }
        const float travel =
            kStep * (std::max(agent->speed_, ag->params.maxSpeed) + dtVlen(ag->vel));
        movers_.push_back({ag->npos[0], ag->npos[2], ag->params.radius + travel + kShoveReach});
    }
    // Any agent not held may move this step; one at rest within its reach may be shoved, so it
    // is stepped, and may then shove others in turn. Each round sorts the movers it adds along x,
    // so that a held agent looks only at those within the longest reach of it along x.
    std::size_t checked = 0;  // movers every held agent has been checked against
    while (!held_.empty() && checked < movers_.size()) {
        const std::size_t upTo = movers_.size();
        std::sort(movers_.begin() + static_cast<std::ptrdiff_t>(checked), movers_.end(),
                  [](const Mover& a, const Mover& b) { return a.x < b.x; });
        float longest = 0.0f;
        for (std::size_t m = checked; m < upTo; ++m)
            longest = std::max(longest, movers_[m].reach);
        for (std::size_t i = 0; i < held_.size();) {
            const dtCrowdAgent* ag = crowd_->getAgent(held_[i]->crowdIndex_);
            const float x = ag->npos[0];
            const float window = ag->params.radius + longest;
            // Movers woken in this round are appended past upTo: the sorted run stays in place.
            const Mover* first = movers_.data() + checked;
            const Mover* last = movers_.data() + upTo;
            bool reached = false;
            for (const Mover *m =
                     std::lower_bound(first, last, x - window,
                                      [](const Mover&mover, float at) { return mover.x < at; });
                 m != last && m->x <= x + window && !reached; ++m) {
                const float dx = x - m->x;
                const float dz = ag->npos[2] - m->z;
                const float reach = ag->params.radius + m->reach;
                reached = dx * dx + dz * dz < reach * reach;
            }
            if (!reached) {
                ++i;
                continue;
            }
            const float travel = kStep * std::max(held_[i]->speed_, ag->params.maxSpeed);
            movers_.push_back({ag->npos[0], ag->npos[2], ag->params.radius + travel + kShoveReach});
            held_[i] = held_.back();
            held_.pop_back();
        }
        checked = upTo;
    }
    for (NavAgent* agent : held_)
        crowd_->getEditableAgent(agent->crowdIndex_)->state = DT_CROWDAGENT_STATE_INVALID;
    heldCount_ = held_.size();
}

void NavCrowd::ReleaseHeldAgents() {
    for (NavAgent* agent : held_) {
        crowd_->getEditableAgent(agent->crowdIndex_)->state = DT_CROWDAGENT_STATE_WALKING;
    }
    held_.clear();
    for (NavAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0)
            continue;
        const dtCrowdAgent* ag = crowd_->getAgent(agent->crowdIndex_);
        const Vec3 at(ag->npos[0], ag->npos[1], ag->npos[2]);
        agent->restedLastStep_ = at == agent->stepFrom_ && WantsToStay(*ag);
        agent->restAt_ = at;
        agent->pathLengthKnown_ = false;  // the step moved it along its path
    }
}

bool NavCrowd::ready() {
    Refresh();
    return mesh_ != nullptr;
}

void NavCrowd::Add(NavAgent& agent) {
    agent.listIndex_ = static_cast<int>(agents_.size());
    agent.crowdIndex_ = -1;
    agents_.push_back(&agent);
    Refresh();  // may start the crowd, placing every agent
    if (mesh_ && agent.crowdIndex_ < 0)
        Place(agent);
}

void NavCrowd::Remove(NavAgent& agent) {
    // Touches only the crowd's own memory: the mesh may be gone already.
    if (agent.crowdIndex_ >= 0 && crowd_)
        crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    const int i = agent.listIndex_;
    if (i < 0 || i >= static_cast<int>(agents_.size()) || agents_[i] != &agent)
        return;
    agents_[i] = agents_.back();
    agents_[i]->listIndex_ = i;
    agents_.pop_back();
    agent.listIndex_ = -1;
}

void NavCrowd::Refresh() {
    if (surface_ && !Subscribed()) {
        // The surface was destroyed, and its mesh with it.
        surface_ = nullptr;
        probe_.reset();
        Restart();
    }
    NavMeshSurface* active = NavMeshSurface::ActiveIn(world_);
    if (active != surface_) {
        Bind(active);
    } else if (surface_ && surface_->navMesh().detourMesh() != detourMesh_) {
        // Built (or rebuilt) before this crowd heard of it.
        Restart();
    }
}

void NavCrowd::Bind(NavMeshSurface* surface) {
    if (Subscribed())
        surface_->rebuilt.Unsubscribe(rebuiltToken_);
    probe_.reset();
    rebuiltToken_ = 0;
    surface_ = surface;
    if (surface_) {
        probe_ = std::make_shared<int>(0);
        rebuiltToken_ = surface_->rebuilt.Subscribe([this, surface, probe = probe_] {
            if (surface == surface_)
                Restart();
        });
    }
    Restart();
}

void NavCrowd::Restart() {
    // The old crowd is only freed or re-initialised here, which never reads the old mesh.
    for (NavAgent* agent : agents_)
        agent->crowdIndex_ = -1;
    mesh_ = nullptr;
    detourMesh_ = nullptr;
    if (!surface_ || !surface_->navMesh().built())
        return;
    dtNavMesh* detourMesh = surface_->navMesh().detourMesh();
    if (!crowd_)
        crowd_ = dtAllocCrowd();
    while (capacity_ < static_cast<int>(agents_.size()) && capacity_ < kMaxAgents)
        capacity_ = std::min(capacity_ * 2, kMaxAgents);
    if (!crowd_ || !crowd_->init(capacity_, kMaxAgentRadius, detourMesh))
        return;
    Configure(*crowd_);
    mesh_ = &surface_->navMesh();
    detourMesh_ = detourMesh;
    for (NavAgent* agent : agents_)
        Place(*agent);
}

unsigned int NavCrowd::Nearest(const Vec3& p, const Vec3& halfExtents, Vec3& onMesh) const {
    if (!mesh_)
        return 0;
    dtPolyRef ref = 0;
    if (dtStatusFailed(mesh_->detourQuery()->findNearestPoly(
            &p.x, &halfExtents.x, &mesh_->detourFilter(), &ref, &onMesh.x))) {
        return 0;
    }
    // Detour may answer with a point outside the box; that is not near enough.
    const Vec3 offset = glm::abs(onMesh - p);
    if (offset.x > halfExtents.x || offset.y > halfExtents.y || offset.z > halfExtents.z)
        return 0;
    return ref;
}

bool NavCrowd::Place(NavAgent& agent) {
    agent.crowdIndex_ = -1;
    if (!mesh_)
        return false;
    const Vec3 from = agent.transform().position();
    Vec3 at(0.0f);
    unsigned int ref = 0;
    for (const float reach : kPlacementReach) {
        ref = Nearest(from, Vec3(reach, NavMesh::kSearchExtents.y, reach), at);
        if (ref != 0)
            break;
    }
    if (ref == 0)
        return false;

    agent.speedLimit_ = agent.speed_;
    dtCrowdAgentParams params;
    FillAgentParams(agent.radius_, agent.height_, agent.speedLimit_, agent.acceleration_,
                    agent.avoidancePriority_, params);
    params.userData = &agent;
    const int index = crowd_->addAgent(&at.x, &params);
    if (index < 0) {
        if (capacity_ >= kMaxAgents)
            return false;
        // Full: a crowd twice the size takes every agent again, this one too.
        capacity_ = std::min(capacity_ * 2, kMaxAgents);
        Restart();
        return agent.crowdIndex_ >= 0;
    }
    agent.crowdIndex_ = index;
    agent.restedLastStep_ = false;
    agent.pathLengthKnown_ = false;
    agent.followed_ = at;
    agent.stepFrom_ = at;
    agent.velocity_ = Vec3(0.0f);
    agent.transform().SetPosition(at);
    if (agent.hasDestination_)
        agent.RequestDestination();
    return true;
}

}  // namespace platform
