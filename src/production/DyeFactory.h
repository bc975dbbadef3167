// Makes every component item of the game from one template, parents the items to itself and
// destroys each one when it asks to be destroyed (Dye::Destroy). One factory per run: a newer
// factory replaces the older one, which goes together with every item still under it. Component
// machines create through Instance().
#pragma once

#include "items/ColorType.h"
#include "platform/base/Math.h"
#include "platform/scene/NewestWinsSingleton.h"

namespace platform {
class Template;
}  // namespace platform

namespace gf {

class Dye;

class DyeFactory : public platform::NewestWinsSingleton<DyeFactory> {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_dyePrefab", &DyeFactory::_dyePrefab, platform::Required());
    }

    void Awake() override;
    void OnDestroy() override;

    // A new component of the colour at a world position and rotation, under the factory.
    Dye* Create(ColorType color, const platform::Vec3& position, const platform::Quat& rotation);

  private:
    const platform::Template* _dyePrefab = nullptr;
};

}  // namespace gf
