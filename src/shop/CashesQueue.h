// The dispatcher of the shop's cash desks (CashMachine): tells a customer (ShopClient) at its
// shelf whether any built desk has room, and puts it in the queue of the built desk with the most
// free places, the earlier desk winning a tie.
#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace gf {

class CashMachine;
class ShopClient;

class CashesQueue : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_cashMachines", &CashesQueue::_cashMachines);
    }

    // Some built desk has a free queue place.
    bool HasFreeSlot() const;
    // Hands the customer to the built desk with the most free places (ties: the earlier desk).
    // Without any built desk the customer is not taken.
    void AddClient(ShopClient& client);

  private:
    // Scene configuration, in the order that breaks ties.
    std::vector<CashMachine*> _cashMachines;
};

}  // namespace gf
