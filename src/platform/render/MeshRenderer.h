// Draws its object as a primitive mesh (box, cylinder, sphere, capsule, plane) or as a named model,
// with one material per slot. Plain data for the window, which draws every active and enabled
// renderer; game code swaps the materials of slots (a device's colours, a preview's look).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
// Complete here, so that every component with material fields can register them.
#include "platform/render/Material.h"

namespace platform {

enum class MeshKind { Box, Cylinder, Sphere, Capsule, Plane, Model };

template <class E>
struct EnumNames;
template <>
struct EnumNames<MeshKind> {
    static constexpr std::array names = {"Box", "Cylinder", "Sphere", "Capsule", "Plane", "Model"};
};

class MeshRenderer final : public Component {
  public:
    MeshKind mesh = MeshKind::Box;
    // The model drawn when mesh is Model (a name the window knows).
    std::string model;

    template <class F>
    static void Fields(F& f) {
        f("mesh", &MeshRenderer::mesh);
        f("model", &MeshRenderer::model);
        f("materials", &MeshRenderer::materials_);
    }

    // One entry per material slot; an entry may be null (drawn in a plain default look).
    const std::vector<const Material*>& materials() const { return materials_; }
    std::size_t materialCount() const { return materials_.size(); }
    // The material of a slot, or nullptr for a slot outside the list.
    const Material* material(std::size_t slot) const;
    // Puts a material into an existing slot; a slot outside the list is ignored.
    void SetMaterial(std::size_t slot, const Material* material);
    // Replaces the whole list (and with it the number of slots).
    void SetMaterials(const std::vector<const Material*>& materials);

  private:
    std::vector<const Material*> materials_;
};

}  // namespace platform
