// What the 3D pass draws this frame, gathered from the world's object tree on the CPU: instances
// of each primitive mesh (opaque and see-through), blob shadows under walkers and particle
// billboards. Built by the window each frame and handed to SceneRenderer; its lists keep their
// capacity, so a steady frame allocates nothing.
//
// What is drawn, for every object active in the hierarchy:
//   - an enabled MeshRenderer: its primitive with material slot 0, or each part of its model
//     (ModelLibrary) with that part's slot; an empty slot is drawn light grey, an unknown model as
//     a box. A two-tone material draws its second colour on the upper half (local y > 0);
//   - a non-trigger BoxCollider of an object with no MeshRenderer on it or below it: a box of the
//     collider's size, floor grey on layer 0 and obstacle grey on other layers (rooms before they
//     have meshes);
//   - a walker (an object with a NavAgent or a Body, not inside another walker): a dark disc on the
//     ground beneath it;
//   - a ParticleEffect while playing: its burst, `count` particles flying out from the object.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/base/Math.h"

namespace platform {

class GameObject;
class Material;
class ModelLibrary;
class World;

struct MeshInstance {
    Mat4 model{1.0f};
    Vec4 color{1.0f};
    Vec4 color2{1.0f};  // the upper half's colour (the same as color for one-tone materials)
    // A world-space pattern: x its MaterialPattern (0 for none), y one over its size, z its line
    // share; color2 is then the pattern's colour.
    Vec4 pattern{0.0f};
};

struct ParticleInstance {
    Vec3 center{0.0f};
    float size = 0.1f;
    Vec4 color{1.0f};
};

class SceneDrawList {
  public:
    // The primitives in MeshKind order, then the shadow disc, then the round primitives in less
    // detail.
    static constexpr int kPrimitiveCount = 5;
    static constexpr int kDisc = 5;
    static constexpr int kCoarseCylinder = 6;
    static constexpr int kCoarseSphere = 7;
    static constexpr int kCoarseCapsule = 8;
    static constexpr int kMeshCount = 9;
    // A round primitive narrower than this across the floor (metres; a character's head and
    // limbs, a carried part) is drawn in less detail: a few dozen pixels wide, it shows no facets,
    // and a room full of characters is mostly their triangles, which a software rasteriser sets
    // up one by one.
    static constexpr float kCoarseBelow = 0.6f;
    // The mesh to draw `mesh` (a primitive's index) with at `model`'s size.
    static int MeshAtSize(int mesh, const Mat4& model);
    // The radius of the sphere around mesh `mesh` (an index as above) at scale 1, about its
    // origin.
    static float BoundingRadius(int mesh);

    static constexpr Vec4 kDefaultColor{0.8f, 0.8f, 0.8f, 1.0f};
    static constexpr Vec4 kFloorColor{0.78f, 0.76f, 0.72f, 1.0f};
    static constexpr Vec4 kObstacleColor{0.47f, 0.5f, 0.56f, 1.0f};
    static constexpr Vec4 kShadowColor{0.0f, 0.0f, 0.0f, 0.35f};
    // Ground casts for walkers without a navigation agent, at most this many a frame.
    static constexpr int kMaxShadowCasts = 32;

    void Collect(World& world, const ModelLibrary& models);
    void Clear();

    const std::vector<MeshInstance>& opaque(int mesh) const { return opaque_[mesh]; }
    const std::vector<MeshInstance>& transparent(int mesh) const { return transparent_[mesh]; }
    const std::vector<MeshInstance>& shadows() const { return shadows_; }
    const std::vector<ParticleInstance>& particles() const { return particles_; }
    std::size_t instanceCount() const;

  private:
    // Walks one object and its subtree; true if a MeshRenderer is on it or below it.
    bool Walk(GameObject& object, const Mat4& parentToWorld, bool insideWalker);
    void AddMesh(int mesh, const Mat4& model, Vec4 color, Vec4 color2, Vec4 pattern = Vec4(0.0f));
    // A mesh in a material's look (the plain default look for none).
    void AddMesh(int mesh, const Mat4& model, const Material* material);
    void AddShadow(GameObject& object, const Mat4& toWorld, float radius, bool onMesh);

    World* world_ = nullptr;
    const ModelLibrary* models_ = nullptr;
    int castsLeft_ = 0;
    double now_ = 0.0;
    std::array<std::vector<MeshInstance>, kMeshCount> opaque_;
    std::array<std::vector<MeshInstance>, kMeshCount> transparent_;
    std::vector<MeshInstance> shadows_;
    std::vector<ParticleInstance> particles_;
};

}  // namespace platform
