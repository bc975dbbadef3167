/*
 * Flattens the world's object tree into lists of instances, split by mesh and by whether they are
 * see-through. Collect empties the lists and sets the world, models, time and ray budget that the
 * walk shares, then Walk goes down from each root, multiplying local matrices on the way. An
 * object's children are walked before its own mesh is added, since a bare collider is shown as a
 * box only when no renderer was found below it.
 */
#include "platform/render/SceneDrawList.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <typeinfo>

#include "platform/app/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

constexpr float kDefaultWalkerRadius = 0.45f;
constexpr float kShadowLift = 0.02f;  // above the ground, against depth fighting
constexpr float kGravity = 4.0f;      // particles fall gently

// Applied from the right: scale, then rotation, then translation, so an object's own scale and
// rotation leave its offset from the parent alone.
Mat4 LocalMatrix(const Transform& t) {
    return glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(Mat4(1.0f), t.localScale());
}

// A well-mixed 32-bit hash (for repeatable particle directions).
std::uint32_t Hash(std::uint32_t x) {
    // Each step can be undone, so different inputs get different hashes; 0 stays 0.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

float Unit(std::uint32_t h) {
    // The low 24 bits over the largest 24-bit number: from 0 to 1, both ends included.
    return static_cast<float>(h & 0xffffffU) / 16777215.0f;
}

}  // namespace

void SceneDrawList::Clear() {
    for (auto& list : opaque_)
        list.clear();
    for (auto& list : transparent_)
        list.clear();
    shadows_.clear();
    particles_.clear();
}

std::size_t SceneDrawList::instanceCount() const {
    std::size_t n = shadows_.size();
    for (int i = 0; i < kMeshCount; ++i)
        n += opaque_[i].size() + transparent_[i].size();
    return n;
}

void SceneDrawList::Collect(World& world, const ModelLibrary& models) {
    Clear();
    world_ = &world;
    models_ = &models;
    castsLeft_ = kMaxShadowCasts;
    now_ = world.time().time();
    const Mat4 identity(1.0f);
    for (std::size_t i = 0; i < world.rootCount(); ++i)
        Walk(world.root(i), identity, false);
}

void SceneDrawList::AddMesh(int mesh, const Mat4& model, Vec4 color, Vec4 color2, Vec4 pattern) {
    // One see-through half moves the whole instance to the transparent list, which the renderer
    // blends without writing depth.
    auto& list = color.w < 0.999f || color2.w < 0.999f ? transparent_[mesh] : opaque_[mesh];
    list.push_back(MeshInstance{model, color, color2, pattern});
}

int SceneDrawList::MeshAtSize(int mesh, const Mat4& model) {
    int coarse = -1;
    switch (static_cast<MeshKind>(mesh)) {
        case MeshKind::Cylinder:
            coarse = kCoarseCylinder;
            break;
        case MeshKind::Sphere:
            coarse = kCoarseSphere;
            break;
        case MeshKind::Capsule:
            coarse = kCoarseCapsule;
            break;
        default:
            return mesh;
    }
    // The unit primitive's width along its own x and z, in the world.
    const float across = std::max(glm::length(Vec3(model[0])), glm::length(Vec3(model[2])));
    // The wider side decides and the height is left out: a capsule scaled (0.4, 2, 0.5) measures
    // 0.5 and is drawn coarse, one scaled (0.4, 1, 0.7) keeps its full detail.
    return across < kCoarseBelow ? coarse : mesh;
}

float SceneDrawList::BoundingRadius(int mesh) {
    // The unit box's corner; the cylinder's rim at its ends (radius 0.5, 2 high); the capsule's
    // tips (1 from the middle); the plane's corner (10 by 10); the sphere and the disc.
    constexpr std::array<float, kMeshCount> kRadius = {0.8661f, 1.1181f, 0.5f, 1.0f, 7.0711f,
                                                       0.5f,    1.1181f, 0.5f, 1.0f};
    // The figures are rounded up so that the sphere encloses the mesh: the box's 0.86603 is listed
    // as 0.8661. The index is not range-checked.
    return kRadius[static_cast<std::size_t>(mesh)];
}

void SceneDrawList::AddMesh(int mesh, const Mat4& model, const Material* m) {
    mesh = MeshAtSize(mesh, model);
    if (m == nullptr) {
        AddMesh(mesh, model, kDefaultColor, kDefaultColor);
    } else if (m->pattern != MaterialPattern::None) {
        // The floor keeps the reciprocal finite: a size of 2 gives 0.5, a size of 0 gives 20.
        const Vec4 pattern(static_cast<float>(m->pattern), 1.0f / std::max(m->patternSize, 0.05f),
                           m->patternLine, 0.0f);
        // The pattern's colour takes the main colour's alpha, so the material's main alpha alone
        // picks the opaque or the transparent list.
        AddMesh(mesh, model, m->color, Vec4(Vec3(m->patternColor), m->color.w), pattern);
    } else {
        AddMesh(mesh, model, m->color, m->hasSecondColor ? m->secondColor : m->color);
    }
}

