/*
 * Keeps the icon object of the machine's current kind active, reading the kind at Start and again
 * at each change event.
 */
#include "production/GoodsIcon.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "production/PrintMachine.h"

namespace gf {

void GoodsIcon::Start() {
    _typeToken = _machine->ChangeCreatingClothesTypeEvent.Subscribe(
        this, &GoodsIcon::OnCreatingClothesTypeChanged);
    ShowIcon(_machine->ClothesType());
}

void GoodsIcon::OnDestroy() {
    _machine->ChangeCreatingClothesTypeEvent.Unsubscribe(_typeToken);
    _typeToken = 0;
}

void GoodsIcon::ShowIcon(ClothesType type) {
    const auto icon = ClothesIndex(type);
    // Off comes before on, so a repeated kind stays shown: with id 2 and kind index 2, slot 2 goes
    // off and then on again. Other slots are left as the scene set them.
    _iconsObjects[static_cast<std::size_t>(_currentIconId)]->SetActive(false);
    _currentIconId = static_cast<int>(icon);
    _iconsObjects[icon]->SetActive(true);
}

void GoodsIcon::OnCreatingClothesTypeChanged(PrintMachine& machine) {
    ShowIcon(machine.ClothesType());
}

GF_REGISTER_COMPONENT(GoodsIcon);

}  // namespace gf
