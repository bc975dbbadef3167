/*
 * Answers each colour announcement of a device machine by searching the component machines and
 * opening closed ones where a colour is lacking.
 */
#include "production/DyeMachinesActivator.h"

#include <algorithm>

#include "items/ColorType.h"
#include "platform/scene/ComponentRegistry.h"
#include "production/DyeMachine.h"
#include "production/PrintMachine.h"

namespace gf {

void DyeMachinesActivator::Awake() {
    _colorsTokens.clear();
    for (PrintMachine* machine : _printMachines) {
        _colorsTokens.push_back(machine->ChangeCreatingClothesColorsEvent.Subscribe(
            this, &DyeMachinesActivator::OnChangeCreatingClothesColors));
    }
}

void DyeMachinesActivator::OnDestroy() {
    // Tokens were stored in list order, so token i belongs to device machine i; the list must not
    // be reordered in between.
    for (std::size_t i = 0; i < _colorsTokens.size(); ++i)
        _printMachines[i]->ChangeCreatingClothesColorsEvent.Unsubscribe(_colorsTokens[i]);
    _colorsTokens.clear();
}

void DyeMachinesActivator::OnChangeCreatingClothesColors(PrintMachine& machine) {
    // An announcement from a machine that is not created, or has no colour list, opens nothing.
    if (!machine.IsCreated() || machine.Colors() == nullptr)
        return;
    for (const ColorType color : *machine.Colors()) {
        if (color == ColorType::NONE)
            continue;
        // Searched anew for every colour, so machines opened earlier in this loop are taken into
        // account.
        const bool isMade = std::any_of(
            _dyeMachines.begin(), _dyeMachines.end(),
            [color](const DyeMachine* dye) { return dye->IsOpen() && dye->Color() == color; });
        if (isMade)
            continue;
        const auto closed = std::find_if(_dyeMachines.begin(), _dyeMachines.end(),
                                         [](const DyeMachine* dye) { return !dye->IsOpen(); });
        // With no closed machine left the colour is passed over; a later announcement tries again.
        if (closed != _dyeMachines.end())
            (*closed)->OpenMachine(color);
    }
}

GF_REGISTER_COMPONENT(DyeMachinesActivator);

}  // namespace gf
