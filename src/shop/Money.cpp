#include "shop/Money.h"

#include "platform/scene/ComponentRegistry.h"

namespace gf {

void Money::Destroy() {
    if (DestroyEvent.HasHandlers())
        DestroyEvent.Raise(*this);
}

GF_REGISTER_COMPONENT(Money);

}  // namespace gf
