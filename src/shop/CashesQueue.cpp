/*
 * Spreads customers over the created desks by comparing their free places at the moment of the
 * call; HasFreeSlot reserves nothing.
 */
#include "shop/CashesQueue.h"

#include "platform/scene/ComponentRegistry.h"
#include "shop/CashMachine.h"

namespace gf {

bool CashesQueue::HasFreeSlot() const {
    for (const CashMachine* cash : _cashMachines) {
        if (cash->IsCreated() && cash->FreeSlotsCount() > 0)
            return true;
    }
    return false;
}

void CashesQueue::AddClient(ShopClient& client) {
    CashMachine* chosen = nullptr;
    for (CashMachine* cash : _cashMachines) {
        if (!cash->IsCreated())
            continue;
        // The strict comparison keeps the earlier desk: free counts of 1, 3 and 3 pick the second.
        // Counts may be zero or negative, so a customer is still placed when all desks are full.
        if (chosen == nullptr || cash->FreeSlotsCount() > chosen->FreeSlotsCount())
            chosen = cash;
    }
    if (chosen != nullptr)
        chosen->AddClient(client);
}

GF_REGISTER_COMPONENT(CashesQueue);

}  // namespace gf
