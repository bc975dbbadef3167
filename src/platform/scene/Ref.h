// A typed handle on a component (or on an interface a component implements), to keep across a
// frame or a wait instead of a pointer: it resolves to the component while it lives, and to nullptr
// once the component or its object is scheduled for destruction, or the component is removed.
// Made like RoutineHandle: a slot index and generation given by the Scene, resolved in O(1)
// (Scene::Resolve or Get) without allocating. Default-constructed it names none.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

namespace platform {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // The component `target` is, as it is now: a component already scheduled for destruction
    // gives a handle that never resolves.
    Ref(T* target) {
        if (target == nullptr)
            return;
        const Component* component = ComponentOf(target);
        target_ = target;
        index_ = component->slot_;
        generation_ = component->slotGeneration_;
    }
    Ref(T& target) : Ref(&target) {}
    // A handle on a derived class names the same component.
    template <class U>
    requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>) Ref(const Ref<U>& other)
        : target_(other.target_), index_(other.index_), generation_(other.generation_) {}

    // The component while it lives, else nullptr.
    T* Get(const Scene& scene) const {
        return scene.IsComponentLive(index_, generation_) ? target_ : nullptr;
    }

    // Names a component, alive or not (only Get can tell).
    explicit operator bool() const { return generation_ != 0; }
    bool operator==(const Ref& other) const {
        return index_ == other.index_ && generation_ == other.generation_;
    }
    void Reset() { *this = Ref(); }

  private:
    template <class>
    friend class Ref;

    static const Component* ComponentOf(T* target) {
        if constexpr (std::is_base_of_v<Component, std::remove_cv_t<T>>) {
            return target;
        } else {
            // An interface: the component that implements it.
            static_assert(std::is_polymorphic_v<T>, "a Ref names a component or an interface");
            const auto* component = dynamic_cast<const Component*>(target);
            assert(component && "a Ref names an interface only as implemented by a component");
            return component;
        }
    }

    T* target_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0 never names a component
};

}  // namespace platform
