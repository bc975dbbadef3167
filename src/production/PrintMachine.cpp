#include "production/PrintMachine.h"

#include <algorithm>
#include <memory>

#include "core/SaveableVariable.h"
#include "items/Clothes.h"
#include "items/CollectableItem.h"
#include "items/Dye.h"
#include "items/ItemsStack.h"
#include "platform/app/World.h"
#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "production/ClothesFactory.h"
#include "production/DyeResource.h"

namespace gf {

void PrintMachine::CreateMachine() {
    Machine::CreateMachine();
    // The first device may start on the next frame.
    _nextCreateTimer = 0.0f;

    // Each level is followed once, however often the machine is created.
    _speedLevel->Initialize();
    _creatingCooldown = _creatingCooldownBySpeedLevelValues.at(_speedLevel->Value());
    if (_speedLevelToken == 0)
        _speedLevelToken =
            _speedLevel->ValueChangedEvent.Subscribe(this, &PrintMachine::OnSpeedLevelChanged);

    _storageLevel->Initialize();
    ApplyStorageLevel(_storageLevel->Value());
    if (_storageLevelToken == 0)
        _storageLevelToken =
            _storageLevel->ValueChangedEvent.Subscribe(this, &PrintMachine::ApplyStorageLevel);

    _colorsLevel->Initialize();
    if (_colorsLevelToken == 0)
        _colorsLevelToken =
            _colorsLevel->ValueChangedEvent.Subscribe(this, &PrintMachine::OnColorsLevelChanged);
    ApplyColors();

    SetClothesType(_defaultClothesType);
    SetIsWork(true);
}

void PrintMachine::OnDestroy() {
    if (_speedLevelToken != 0)
        _speedLevel->ValueChangedEvent.Unsubscribe(_speedLevelToken);
    if (_storageLevelToken != 0)
        _storageLevel->ValueChangedEvent.Unsubscribe(_storageLevelToken);
    if (_colorsLevelToken != 0)
        _colorsLevel->ValueChangedEvent.Unsubscribe(_colorsLevelToken);
    _speedLevelToken = _storageLevelToken = _colorsLevelToken = 0;
    Machine::OnDestroy();
}

void PrintMachine::Update() {
    if (!IsCreated())
        return;
    if (_nextCreateTimer > 0.0f)
        _nextCreateTimer -= time().deltaTime();

    // Working through the cooldown; after it, only while the output keeps a place free for the
    // device in progress and every board in use has a component.
    if (_nextCreateTimer > 0.0f) {
        SetIsWork(true);
    } else if (_createdItemsStack->Count() < _createdItemsStack->StackSize() - 1) {
        SetIsWork(HasEveryComponent());
    } else {
        SetIsWork(false);
    }

    if (IsWork() && _nextCreateTimer <= 0.0f) {
        StartRoutine(CreateItemCoroutine());
        _nextCreateTimer = _creatingCooldown;
    }
}

void PrintMachine::SetClothesType(gf::ClothesType type) {
    _clothesType = type;
    ChangeCreatingClothesTypeEvent.Raise(*this);
}

void PrintMachine::SetColors(const std::vector<ColorType>& colors) {
    auto list =
        std::make_shared<std::vector<ColorType>>(_dyeResourcesBoards.size(), ColorType::NONE);
    std::copy_n(colors.begin(), std::min(colors.size(), list->size()), list->begin());
    _colors = std::move(list);
    for (std::size_t i = 0; i < _dyeResourcesBoards.size(); ++i) {
        DyeResource& board = *_dyeResourcesBoards[i];
        const ColorType color = (*_colors)[i];
        board.SetColor(color);
        board.gameObject().SetActive(color != ColorType::NONE);
    }
    ChangeCreatingClothesColorsEvent.Raise(*this);
}

platform::Vec3 PrintMachine::ProductionAssistantPoint() const {
    return _productionAssistantPoint->transform().position();
}

platform::Vec3 PrintMachine::ShopAssistantPoint() const {
    return _shopAssistantPoint->transform().position();
}

void PrintMachine::ApplyColors() {
    // The machine works in its own colour, whatever the colours level.
    SetColors({_defaultColors.at(0), ColorType::NONE});
}

void PrintMachine::ApplyStorageLevel(int level) {
    const int capacity = _storageByLevelValues.at(level);
    _dyeResourcesBoards.at(0)->SetMaxResourceCount(capacity);
    _createdItemsStack->SetStackSize(capacity);
}

void PrintMachine::OnSpeedLevelChanged(int level) {
    // The running timer keeps going; the new cooldown counts from the next device.
    _creatingCooldown = _creatingCooldownBySpeedLevelValues.at(level);
}

void PrintMachine::OnColorsLevelChanged(int /*level*/) {
    ApplyColors();
}

bool PrintMachine::HasEveryComponent() const {
    return std::none_of(_dyeResourcesBoards.begin(), _dyeResourcesBoards.end(),
                        [](const DyeResource* board) {
                            return board->Color() != ColorType::NONE && board->IsEmpty();
                        });
}

DyeResource* PrintMachine::FirstColoredBoard() const {
    for (DyeResource* board : _dyeResourcesBoards) {
        if (board->Color() != ColorType::NONE)
            return board;
    }
    return nullptr;
}

platform::Routine PrintMachine::CreateItemCoroutine() {
    // Draws a component into the machine.
    if (DyeResource* board = FirstColoredBoard()) {
        if (CollectableItem* taken = board->SpendRes())
            _processingItemsStack->AddItem(taken);
    }
    co_await platform::Wait::Seconds(_creatingCooldown * 0.5f);

    // Items go with their factory when a newer one replaces it (at the end of that frame): the
    // routine holds them by handle and lets go of whichever is gone.
    CollectableItem* taken = nullptr;
    _processingItemsStack->TryExtract(taken);
    const platform::Ref<CollectableItem> component(taken);  // none if it is already going

    const platform::Transform& spawn = _spawnPoint->transform();
    Clothes* clothes = ClothesFactory::Instance()->Create(_clothesType, _colors, spawn.position(),
                                                          spawn.rotation());
    const platform::Ref<CollectableItem> device(
        clothes->gameObject().GetComponent<CollectableItem>());
    const platform::Vec3 deviceStart = clothes->transform().position();
    const platform::Vec3 stackPoint = _goToStackPoint->transform().position();
    const platform::Vec3 finalScale = clothes->transform().localScale();
    const platform::Vec3 despawnPoint = _despawnPoint->transform().position();
    platform::Vec3 componentStart{0.0f};
    platform::Vec3 componentScale{1.0f};
    if (const CollectableItem* c = world().Resolve(component)) {
        componentStart = c->transform().position();
        componentScale = c->transform().localScale();
    }
    const float duration = _creatingCooldown * 0.5f;

    // The device grows on its way to the output while the component shrinks into the machine.
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += time().deltaTime();
        const float a = std::clamp(elapsed / duration, 0.0f, 1.0f);
        const float b = std::clamp(elapsed * 1.5f / duration, 0.0f, 1.0f);
        const float c = std::clamp(elapsed * 2.0f / duration, 0.0f, 1.0f);
        platform::Transform& deviceTransform = world().Resolve(device)->transform();
        deviceTransform.SetPosition(deviceStart + (stackPoint - deviceStart) * a);
        deviceTransform.SetLocalScale(finalScale * b);
        if (CollectableItem* shrinking = world().Resolve(component)) {
            shrinking->transform().SetPosition(componentStart +
                                               (despawnPoint - componentStart) * c);
            shrinking->transform().SetLocalScale(componentScale * (1.0f - c));
        }
        co_await platform::Wait::NextFrame();
        if (world().Resolve(device) == nullptr)
            co_return;
    }

    if (CollectableItem* used = world().Resolve(component))
        used->gameObject().GetComponent<Dye>()->Destroy();
    CollectableItem* made = world().Resolve(device);
    made->transform().SetLocalScale(finalScale);
    _createdItemsStack->AddItem(made);
}

GF_REGISTER_COMPONENT(PrintMachine);

}  // namespace gf
