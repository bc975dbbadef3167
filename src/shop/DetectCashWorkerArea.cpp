#include "shop/DetectCashWorkerArea.h"

#include "items/ICashWorker.h"
#include "platform/Body.h"
#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "shop/CashMachine.h"

namespace gf {

namespace {

// The cash worker a body in the zone stands for: on the collider's object or on its Body's.
ICashWorker* WorkerOf(platform::Collider& other) {
    if (auto* worker = other.gameObject().GetComponent<ICashWorker>())
        return worker;
    platform::Body* body = other.attachedBody();
    return body ? body->gameObject().GetComponent<ICashWorker>() : nullptr;
}

}  // namespace

void DetectCashWorkerArea::OnTriggerEnter(platform::Collider& other) {
    if (_cash->CashWorker() != nullptr)
        return;
    if (ICashWorker* worker = WorkerOf(other))
        _cash->SetCashWorker(worker);
}

void DetectCashWorkerArea::OnTriggerExit(platform::Collider& other) {
    if (_cash->CashWorker() == nullptr)
        return;
    if (WorkerOf(other) == _cash->CashWorker())
        _cash->SetCashWorker(nullptr);
}

GF_REGISTER_COMPONENT(DetectCashWorkerArea);

}  // namespace gf
