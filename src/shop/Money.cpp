/*
 * Lets a note announce its end through DestroyEvent, which MoneyFactory::Create answers by
 * destroying the object, and switches its child models on and off.
 */
#include "shop/Money.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace gf {

void Money::Destroy() {
    if (DestroyEvent.HasHandlers())
        DestroyEvent.Raise(*this);
}

void Money::SetModelShown(bool shown) {
    // The desk's pile hides every waiting item at each stack change, so repeated calls are common
    // and end here.
    if (shown == _modelShown)
        return;
    _modelShown = shown;
    platform::GameObject& note = gameObject();
    for (std::size_t i = 0; i < note.childCount(); ++i)
        note.child(i).SetActive(shown);
}

GF_REGISTER_COMPONENT(Money);

}  // namespace gf
