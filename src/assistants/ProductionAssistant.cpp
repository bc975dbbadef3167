#include "assistants/ProductionAssistant.h"

#include <utility>

#include "items/ItemsStack.h"
#include "platform/app/World.h"
#include "platform/base/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "production/DyeMachine.h"
#include "production/PrintMachine.h"

namespace gf {

using platform::Wait;

void ProductionAssistant::SetDyeMachines(std::vector<platform::Ref<DyeMachine>> machines) {
    _dyeMachines = std::move(machines);
}

platform::Routine ProductionAssistant::WorkCoroutine() {
    // Hired together, assistants set off at different moments.
    co_await Wait::Seconds(StartDelay());
    for (;;) {
        // A new cycle: a device machine, retried every frame until one is built ...
        PrintMachine* printer = SelectPrintMachine();
        if (printer == nullptr) {
            co_await Wait::NextFrame();
            continue;
        }
        // ... and the component machine nearest to it.
        const platform::Ref<PrintMachine> printerRef(printer);
        const platform::Ref<DyeMachine> dyeMachineRef(SelectDyeMachine(*printer));
        co_await StandStill();

        // Load components at the component machine.
        if (DyeMachine* dyeMachine = world().Resolve(dyeMachineRef)) {
            co_await WalkTo(dyeMachine->AssistantPoint());
            co_await StandStill();
        }
        // Hand them to the device machine's boards.
        if (PrintMachine* target = world().Resolve(printerRef)) {
            co_await WalkTo(target->ProductionAssistantPoint());
            co_await StandStill();
        }
        // What the boards did not take goes to the basket, as often as it takes.
        while (HasItems()) {
            co_await WalkTo(BasketPosition()->transform().position());
            co_await StandStill();
        }
    }
}

DyeMachine* ProductionAssistant::SelectDyeMachine(const PrintMachine& printer) const {
    // The assistant's point is at the board of the machine's first colour: a machine of another
    // colour would only fill the basket.
    const ColorType wanted = printer.Colors() != nullptr && !printer.Colors()->empty()
                                 ? printer.Colors()->front()
                                 : ColorType::NONE;
    const platform::Vec3 target = printer.transform().position();
    DyeMachine* nearest = nullptr;
    float nearestDistance = 0.0f;
    bool nearestHasColour = false;
    for (const platform::Ref<DyeMachine>& ref : _dyeMachines) {
        DyeMachine* machine = world().Resolve(ref);
        if (machine == nullptr || !machine->IsCreated())
            continue;
        const bool hasColour = machine->Color() == wanted;
        const platform::Vec3 d = machine->transform().position() - target;
        const float distance = glm::dot(d, d);
        if (nearest == nullptr || (hasColour && !nearestHasColour) ||
            (hasColour == nearestHasColour && distance <= nearestDistance)) {
            nearest = machine;
            nearestDistance = distance;
            nearestHasColour = hasColour;
        }
    }
    if (nearest == nullptr && !_dyeMachines.empty())
        nearest = world().Resolve(_dyeMachines.front());
    return nearest;
}

GF_REGISTER_COMPONENT(ProductionAssistant);

}  // namespace gf
