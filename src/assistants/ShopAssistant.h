// A hired worker that carries finished devices from the device machines (PrintMachine) to the
// shelves (HangerMachine). Its fixed cycle: a device machine drawn at random among those built
// and the first built shelf of the kind that machine makes; stand at the machine's shop-assistant
// point while its output zone loads the pile, stand at the shelf's assistant point while the
// shelf's zone takes the devices, and carry whatever is left (no such shelf, a full shelf) to the
// basket. Hired by the staff board (StaffTabel), which hands it the machines, shelves and basket.
#pragma once

#include <vector>

#include "assistants/Assistant.h"
#include "platform/scene/Ref.h"

namespace gf {

class HangerMachine;
class PrintMachine;

class ShopAssistant : public Assistant {
  public:
    template <class F>
    static void Fields(F& f) {
        Assistant::Fields(f);
        f("_hangers", &ShopAssistant::_hangers);
    }

    const std::vector<platform::Ref<HangerMachine>>& Hangers() const { return _hangers; }
    void SetHangers(std::vector<platform::Ref<HangerMachine>> hangers);

    const char* Kind() const override { return "shop"; }

  protected:
    platform::Routine WorkCoroutine() override;

  private:
    // The first built shelf, in list order, that sells what `printer` makes; none if there is
    // none. Neither its colours nor its free room count.
    HangerMachine* SelectHanger(const PrintMachine& printer) const;

    std::vector<platform::Ref<HangerMachine>> _hangers;
};

}  // namespace gf
