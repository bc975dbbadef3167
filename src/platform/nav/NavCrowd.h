// The navigation agents of one world, moved together by a DetourCrowd over the mesh of the world's
// active NavMeshSurface. The World owns it and calls Update once a frame, after the routines and
// before LateUpdate: the crowd steps with the frame's scaled time, then every agent's transform is
// set from its crowd agent. NavAgents join in OnEnable and leave in OnDisable.
//
// The crowd follows the surface: when another surface becomes the active one, or the active one
// raises `rebuilt`, the crowd starts again on the new mesh and every agent is put back at the
// nearest walkable point with its destination asked for again. Agents that join before any mesh
// exists wait off the mesh until one is built.
#pragma once

#include <memory>
#include <vector>

#include "platform/base/Event.h"
#include "platform/base/Math.h"

class dtCrowd;
struct dtCrowdAgentParams;

namespace platform {

class NavAgent;
class NavMesh;
class NavMeshSurface;
class World;

class NavCrowd {
  public:
    static constexpr int kMaxAgents = 1024;
    // The crowd starts this large and doubles when an agent finds it full: Detour walks every slot
    // of its capacity each update, used or not.
    static constexpr int kFirstCapacity = 32;
    // Sizes the crowd's neighbour grid and its placement box; larger agents still work.
    static constexpr float kMaxAgentRadius = 1.0f;
    // The crowd's own fixed step: it steers 30 times a second, which is plenty for walkers, and
    // agents are shown between its last two steps. A long frame is played as several steps
    // (large steps would scatter agents).
    static constexpr float kStep = 1.0f / 30.0f;
    // Avoidance settings, from the most important agents (priority 0) to the least (99).
    static constexpr int kPriorityBands = 4;
    // An agent on its way for kStallSeconds that comes along its path slower than kStallSpeed
    // (smoothed over kStallSeconds) is stalled (NavAgent::isStalled) until it comes faster than
    // kUnstallSpeed; kStallSteps is kStallSeconds in the crowd's steps.
    static constexpr float kStallSeconds = 0.5f;
    static constexpr float kStallSpeed = 0.1f;
    static constexpr float kUnstallSpeed = 0.3f;
    static constexpr int kStallSteps = static_cast<int>(kStallSeconds / kStep + 0.5f);

    explicit NavCrowd(World& world);
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;
    ~NavCrowd();

    // Steps the agents by `deltaTime` seconds of game time and moves their transforms.
    void Update(float deltaTime);

    // The crowd runs on a built mesh.
    bool ready();
    std::size_t agentCount() const { return agents_.size(); }
    // Agents at rest that the last step passed by (HoldAgentsAtRest); holding them can be
    // switched off to compare.
    std::size_t heldCount() const { return heldCount_; }
    void SetHoldAtRest(bool hold) { holdAtRest_ = hold; }

    // Engine-internal: the crowd settings and agent parameters this class uses, also applied by
    // the benchmark's bare crowd so both walk alike.
    static void Configure(dtCrowd& crowd);
    static int PriorityBand(int avoidancePriority);
    static void FillAgentParams(float radius, float height, float speed, float acceleration,
                                int avoidancePriority, dtCrowdAgentParams& out);

  private:
    friend class NavAgent;

    // Before each step: parks agents at rest at their destination (and sends those pushed off
    // back), counts how long agents on their way have made no headway, and lets only agents on
    // their way sample avoidance velocities.
    void ParkAndSteerWalkers();
    // Around each step: an agent at rest that the last step left where it stood, and that no
    // agent which may move is near enough to touch this step, would be left there again; Detour
    // is told to pass it by for the step (it stays in the crowd for the others to steer round).
    // The game plays exactly as if it had been stepped.
    void HoldAgentsAtRest();
    void ReleaseHeldAgents();

    // Called by NavAgent.
    void Add(NavAgent& agent);
    void Remove(NavAgent& agent);
    // Follows the active surface: binds to it and restarts the crowd when it or its mesh changed.
    // Every agent call goes through here first, so the crowd never touches a freed mesh.
    void Refresh();
    // The polygon nearest `p` within the box, with the point on it; 0 if none.
    unsigned int Nearest(const Vec3& p, const Vec3& halfExtents, Vec3& onMesh) const;
    // Puts an agent that is not in the crowd at the walkable point nearest its transform.
    bool Place(NavAgent& agent);
    dtCrowd* detour() const { return crowd_; }
    NavMesh* mesh() const { return mesh_; }

    void Bind(NavMeshSurface* surface);
    void Restart();
    bool Subscribed() const { return probe_ && probe_.use_count() > 1; }

    World& world_;
    std::vector<NavAgent*> agents_;
    std::vector<NavAgent*> held_;  // passed by in the step under way
    struct Mover {
        float x, z;
        float reach;  // its radius, and how far it may come this step
    };
    std::vector<Mover> movers_;
    std::size_t heldCount_ = 0;
    bool holdAtRest_ = true;
    dtCrowd* crowd_ = nullptr;
    int capacity_ = kFirstCapacity;
    float accumulator_ = kStep;  // game time not yet stepped: the first frame steps at once
    NavMeshSurface* surface_ = nullptr;
    NavMesh* mesh_ = nullptr;           // the surface's mesh while the crowd runs on it
    const void* detourMesh_ = nullptr;  // the Detour mesh the crowd was started on
    EventToken rebuiltToken_ = 0;
    // Shared with the `rebuilt` handler: when the surface is freed, its event and the handler's
    // copy go with it, so a use count of one means there is nothing left to unsubscribe from.
    std::shared_ptr<int> probe_;
};

}  // namespace platform
