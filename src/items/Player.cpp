#include "items/Player.h"

#include <algorithm>
#include <iostream>

#include "core/EventManager.h"
#include "core/SaveableVariable.h"
#include "items/AgentMover.h"
#include "items/ItemsStack.h"
#include "platform/app/World.h"
#include "platform/audio/Audio.h"
#include "platform/base/Time.h"
#include "platform/scene/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Joystick.h"

namespace gf {

namespace {

// The entry for `level`; levels past the end of a short table use its last entry.
template <class T>
const T* EntryFor(const std::vector<T>& table, int level) {
    if (table.empty())
        return nullptr;
    const auto last = static_cast<int>(table.size()) - 1;
    return &table[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

// `v` laid flat on the floor, as a unit vector; zero if it points straight up or down.
platform::Vec3 FlatDirection(const platform::Vec3& v) {
    const platform::Vec3 flat(v.x, 0.0f, v.z);
    const float length = glm::length(flat);
    return length > 1e-4f ? flat / length : platform::Vec3(0.0f);
}

}  // namespace

void Player::Awake() {
    _joystick = &world().joystick();
}

void Player::OnEnable() {
    // Back from a pause of the room: catch up with levels raised meanwhile, then listen again.
    if (!_started)
        return;
    ApplySpeedLevel(_speedLevel->Value());
    ApplyPowerLevel(_powerLevel->Value());
    Listen();
}

void Player::Start() {
    _startPosition = transform().position();
    _startRotation = transform().rotation();
    _speedLevel->Initialize();
    CheckTable(_speedByLevelValues.size(), *_speedLevel, "_speedByLevelValues", "_speedLevel");
    ApplySpeedLevel(_speedLevel->Value());

    _powerLevel->Initialize();
    CheckTable(_powerByLevelValues.size(), *_powerLevel, "_powerByLevelValues", "_powerLevel");
    ApplyPowerLevel(_powerLevel->Value());

    _started = true;
    Listen();
}

void Player::Update() {
    // Only while something steers: a finger on the screen (or keys, a gamepad, a scripted hold).
    if (!_joystick->IsHeld())
        return;
    // The stick's up is the camera's view direction laid flat on the floor, its right the floor
    // direction across it; the push keeps its length, so a tilted camera walks up the screen as
    // fast as across it. A camera looking straight down points with its top edge instead.
    platform::Vec3 forward(0.0f, 0.0f, 1.0f);
    // The main camera of the moment: rooms bring their own.
    if (const platform::Camera* camera = world().mainCamera()) {
        const platform::Transform& view = camera->transform();
        forward = FlatDirection(view.forward());
        if (forward == platform::Vec3(0.0f))
            forward = FlatDirection(view.up());
    }
    const platform::Vec3 right(forward.z, 0.0f, -forward.x);
    _mover->Move(right * _joystick->Horizontal() + forward * _joystick->Vertical());
}

void Player::OnDisable() {
    StopListening();
}

void Player::OnDestroy() {
    StopListening();
}

void Player::AddItem(CollectableItem* item) {
    StackCollector::AddItem(item);
    world().audio().Play(platform::Sound::PickUp);
}

bool Player::Dropped(bool extracted) {
    if (extracted)
        world().audio().Play(platform::Sound::Drop);
    return extracted;
}

bool Player::TryExtractItem(CollectableItem*& outItem) {
    return Dropped(StackCollector::TryExtractItem(outItem));
}

bool Player::TryExtractDye(Dye*& outDye, ColorType color) {
    return Dropped(StackCollector::TryExtractDye(outDye, color));
}

bool Player::TryExtractClothes(Clothes*& outClothes, ClothesType type,
                               const std::vector<ColorType>& colors) {
    return Dropped(StackCollector::TryExtractClothes(outClothes, type, colors));
}

bool Player::TryExtractClothes(Clothes*& outClothes, ClothesType type) {
    return Dropped(StackCollector::TryExtractClothes(outClothes, type));
}

void Player::Listen() {
    if (_speedToken == 0)
        _speedToken = _speedLevel->ValueChangedEvent.Subscribe(this, &Player::ApplySpeedLevel);
    if (_powerToken == 0)
        _powerToken = _powerLevel->ValueChangedEvent.Subscribe(this, &Player::ApplyPowerLevel);
    if (!_isRestartListened) {
        EventManager::AddListener(this, &Player::OnLevelRestart);
        _isRestartListened = true;
    }
}

void Player::StopListening() {
    if (_speedToken != 0)
        _speedLevel->ValueChangedEvent.Unsubscribe(_speedToken);
    if (_powerToken != 0)
        _powerLevel->ValueChangedEvent.Unsubscribe(_powerToken);
    _speedToken = 0;
    _powerToken = 0;
    if (_isRestartListened) {
        EventManager::RemoveListener(this, &Player::OnLevelRestart);
        _isRestartListened = false;
    }
}

void Player::OnLevelRestart(LevelRestartEvent&) {
    _mover->Warp(_startPosition);
    transform().SetRotation(_startRotation);
}

void Player::ApplySpeedLevel(int level) {
    if (const float* speed = EntryFor(_speedByLevelValues, level))
        _mover->SetMaxSpeed(*speed);
}

void Player::ApplyPowerLevel(int level) {
    // Items beyond a lower capacity stay on the pile.
    if (const int* capacity = EntryFor(_powerByLevelValues, level))
        itemsStack->SetStackSize(*capacity);
}

void Player::CheckTable(std::size_t entries, const SaveableVariable& level, const char* tableName,
                        const char* levelName) const {
    const auto needed = static_cast<std::size_t>(level.MaxValue()) + 1;
    if (entries >= needed)
        return;
    std::cerr << "Player: " << gameObject().Path() << ": " << tableName << " has " << entries
              << " entries but " << levelName << " goes up to " << level.MaxValue()
              << (entries == 0 ? "; the level is ignored" : "; higher levels use the last entry")
              << '\n';
}

namespace {

// How long the player still counts as paying after a paying zone last said so: a few physics
// steps, so that frames without a step in between do not flicker.
constexpr double kPayingHold = 0.1;

}  // namespace

void Player::MarkPaying() {
    _markedPayingAt = time().time();
}

bool Player::IsPaying() const {
    return time().time() - _markedPayingAt <= kPayingHold;
}

GF_REGISTER_COMPONENT(Player);

}  // namespace gf
