/*
 * Gathers colliders into builder shapes and keeps a list of enabled surfaces shared by all worlds.
 * BuildNavMesh clears the builder, lets Collect walk the object tree to fill it, then builds into
 * mesh_ through the world's cache and raises `rebuilt` on success. OnEnable and OnDisable maintain
 * the list, and ActiveIn searches it from the back.
 */
#include "platform/nav/NavMeshSurface.h"

#include <algorithm>
#include <cstdint>

#include "platform/app/World.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

// Enabled surfaces of every world, in the order they were enabled.
std::vector<NavMeshSurface*>& EnabledSurfaces() {
    static std::vector<NavMeshSurface*> surfaces;
    return surfaces;
}

}  // namespace

// Erasing a surface that is not listed does nothing, so this is harmless after OnDisable and
// leaves no dangling pointer without it.
NavMeshSurface::~NavMeshSurface() {
    std::erase(EnabledSurfaces(), this);
}

void NavMeshSurface::Awake() {
    if (buildOnAwake)
        BuildNavMesh();
}

void NavMeshSurface::OnEnable() {
    auto& surfaces = EnabledSurfaces();
    // Erasing first keeps a surface from being listed twice and moves it to the end, where
    // ActiveIn looks first.
    std::erase(surfaces, this);
    surfaces.push_back(this);
}

void NavMeshSurface::OnDisable() {
    std::erase(EnabledSurfaces(), this);
}

NavMeshSurface* NavMeshSurface::ActiveIn(const World& world) {
    const auto& surfaces = EnabledSurfaces();
    for (auto it = surfaces.rbegin(); it != surfaces.rend(); ++it) {
        if (&(*it)->world() == &world)
            return *it;
    }
    return nullptr;
}

NavMeshSettings NavMeshSurface::settings() const {
    NavMeshSettings s;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentMaxClimb = agentMaxClimb;
    s.agentMaxSlope = agentMaxSlope;
    return s;
}

Status NavMeshSurface::BuildNavMesh() {
    builder_.Clear();
    Collect(gameObject());
    NavMeshCache& cache = world().navMeshCache();
    // The count only grows, so a difference after Build means this very build baked a mesh that
    // was not shipped.
    const int unshipped = cache.unshippedBakes();
    lastBuild_ = builder_.Build(settings(), mesh_, &cache);
    if (cache.unshippedBakes() != unshipped) {
        world().log().Line("NavMeshSurface: " + gameObject().Path() + ": baked at run time, " +
                           cache.shippedFolder() +
                           " holds no mesh for it (tools/bake-navmesh bakes them)");
    }
    if (lastBuild_)
        rebuilt.Raise();
    return lastBuild_;
}

// An inactive or destroyed object ends the walk for its whole subtree.
void NavMeshSurface::Collect(GameObject& object) {
    if (!object.activeInHierarchy() || object.destroyed())
        return;
    colliders_.clear();
    object.GetComponents(colliders_);
    const auto floors = static_cast<std::uint32_t>(floorLayers);
    const auto obstacles = static_cast<std::uint32_t>(obstacleLayers);
    for (const Collider* collider : colliders_) {
        // Enabled and active rather than isActiveAndEnabled: on Awake after a level build, the
        // colliders of the room may not have been told OnEnable yet.
        if (collider->isTrigger || !collider->enabled() || collider->destroyed())
            continue;
        const std::uint32_t bit = collider->layerBit();
        // Floor wins over obstacle: with masks 1 and 3, a collider with bit 1 makes floor, one
        // with bit 2 blocks, and one with bit 4 is skipped.
        const bool floor = (bit & floors) != 0;
        if (!floor && (bit & obstacles) == 0)
            continue;

        const Transform& t = collider->transform();
        const Vec3 scale = t.lossyScale();
        const Quat rotation = t.rotation();
        // The local centre is scaled, then rotated, then moved, in the order the transform
        // applies.
        const Vec3 center = t.position() + rotation * (collider->center * scale);
        if (const auto* box = dynamic_cast<const BoxCollider*>(collider)) {
            // A mirrored scale must not give a negative half size: size 2 at scale -3 gives 3.
            const Vec3 half = glm::abs(box->size * scale) * 0.5f;
            if (floor) {
                builder_.AddFloorBox(center, rotation, half);
            } else {
                builder_.AddObstacleBox(center, rotation, half);
            }
        } else if (!floor) {
            // Spheres only block; their round tops make no floor.
            const ColliderGeometry sphere = collider->WorldGeometry();
            builder_.AddObstacleSphere(sphere.center, sphere.radius);
        }
    }
    // Children come after the loop because each call clears and refills the shared colliders_.
    for (std::size_t i = 0; i < object.childCount(); ++i)
        Collect(object.child(i));
}

GF_REGISTER_COMPONENT(NavMeshSurface);

}  // namespace platform
