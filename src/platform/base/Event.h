// A multicast callback (`...Event`): handlers are called synchronously in subscription order. A
// raise calls exactly the handlers subscribed when it began: one added during a raise is first
// called by the next raise, and one removed during a raise that was not reached yet is still
// called.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace platform {

// Identifies one subscription; 0 is never a valid token.
using EventToken = std::uint64_t;

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler handler) {
        const EventToken token = ++lastToken_;
        entries_.push_back(Entry{token, std::move(handler), epoch_, kNever});
        ++liveCount_;
        return token;
    }

    // Subscribes a member function of `owner`.
    template <class Owner>
    EventToken Subscribe(Owner* owner, void (Owner::*method)(Args...)) {
        return Subscribe([owner, method](Args... args) { (owner->*method)(args...); });
    }

    // Removing an unknown or already removed token does nothing.
    void Unsubscribe(EventToken token) {
        for (Entry& e : entries_) {
            if (e.token == token && e.removedAt == kNever) {
                e.removedAt = epoch_;
                --liveCount_;
                break;
            }
        }
        if (depth_ == 0)
            Compact();
    }

    void Raise(Args... args) {
        const std::uint64_t start = ++epoch_;
        const std::size_t count = entries_.size();
        ++depth_;
        struct DepthGuard {
            Event* self;
            ~DepthGuard() {
                if (--self->depth_ == 0)
                    self->Compact();
            }
        } guard{this};
        for (std::size_t i = 0; i < count; ++i) {
            // During a raise entries are only appended (a deque keeps references) or marked.
            const Entry& e = entries_[i];
            if (e.addedAt >= start || e.removedAt < start)
                continue;
            e.handler(args...);
        }
    }

    bool HasHandlers() const { return liveCount_ > 0; }
    std::size_t HandlerCount() const { return liveCount_; }

  private:
    static constexpr std::uint64_t kNever = ~std::uint64_t{0};

    struct Entry {
        EventToken token;
        Handler handler;
        std::uint64_t addedAt;    // epoch at subscription
        std::uint64_t removedAt;  // epoch at removal, kNever while subscribed
    };

    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.removedAt != kNever; });
    }

    std::deque<Entry> entries_;
    EventToken lastToken_ = 0;
    std::uint64_t epoch_ = 0;
    std::size_t liveCount_ = 0;
    int depth_ = 0;
};

}  // namespace platform
