// The worker zone in front of a cash desk (CashMachine): a cash worker (ICashWorker, the player)
// who walks in while the desk has nobody serving starts serving it, and stops when that same
// worker walks out. Works on the bodies reported by its trigger collider.
#pragma once

#include "platform/scene/Component.h"

namespace gf {

class CashMachine;

class DetectCashWorkerArea : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_cash", &DetectCashWorkerArea::_cash);
    }

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    // The desk it lets a worker serve.
    CashMachine* Cash() const { return _cash; }

  private:
    // Scene configuration.
    CashMachine* _cash = nullptr;
};

}  // namespace gf
