// Makes every device item of the game run from one template, parents the items to itself and
// destroys each one when it asks to be destroyed (Clothes::Destroy). Also holds the 25 colour
// materials of the devices, looked up by colour pair. One factory per run: a newer factory
// replaces the older one, which goes with every item still under it. Device machines create,
// shelves and their previews ask for materials.
#pragma once

#include <cstddef>
#include <vector>

#include "items/ClothesType.h"
#include "items/ColorType.h"
#include "platform/base/Math.h"
#include "platform/scene/NewestWinsSingleton.h"

namespace platform {
class Material;
class Template;
}  // namespace platform

namespace gf {

class Clothes;

class ClothesFactory : public platform::NewestWinsSingleton<ClothesFactory> {
  public:
    // One entry per colour pair: 5 × n(first) + n(second).
    static constexpr std::size_t MaterialCount = 25;

    template <class F>
    static void Fields(F& f) {
        f("_clothesPrefab", &ClothesFactory::_clothesPrefab, platform::Required());
        f("_materials", &ClothesFactory::_materials);
    }

    void Awake() override;
    void OnDestroy() override;

    // A new device of the kind and colours at a world position and rotation, under the factory.
    Clothes* Create(ClothesType type, ColorList colors, const platform::Vec3& position,
                    const platform::Quat& rotation);

    // The material of a colour pair; null if the table is shorter than MaterialCount.
    const platform::Material* GetMaterial(ColorType color1, ColorType color2) const;
    // The table entry of a colour pair; a colour outside RED … ORANGE counts as NONE.
    static std::size_t MaterialIndex(ColorType color1, ColorType color2);

  private:
    const platform::Template* _clothesPrefab = nullptr;
    std::vector<const platform::Material*> _materials;
};

}  // namespace gf
