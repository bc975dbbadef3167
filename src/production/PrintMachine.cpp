#include "production/PrintMachine.h"

#include <algorithm>
#include <array>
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
        SetIsWork(HasFirstComponent());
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
    // A device made while the later boards wait for their colours carries the first one alone.
    auto firstOnly =
        std::make_shared<std::vector<ColorType>>(_dyeResourcesBoards.size(), ColorType::NONE);
    if (!firstOnly->empty())
        firstOnly->front() = _colors->empty() ? ColorType::NONE : _colors->front();
    _firstColorOnly = std::move(firstOnly);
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
    // Its own colour; from colours level 1 on also its second configured colour, if it has one.
    const ColorType second = _defaultColors.size() > 1 && _colorsLevel->Value() >= 1
                                 ? _defaultColors[1]
                                 : ColorType::NONE;
    SetColors({_defaultColors.at(0), second});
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

bool PrintMachine::HasFirstComponent() const {
    const DyeResource* board = FirstColoredBoard();
    return board != nullptr && !board->IsEmpty();
}

DyeResource* PrintMachine::FirstColoredBoard() const {
    for (DyeResource* board : _dyeResourcesBoards) {
        if (board->Color() != ColorType::NONE)
            return board;
    }
    return nullptr;
}

platform::Routine PrintMachine::CreateItemCoroutine() {
    // Draws in a component of the first colour and one of every further colour that has one
    // waiting; a device with every colour of the machine needs them all.
    int drawn = 0;
    bool everyColour = true;
    for (DyeResource* board : _dyeResourcesBoards) {
        if (board->Color() == ColorType::NONE)
            continue;
        CollectableItem* taken = drawn < MaxComponentsPerDevice ? board->SpendRes() : nullptr;
        if (taken == nullptr) {
            everyColour = false;
            if (drawn == 0)
                break;  // nothing without the first colour
            continue;
        }
        _processingItemsStack->AddItem(taken);
        ++drawn;
    }
    const ColorList colors = everyColour ? _colors : _firstColorOnly;
    co_await platform::Wait::Seconds(_creatingCooldown * 0.5f);

    // Items go with their factory when a newer one replaces it (at the end of that frame): the
    // routine holds them by handle and lets go of whichever is gone.
    std::array<platform::Ref<CollectableItem>, MaxComponentsPerDevice> components{};
    std::array<platform::Vec3, MaxComponentsPerDevice> componentStarts{};
    std::array<platform::Vec3, MaxComponentsPerDevice> componentScales{};
    for (int i = 0; i < MaxComponentsPerDevice; ++i) {
        CollectableItem* taken = nullptr;
        if (!_processingItemsStack->TryExtract(taken))
            break;
        components[i] = platform::Ref<CollectableItem>(taken);  // none if it is already going
        componentScales[i] = platform::Vec3{1.0f};
        if (const CollectableItem* c = world().Resolve(components[i])) {
            componentStarts[i] = c->transform().position();
            componentScales[i] = c->transform().localScale();
        }
    }

    const platform::Transform& spawn = _spawnPoint->transform();
    Clothes* clothes = ClothesFactory::Instance()->Create(_clothesType, colors, spawn.position(),
                                                          spawn.rotation());
    const platform::Ref<CollectableItem> device(
        clothes->gameObject().GetComponent<CollectableItem>());
    const platform::Vec3 deviceStart = clothes->transform().position();
    const platform::Vec3 stackPoint = _goToStackPoint->transform().position();
    const platform::Vec3 finalScale = clothes->transform().localScale();
    const platform::Vec3 despawnPoint = _despawnPoint->transform().position();
    const float duration = _creatingCooldown * 0.5f;

    // The device grows on its way to the output while the components shrink into the machine.
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += time().deltaTime();
        const float a = std::clamp(elapsed / duration, 0.0f, 1.0f);
        const float b = std::clamp(elapsed * 1.5f / duration, 0.0f, 1.0f);
        const float c = std::clamp(elapsed * 2.0f / duration, 0.0f, 1.0f);
        platform::Transform& deviceTransform = world().Resolve(device)->transform();
        deviceTransform.SetPosition(deviceStart + (stackPoint - deviceStart) * a);
        deviceTransform.SetLocalScale(finalScale * b);
        for (int i = 0; i < MaxComponentsPerDevice; ++i) {
            if (CollectableItem* shrinking = world().Resolve(components[i])) {
                shrinking->transform().SetPosition(componentStarts[i] +
                                                   (despawnPoint - componentStarts[i]) * c);
                shrinking->transform().SetLocalScale(componentScales[i] * (1.0f - c));
            }
        }
        co_await platform::Wait::NextFrame();
        if (world().Resolve(device) == nullptr)
            co_return;
    }

    for (const platform::Ref<CollectableItem>& component : components) {
        if (CollectableItem* used = world().Resolve(component))
            used->gameObject().GetComponent<Dye>()->Destroy();
    }
    CollectableItem* made = world().Resolve(device);
    made->transform().SetLocalScale(finalScale);
    _createdItemsStack->AddItem(made);
}

GF_REGISTER_COMPONENT(PrintMachine);

}  // namespace gf
