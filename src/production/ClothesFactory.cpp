#include "production/ClothesFactory.h"

#include <memory>

#include "items/Clothes.h"
#include "platform/app/World.h"
#include "platform/base/Event.h"
#include "platform/render/Material.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace gf {

void ClothesFactory::Awake() {
    // The newest factory wins: the older one goes, with every device still under it.
    ClaimInstance();
}

void ClothesFactory::OnDestroy() {
    ReleaseInstance();
}

Clothes* ClothesFactory::Create(ClothesType type, ColorList colors, const platform::Vec3& position,
                                const platform::Quat& rotation) {
    platform::GameObject* object =
        world().Instantiate(*_clothesPrefab, position, rotation, &gameObject());
    Clothes* clothes = object->GetComponent<Clothes>();
    clothes->ChangeType(type);
    clothes->ChangeColors(std::move(colors));
    // The handler needs its own token to let go of the device; it holds nothing of the factory,
    // so a device that outlives its factory can still ask to be destroyed.
    auto token = std::make_shared<platform::EventToken>(0);
    *token = clothes->DestroyEvent.Subscribe([token](Clothes& item) {
        item.DestroyEvent.Unsubscribe(*token);
        item.world().Destroy(&item.gameObject());
    });
    return clothes;
}

std::size_t ClothesFactory::MaterialIndex(ColorType color1, ColorType color2) {
    const auto n = [](ColorType c) -> std::size_t {
        const int v = static_cast<int>(c);
        return v >= 1 && v <= 4 ? static_cast<std::size_t>(v) : 0;
    };
    return 5 * n(color1) + n(color2);
}

const platform::Material* ClothesFactory::GetMaterial(ColorType color1, ColorType color2) const {
    const std::size_t index = MaterialIndex(color1, color2);
    return index < _materials.size() ? _materials[index] : nullptr;
}

GF_REGISTER_COMPONENT(ClothesFactory);

}  // namespace gf
