// Names a scene object across frames and waits without holding its address: the index of the
// object's slot in its Scene and the generation of that slot. Scene::Resolve answers the object,
// or nullptr once its destruction is scheduled or the slot holds another object.
// Default-constructed it names none. Components are held the same way by Ref<T>.
#pragma once

#include <cstdint>

namespace platform {

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names an object

    // Names an object, alive or not (only Scene::Resolve can tell).
    explicit operator bool() const { return generation != 0; }
    bool operator==(const ObjectId&) const = default;
};

}  // namespace platform
