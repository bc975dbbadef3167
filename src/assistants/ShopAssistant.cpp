#include "assistants/ShopAssistant.h"

#include <utility>

#include "items/ItemsStack.h"
#include "platform/app/World.h"
#include "platform/base/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "production/HangerMachine.h"
#include "production/PrintMachine.h"

namespace gf {

using platform::Wait;

void ShopAssistant::SetHangers(std::vector<platform::Ref<HangerMachine>> hangers) {
    _hangers = std::move(hangers);
}

platform::Routine ShopAssistant::WorkCoroutine() {
    // Hired together, assistants set off at different moments.
    co_await Wait::Seconds(StartDelay());
    for (;;) {
        // A new cycle: a device machine, retried every frame until one is built ...
        PrintMachine* printer = SelectPrintMachine();
        if (printer == nullptr) {
            co_await Wait::NextFrame();
            continue;
        }
        // ... and the shelf that sells its kind, if one is built.
        const platform::Ref<PrintMachine> printerRef(printer);
        const platform::Ref<HangerMachine> hangerRef(SelectHanger(*printer));
        co_await StandStill();

        // Load devices at the machine's output.
        if (PrintMachine* source = world().Resolve(printerRef)) {
            co_await WalkTo(source->ShopAssistantPoint());
            co_await StandStill();
        }
        // Put them on the shelf.
        if (HangerMachine* hanger = world().Resolve(hangerRef)) {
            co_await WalkTo(hanger->AssistantPoint());
            co_await StandStill();
        }
        // What the shelf did not take goes to the basket, as often as it takes.
        while (HasItems()) {
            co_await WalkTo(BasketPosition()->transform().position());
            co_await StandStill();
        }
    }
}

HangerMachine* ShopAssistant::SelectHanger(const PrintMachine& printer) const {
    for (const platform::Ref<HangerMachine>& ref : _hangers) {
        HangerMachine* hanger = world().Resolve(ref);
        if (hanger != nullptr && hanger->IsCreated() &&
            hanger->ClothesType() == printer.ClothesType())
            return hanger;
    }
    return nullptr;
}

GF_REGISTER_COMPONENT(ShopAssistant);

}  // namespace gf
