/*
 * Gives its object a border arrow of its own: Start asks the service for one and aims it at this
 * transform, and the arrow is then shown, hidden and destroyed with the component.
 */
#include "guidance/GoalArrow.h"

#include "guidance/BorderArrow.h"
#include "guidance/BorderArrowService.h"
#include "platform/app/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace gf {

void GoalArrow::Start() {
    // Without a service _arrow stays null, which the later methods check for.
    if (BorderArrowService::Instance() == nullptr)
        return;
    _arrow = BorderArrowService::Instance()->CreateArrow();
    _arrow->SetTarget(&transform());
    _arrowToken = _arrow->DestroyedEvent.Subscribe(this, &GoalArrow::OnArrowDestroyed);
}

void GoalArrow::OnEnable() {
    if (_arrow != nullptr)
        _arrow->gameObject().SetActive(true);
}

void GoalArrow::OnDisable() {
    if (_arrow != nullptr)
        _arrow->gameObject().SetActive(false);
}

void GoalArrow::OnDestroy() {
    if (_arrow == nullptr)
        return;
    // Unsubscribing first keeps OnArrowDestroyed from being called for the arrow destroyed here.
    _arrow->DestroyedEvent.Unsubscribe(_arrowToken);
    world().Destroy(&_arrow->gameObject());
    _arrow = nullptr;
}

void GoalArrow::OnArrowDestroyed(BorderArrow&) {
    // Gone with an older arrow service.
    _arrow = nullptr;
    _arrowToken = 0;
}

GF_REGISTER_COMPONENT(GoalArrow);

}  // namespace gf
