// The game-wide event bus. Any object subscribes one of its methods to one event type; the game
// controller and the game variables broadcast the shared events of GameEventsHandler through it.
// Dispatch is on the exact run-time type of the event, in subscription order.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <typeindex>
#include <typeinfo>

#include "core/GameEvents.h"

namespace gf {

class EventManager {
  public:
    EventManager() = delete;

    // Subscribes `owner->*method` to events whose run-time type is exactly T (not its subclasses).
    // A handler is the pair (owner, method): subscribing the same pair again does nothing.
    template <std::derived_from<GameEvent> T, class Owner, class Base>
    requires std::derived_from<Owner, Base>
    static void AddListener(Owner* owner, void (Base::*method)(T&)) {
        Add(typeid(T), MakeKey(owner, method), &Invoke<T, Base>);
    }

    // Unsubscribes the pair (owner, method) from T; a pair that is not subscribed is ignored.
    template <std::derived_from<GameEvent> T, class Owner, class Base>
    requires std::derived_from<Owner, Base>
    static void RemoveListener(Owner* owner, void (Base::*method)(T&)) {
        Remove(typeid(T), MakeKey(owner, method));
    }

    // Calls the handlers of the exact run-time type of `evt` that were subscribed when the call
    // began, first subscribed first. Handlers added meanwhile are first called by the next
    // broadcast; handlers removed meanwhile are still called if they had not been reached. A
    // handler may broadcast again: that broadcast runs to completion before this one goes on. An
    // exception from a handler leaves the broadcast, skipping the handlers after it.
    static void Broadcast(GameEvent& evt);

    // Removes every subscription of every type.
    static void Clear();

    static bool HasListeners(std::type_index type) { return ListenerCount(type) > 0; }
    static std::size_t ListenerCount(std::type_index type);
    template <std::derived_from<GameEvent> T>
    static std::size_t ListenerCount() {
        return ListenerCount(typeid(T));
    }

    // True while a broadcast is running (inside a handler).
    static bool IsBroadcasting();

  private:
    // A member-function pointer kept as raw bytes, so that handlers of every class share one table.
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;

    struct HandlerKey {
        void* owner;                 // the owner, seen as the class that declares the method
        std::type_index methodType;  // the member-pointer type: names that class and the event
        MethodBytes method;

        bool operator==(const HandlerKey&) const = default;
    };

    using Invoker = void (*)(void* owner, const MethodBytes& method, GameEvent& evt);

    template <class T, class Owner, class Base>
    static HandlerKey MakeKey(Owner* owner, void (Base::*method)(T&)) {
        static_assert(sizeof(method) <= sizeof(MethodBytes));
        HandlerKey key{static_cast<void*>(static_cast<Base*>(owner)), typeid(method), {}};
        std::memcpy(key.method.data(), &method, sizeof(method));
        return key;
    }

    // Only ever called with an event whose run-time type is exactly T.
    template <class T, class Base>
    static void Invoke(void* owner, const MethodBytes& bytes, GameEvent& evt) {
        void (Base::*method)(T&) = nullptr;
        std::memcpy(&method, bytes.data(), sizeof(method));
        (static_cast<Base*>(owner)->*method)(static_cast<T&>(evt));
    }

    static void Add(std::type_index type, const HandlerKey& key, Invoker invoke);
    static void Remove(std::type_index type, const HandlerKey& key);

    struct Tables;
    static Tables& State();
};

}  // namespace gf
