// Makes every money item of the game from one template, parents the notes to itself and destroys
// each one when it asks to be destroyed (Money::Destroy). One factory per run: a newer factory
// replaces the older one, which goes together with every note still under it. Cash desks and
// paying zones create through Instance().
#pragma once

#include "platform/base/Math.h"
#include "platform/scene/NewestWinsSingleton.h"

namespace platform {
class Template;
}  // namespace platform

namespace gf {

class Money;

class MoneyFactory : public platform::NewestWinsSingleton<MoneyFactory> {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_moneyPrefab", &MoneyFactory::_moneyPrefab);
    }

    void Awake() override;
    void OnDestroy() override;

    // A new note worth `cost` at a world position and rotation, under the factory.
    Money* Create(int cost, const platform::Vec3& position, const platform::Quat& rotation);

  private:
    // Lets go of the note and destroys its object at the end of the frame.
    static void DestroyMoney(Money& money);

    const platform::Template* _moneyPrefab = nullptr;
};

}  // namespace gf
