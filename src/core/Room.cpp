/*
 * Finds an object's room by climbing from the object itself towards the root, so the nearest
 * enclosing room wins.
 */
#include "core/Room.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace gf {

const Room* Room::Of(const platform::GameObject& object) {
    for (const platform::GameObject* at = &object; at != nullptr; at = at->parent()) {
        if (const Room* room = at->GetComponent<Room>())
            return room;
    }
    return nullptr;
}

GF_REGISTER_COMPONENT(Room);

}  // namespace gf
