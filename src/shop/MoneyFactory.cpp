#include "shop/MoneyFactory.h"

#include <cassert>
#include <memory>

#include "platform/app/World.h"
#include "platform/base/Event.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "shop/Money.h"

namespace gf {

void MoneyFactory::Awake() {
    // The newest factory wins: the older one goes at the end of the frame, with its notes.
    ClaimInstance();
}

void MoneyFactory::OnDestroy() {
    ReleaseInstance();
}

Money* MoneyFactory::Create(int cost, const platform::Vec3& position,
                            const platform::Quat& rotation) {
    assert(_moneyPrefab != nullptr && "the money factory needs its note template");
    platform::GameObject* object =
        world().Instantiate(*_moneyPrefab, position, rotation, &gameObject());
    Money* money = object->GetComponent<Money>();
    assert(money != nullptr && "the note template needs a Money component");
    money->SetCost(cost);
    // The handler keeps its own token and holds nothing of the factory, so a note that outlives
    // its factory can still ask to be destroyed.
    auto token = std::make_shared<platform::EventToken>(0);
    *token = money->DestroyEvent.Subscribe([token](Money& note) {
        note.DestroyEvent.Unsubscribe(*token);
        DestroyMoney(note);
    });
    return money;
}

void MoneyFactory::DestroyMoney(Money& money) {
    money.world().Destroy(&money.gameObject());
}

GF_REGISTER_COMPONENT(MoneyFactory);

}  // namespace gf
