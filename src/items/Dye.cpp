/*
 * Holds a component's colour, stored before listeners hear of it, and passes a destroy request on
 * as an event.
 */
#include "items/Dye.h"

#include "platform/scene/ComponentRegistry.h"

namespace gf {

void Dye::ChangeColor(ColorType color) {
    _color = color;
    if (ChangeColorEvent.HasHandlers())
        ChangeColorEvent.Raise(_color);
}

void Dye::Destroy() {
    if (DestroyEvent.HasHandlers())
        DestroyEvent.Raise(*this);
}

GF_REGISTER_COMPONENT(Dye);

}  // namespace gf
