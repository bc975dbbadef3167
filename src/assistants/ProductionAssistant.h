// A hired worker that keeps the device machines (PrintMachine) supplied with components from the
// component machines (DyeMachine). It walks one fixed cycle: a device machine drawn at random
// among those built and the built component machine of its first colour nearest to it (failing
// one, the nearest built one); stand at the component machine's assistant point while its output
// zone loads the pile, stand at the device machine's production-assistant point while its board
// zones take what they use, and carry whatever is left to the basket. Hired by the staff board
// (StaffTabel), which hands it the machines and the basket.
#pragma once

#include <vector>

#include "assistants/Assistant.h"
#include "platform/scene/Ref.h"

namespace gf {

class DyeMachine;
class PrintMachine;

class ProductionAssistant : public Assistant {
  public:
    template <class F>
    static void Fields(F& f) {
        Assistant::Fields(f);
        f("_dyeMachines", &ProductionAssistant::_dyeMachines);
    }

    const std::vector<platform::Ref<DyeMachine>>& DyeMachines() const { return _dyeMachines; }
    void SetDyeMachines(std::vector<platform::Ref<DyeMachine>> machines);

    const char* Kind() const override { return "production"; }

  protected:
    platform::Routine WorkCoroutine() override;

  private:
    friend struct AssistantsTestAccess;

    // The built component machine nearest to `printer` (the later one on a tie), or the first of
    // the list when none is built.
    DyeMachine* SelectDyeMachine(const PrintMachine& printer) const;

    std::vector<platform::Ref<DyeMachine>> _dyeMachines;
};

}  // namespace gf
