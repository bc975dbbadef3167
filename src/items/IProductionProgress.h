// What a progress bar needs from a producing machine (a component machine): whether it is working,
// how long one production cycle takes and how much of it is left, and a notification when it
// starts or stops working. TakeItemProgressViewer reads it.
#pragma once

#include <functional>

#include "platform/base/Event.h"

namespace gf {

class IProductionProgress {
  public:
    virtual ~IProductionProgress() = default;

    // Producing now.
    virtual bool IsWork() const = 0;
    // Seconds of one production cycle.
    virtual float CreatingCooldown() const = 0;
    // Seconds left until the next item is made.
    virtual float NextCreateTimer() const = 0;
    // Calls `handler` whenever IsWork() changes; the token removes it again.
    virtual platform::EventToken SubscribeWorkStatusChanged(std::function<void()> handler) = 0;
    virtual void UnsubscribeWorkStatusChanged(platform::EventToken token) = 0;

  protected:
    IProductionProgress() = default;
    IProductionProgress(const IProductionProgress&) = default;
    IProductionProgress& operator=(const IProductionProgress&) = default;
};

}  // namespace gf