// An inactive object ends the walk of its whole subtree and reports no renderer, as does a
// disabled renderer with none below it. insideWalker is handed down so that a body or agent
// carried within a walker gets no shadow of its own.
bool SceneDrawList::Walk(GameObject& object, const Mat4& parentToWorld, bool insideWalker) {
    if (!object.activeInHierarchy())
        return false;
    const Mat4 toWorld = parentToWorld * LocalMatrix(object.transform());

    const MeshRenderer* renderer = nullptr;
    const BoxCollider* box = nullptr;
    const NavAgent* agent = nullptr;
    bool body = false;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component& c = object.component(i);
        // The exact type is compared, so a class derived from one of these is not matched.
        const std::type_info& type = typeid(c);
        if (type == typeid(MeshRenderer)) {
            if (c.enabled() && renderer == nullptr)
                renderer = static_cast<MeshRenderer*>(&c);
        } else if (type == typeid(BoxCollider)) {
            auto* b = static_cast<BoxCollider*>(&c);
            if (c.enabled() && !b->isTrigger && box == nullptr)
                box = b;
        } else if (type == typeid(NavAgent)) {
            if (c.enabled())
                agent = static_cast<NavAgent*>(&c);
        } else if (type == typeid(Body)) {
            body = true;
        } else if (type == typeid(ParticleEffect)) {
            const auto& effect = static_cast<const ParticleEffect&>(c);
            if (!c.enabled() || !effect.isPlaying())
                continue;
            const float age = static_cast<float>(now_ - effect.lastPlayTime());
            const float life = age / std::max(effect.lifetime, 1e-3f);
            const Vec3 origin(toWorld[3]);
            // Nothing is stored per particle: the seed gives the same directions again each frame,
            // as long as the bursts gathered before this one keep their particle count, and
            // another play count gives other directions.
            const std::uint32_t seed = Hash(static_cast<std::uint32_t>(effect.playCount()) * 977u +
                                            static_cast<std::uint32_t>(particles_.size()));
            for (int p = 0; p < effect.count; ++p) {
                const std::uint32_t h = Hash(seed + static_cast<std::uint32_t>(p) * 0x9e3779b9u);
                const float yaw = Unit(h) * 6.2831853f;
                const float up = 0.25f + 0.75f * Unit(Hash(h));
                // Makes the direction a unit vector: up 0.6 leaves 0.8 for the sideways part.
                const float side = std::sqrt(1.0f - up * up);
                const float speed = effect.speed * (0.6f + 0.4f * Unit(Hash(h ^ 0x5bd1e995u)));
                const Vec3 dir(std::cos(yaw) * side, up, std::sin(yaw) * side);
                Vec3 at = origin + dir * speed * age;
                // The fall since the burst began: half a second takes off 0.5.
                at.y -= 0.5f * kGravity * age * age;
                Vec4 color = effect.color;
                // Halfway through its life a particle has half its alpha and, below, three
                // quarters of its size.
                color.w *= 1.0f - life;
                particles_.push_back(
                    ParticleInstance{at, effect.size * (1.0f - 0.5f * life), color});
            }
        }
    }

    const bool walker = !insideWalker && (agent != nullptr || body);
    if (walker)
        AddShadow(object, toWorld, agent ? agent->radius() : kDefaultWalkerRadius, agent);

    bool hasRenderer = renderer != nullptr;
    bool hiddenPart = false;
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        hiddenPart = hiddenPart || !object.child(i).activeSelf();
        // Walk stands left of the || on purpose: the other way round, the first child with a
        // renderer would keep its later siblings from being walked and drawn.
        hasRenderer = Walk(object.child(i), toWorld, insideWalker || walker) || hasRenderer;
    }

    if (renderer != nullptr) {
        if (renderer->mesh != MeshKind::Model) {
            AddMesh(static_cast<int>(renderer->mesh), toWorld, renderer->material(0));
        } else if (const Model* model = models_->Find(renderer->model)) {
            for (const ModelPart& part : model->parts) {
                AddMesh(static_cast<int>(part.mesh), toWorld * part.local,
                        renderer->material(static_cast<std::size_t>(part.slot)));
            }
        } else {
            // An unknown model's box takes the material's main colour only, without its pattern or
            // second colour.
            const Material* m = renderer->material(0);
            AddMesh(static_cast<int>(MeshKind::Box), toWorld, m ? m->color : kDefaultColor,
                    m ? m->color : kDefaultColor);
        }
    } else if (box != nullptr && !hasRenderer && !hiddenPart) {
        // A bare collider (a floor, a wall, a walker without a look) shows as its box; an object
        // with hidden parts of its own (a machine not built yet) shows only what is shown.
        const Mat4 model =
            toWorld * glm::translate(Mat4(1.0f), box->center) * glm::scale(Mat4(1.0f), box->size);
        const Vec4 color = box->layer == 0 ? kFloorColor : kObstacleColor;
        AddMesh(static_cast<int>(MeshKind::Box), model, color, color);
    }
    return hasRenderer;
}

void SceneDrawList::AddShadow(GameObject& object, const Mat4& toWorld, float radius, bool onMesh) {
    Vec3 ground(toWorld[3]);
    if (!onMesh && castsLeft_ > 0) {
        // Bodies may be in the air (thrown, carried): find the floor under them.
        --castsLeft_;
        const Body* own = world_->physics().FindBody(object);
        if (auto hit = world_->physics().Raycast(ground + Vec3(0.0f, 0.05f, 0.0f),
                                                 Vec3(0.0f, -1.0f, 0.0f), 50.0f, ~0u, false)) {
            // A hit on the walker's own collider says nothing of the floor. The shadow then stays
            // at the object's origin, as it does when the ray meets nothing or the frame's casts
            // are used up.
            if (hit->collider->attachedBody() != own)
                ground.y = hit->point.y;
        }
    }
    // The disc has radius 0.5, so the shadow reaches one and a half times the walker's radius:
    // 0.45 gives a disc 1.35 across.
    const float d = radius * 3.0f;
    const Mat4 model = glm::scale(
        glm::translate(Mat4(1.0f), ground + Vec3(0.0f, kShadowLift, 0.0f)), Vec3(d, 1.0f, d));
    shadows_.push_back(MeshInstance{model, kShadowColor, kShadowColor});
}

}  // namespace platform
