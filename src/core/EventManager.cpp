#include "core/EventManager.h"

#include <cstdint>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace gf {

// Broadcasts never copy a handler list. While any broadcast runs, the lists only grow at their
// ends and removed wrappers are only marked, with the epoch of their removal: a broadcast that
// began at epoch S walks the wrappers that were there at S and skips those removed before S. The
// marked wrappers, and the types left without any, are dropped when the outermost broadcast ends.
struct EventManager::Tables {
    static constexpr std::uint64_t kNever = ~std::uint64_t{0};

    struct Wrapper {
        HandlerKey key;
        Invoker invoke;
        std::uint64_t removedAt;  // kNever while subscribed

        bool IsLive() const { return removedAt == kNever; }
        bool IsCalledBy(std::uint64_t start) const { return removedAt >= start; }
    };

    struct HandlerList {
        std::vector<Wrapper> wrappers;  // in subscription order
        std::size_t liveCount = 0;

        Wrapper* FindLive(const HandlerKey& key) {
            for (Wrapper& w : wrappers) {
                if (w.IsLive() && w.key == key)
                    return &w;
            }
            return nullptr;
        }

        void MarkRemoved(Wrapper& w, std::uint64_t epoch) {
            w.removedAt = epoch;
            --liveCount;
        }
    };

    // Called only while no broadcast runs.
    void Compact() {
        for (auto it = events.begin(); it != events.end();) {
            std::erase_if(it->second.wrappers, [](const Wrapper& w) { return !w.IsLive(); });
            it = it->second.wrappers.empty() ? events.erase(it) : std::next(it);
        }
        hasRemovals = false;
    }

    // Keyed by the exact event type; a type is present while it has wrappers, live or marked.
    // The map keeps its values in place when it grows, so a running broadcast keeps its list.
    std::unordered_map<std::type_index, HandlerList> events;
    std::uint64_t epoch = 0;
    int depth = 0;             // broadcasts running, nested ones included
    bool hasRemovals = false;  // marked wrappers wait for Compact
};

EventManager::Tables& EventManager::State() {
    // Never destroyed, so that a listener may still unsubscribe while the process shuts down.
    static Tables& tables = *new Tables;
    return tables;
}

void EventManager::Add(std::type_index type, const HandlerKey& key, Invoker invoke) {
    Tables& tables = State();
    Tables::HandlerList& list = tables.events[type];
    if (list.FindLive(key) != nullptr)
        return;
    list.wrappers.push_back(Tables::Wrapper{key, invoke, Tables::kNever});
    ++list.liveCount;
}

void EventManager::Remove(std::type_index type, const HandlerKey& key) {
    Tables& tables = State();
    const auto found = tables.events.find(type);
    if (found == tables.events.end())
        return;
    Tables::Wrapper* wrapper = found->second.FindLive(key);
    if (wrapper == nullptr)
        return;
    found->second.MarkRemoved(*wrapper, tables.epoch);
    tables.hasRemovals = true;
    if (tables.depth == 0)
        tables.Compact();
}

void EventManager::Broadcast(GameEvent& evt) {
    Tables& tables = State();
    const auto found = tables.events.find(typeid(evt));
    if (found == tables.events.end())
        return;
    Tables::HandlerList& list = found->second;

    const std::uint64_t start = ++tables.epoch;
    const std::size_t count = list.wrappers.size();
    ++tables.depth;
    // Also runs when a handler throws, so that the bus is consistent for the next broadcast.
    struct DepthGuard {
        Tables& tables;
        ~DepthGuard() {
            if (--tables.depth == 0 && tables.hasRemovals)
                tables.Compact();
        }
    } guard{tables};

    for (std::size_t i = 0; i < count; ++i) {
        // A copy: the handler may append to this list, which can move its wrappers.
        const Tables::Wrapper wrapper = list.wrappers[i];
        if (wrapper.IsCalledBy(start))
            wrapper.invoke(wrapper.key.owner, wrapper.key.method, evt);
    }
}

void EventManager::Clear() {
    Tables& tables = State();
    if (tables.depth == 0) {
        tables.events.clear();
        return;
    }
    for (auto& [type, list] : tables.events) {
        for (Tables::Wrapper& w : list.wrappers) {
            if (w.IsLive())
                list.MarkRemoved(w, tables.epoch);
        }
    }
    tables.hasRemovals = true;
}

std::size_t EventManager::ListenerCount(std::type_index type) {
    const Tables& tables = State();
    const auto found = tables.events.find(type);
    return found == tables.events.end() ? 0 : found->second.liveCount;
}

bool EventManager::IsBroadcasting() {
    return State().depth > 0;
}

}  // namespace gf
