/*
 * Makes a worker who steps into the zone the desk's worker, if the post is vacant, and clears it
 * when that worker leaves. Someone who enters while another serves is passed over and has to enter
 * again.
 */
#include "shop/DetectCashWorkerArea.h"

#include "items/ICashWorker.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "shop/CashMachine.h"

namespace gf {

void DetectCashWorkerArea::OnTriggerEnter(platform::Collider& other) {
    if (_cash->CashWorker() != nullptr)
        return;
    if (ICashWorker* worker = other.GetComponentOnBody<ICashWorker>())
        _cash->SetCashWorker(worker);
}

void DetectCashWorkerArea::OnTriggerExit(platform::Collider& other) {
    if (_cash->CashWorker() == nullptr)
        return;
    // Another worker walking out must not end the service of the one at work.
    if (other.GetComponentOnBody<ICashWorker>() == _cash->CashWorker())
        _cash->SetCashWorker(nullptr);
}

GF_REGISTER_COMPONENT(DetectCashWorkerArea);

}  // namespace gf
