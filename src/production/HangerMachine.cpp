/*
 * Holds finished devices in an item stack and turns events of the device machine and of the saved
 * storage level into its own state and events. While enabled it passes on the PrintMachine's kind
 * and colour changes, storing each before raising its own event. CreateMachine applies the storage
 * level and follows it from then on. Adds and takes go through the stack, refresh the working flag
 * and then announce the new count.
 */
#include "production/HangerMachine.h"

#include <cstddef>

#include "core/SaveableVariable.h"
#include "items/Clothes.h"
#include "items/CollectableItem.h"
#include "items/ItemsStack.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "production/PrintMachine.h"

namespace gf {

void HangerMachine::OnEnable() {
    // Opens the shelf as soon as its previous machine is built, ahead of the machine chain.
    if (Machine* previous = OptionalPreviousMachine()) {
        _previousMachineToken =
            previous->CreateMachineEvent.Subscribe(this, &HangerMachine::OnPreviousMachineCreated);
    }
    // A shelf whose template leaves its device machine to the level, placed without one, shows
    // and takes nothing.
    if (_printMachine == nullptr)
        return;
    // Going through SetColors also raises ChangeColorsEvent, so listeners that subscribed earlier
    // get the machine's current list on each enable.
    SetColors(_printMachine->Colors());
    _clothesTypeToken = _printMachine->ChangeCreatingClothesTypeEvent.Subscribe(
        this, &HangerMachine::OnCreatingClothesTypeChanged);
    _clothesColorsToken = _printMachine->ChangeCreatingClothesColorsEvent.Subscribe(
        this, &HangerMachine::OnCreatingClothesColorsChanged);
}

void HangerMachine::OnDisable() {
    if (Machine* previous = OptionalPreviousMachine())
        previous->CreateMachineEvent.Unsubscribe(_previousMachineToken);
    if (_printMachine != nullptr) {
        _printMachine->ChangeCreatingClothesTypeEvent.Unsubscribe(_clothesTypeToken);
        _printMachine->ChangeCreatingClothesColorsEvent.Unsubscribe(_clothesColorsToken);
    }
    _previousMachineToken = _clothesTypeToken = _clothesColorsToken = 0;
}

void HangerMachine::OnDestroy() {
    // This subscription is made in CreateMachine and kept through disabling, so it ends here; the
    // token is still 0 if the shelf was never created.
    if (_storageLevelToken != 0)
        _storageLevel->ValueChangedEvent.Unsubscribe(_storageLevelToken);
    _storageLevelToken = 0;
    Machine::OnDestroy();
}

void HangerMachine::CreateMachine() {
    Machine::CreateMachine();
    // The order matters: the level is initialised before it is read, and the capacity is applied
    // before IsFool is asked for the working flag below.
    _storageLevel->Initialize();
    ApplyStorageLevel(_storageLevel->Value());
    // Followed once, however often the shelf is created.
    if (_storageLevelToken == 0) {
        _storageLevelToken =
            _storageLevel->ValueChangedEvent.Subscribe(this, &HangerMachine::ApplyStorageLevel);
    }
    SetIsWork(!IsFool());
}

void HangerMachine::ApplyStorageLevel(int level) {
    const auto v = static_cast<std::size_t>(level);
    // A level without a scale entry throws std::out_of_range here, before anything has changed; a
    // negative level turns into a huge index and throws too. The model list may be shorter: at
    // level 3 with three models, all three go inactive.
    const float scale = _tabelScaleByStorageLevelValues.at(v);
    for (std::size_t i = 0; i < _tabelModelsByStorageLevelValues.size(); ++i)
        _tabelModelsByStorageLevelValues[i]->SetActive(i == v);
    _tabel->transform().SetLocalScale(platform::Vec3(scale, 1.0f, 1.0f));
    SetMaxClothesCount(_storageByLevelValues.at(v));
}

void HangerMachine::SetMaxClothesCount(int count) {
    _maxClothesCount = count;
    // The stack gets its new size before the event, so a listener that reads the shelf finds it
    // settled.
    _itemsStack->SetStackSize(count);
    ChangeMaxClothesCountEvent.Raise(count);
}

void HangerMachine::AddClothes(Clothes& clothes) {
    if (IsFool())
        return;
    _itemsStack->AddItem(clothes.gameObject().GetComponent<CollectableItem>());
    // Flag and count are both read from the stack, so they come after the add; the events come
    // last and show listeners the finished state.
    SetIsWork(!IsFool());
    ChangeClothesCountEvent.Raise(ClothesCount());
    AddClothesEvent.Raise(*this);
}

Clothes* HangerMachine::ExtractClothes() {
    CollectableItem* item = nullptr;
    // The result is not tested: an empty shelf still refreshes the flag and raises the count
    // event, and the null item then yields nullptr.
    _itemsStack->TryExtract(item);
    SetIsWork(!IsFool());
    ChangeClothesCountEvent.Raise(ClothesCount());
    return item ? item->gameObject().GetComponent<Clothes>() : nullptr;
}

bool HangerMachine::IsFool() const {
    return _itemsStack->IsFool();
}

int HangerMachine::ClothesCount() const {
    return _itemsStack->Count();
}

platform::Vec3 HangerMachine::TakeClothesPoint() const {
    return _takeClothesPoint->transform().position();
}

platform::Vec3 HangerMachine::AssistantPoint() const {
    return _assistantPoint->transform().position();
}

void HangerMachine::SetClothesType(gf::ClothesType type) {
    _clothesType = type;
    ChangeClothesTypeEvent.Raise(_clothesType);
}

void HangerMachine::SetColors(ColorList colors) {
    _colors = std::move(colors);
    ChangeColorsEvent.Raise(_colors);
}

void HangerMachine::OnPreviousMachineCreated(Machine& /*previous*/) {
    OpenMachine();
}

void HangerMachine::OnCreatingClothesTypeChanged(PrintMachine& machine) {
    SetClothesType(machine.ClothesType());
}

void HangerMachine::OnCreatingClothesColorsChanged(PrintMachine& machine) {
    SetColors(machine.Colors());
}

GF_REGISTER_COMPONENT(HangerMachine);

}  // namespace gf
