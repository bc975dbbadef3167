// A money item: one note with a value in coins. Sits beside CollectableItem, so it can lie in an
// ItemsStack (the cash desk's money, the notes of a paying zone). MoneyFactory makes every note and
// destroys it when the note asks to be destroyed.
#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace gf {

class Money : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_cost", &Money::_cost);
    }

    // Raised by Destroy; the factory that made the note destroys it.
    platform::Event<Money&> DestroyEvent;

    int Cost() const { return _cost; }
    void SetCost(int cost) { _cost = cost; }

    // Asks the note's factory to destroy it; a note nobody made stays as it is.
    void Destroy();

    // Shows or hides the note's model (its child objects); the note itself stays where it is, in
    // its stack. A cash desk's pile hides the notes it draws in their place while they wait.
    void SetModelShown(bool shown);
    bool ModelShown() const { return _modelShown; }

  private:
    int _cost = 0;
    bool _modelShown = true;
};

}  // namespace gf
