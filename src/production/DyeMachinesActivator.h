// Makes sure the colours that created device machines work in have a component machine: when a
// device machine announces its colours, each colour that no open component machine makes opens the
// first closed component machine of the list with that colour. One per level.
#pragma once

#include <vector>

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace gf {

class DyeMachine;
class PrintMachine;

class DyeMachinesActivator : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_dyeMachines", &DyeMachinesActivator::_dyeMachines);
        f("_printMachines", &DyeMachinesActivator::_printMachines);
    }

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnChangeCreatingClothesColors(PrintMachine& machine);

    // In the order in which they are handed out.
    std::vector<DyeMachine*> _dyeMachines;
    std::vector<PrintMachine*> _printMachines;

    std::vector<platform::EventToken> _colorsTokens;
};

}  // namespace gf
