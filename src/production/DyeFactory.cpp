#include "production/DyeFactory.h"

#include <memory>

#include "items/Dye.h"
#include "platform/app/World.h"
#include "platform/base/Event.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace gf {

void DyeFactory::Awake() {
    // The newest factory wins: the older one goes at the end of the frame, with its items.
    ClaimInstance();
}

void DyeFactory::OnDestroy() {
    ReleaseInstance();
}

Dye* DyeFactory::Create(ColorType color, const platform::Vec3& position,
                        const platform::Quat& rotation) {
    platform::GameObject* object =
        world().Instantiate(*_dyePrefab, position, rotation, &gameObject());
    Dye* dye = object->GetComponent<Dye>();
    dye->ChangeColor(color);
    // The handler keeps its own token to let go of the item and holds nothing of the factory, so
    // an item that outlives its factory can still ask to be destroyed.
    auto token = std::make_shared<platform::EventToken>(0);
    *token = dye->DestroyEvent.Subscribe([token](Dye& item) {
        item.DestroyEvent.Unsubscribe(*token);
        item.world().Destroy(&item.gameObject());
    });
    return dye;
}

GF_REGISTER_COMPONENT(DyeFactory);

}  // namespace gf
