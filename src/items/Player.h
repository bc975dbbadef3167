// The player character: walks where the on-screen joystick points, relative to the main camera,
// through its AgentMover, and carries an ItemsStack on its back. Its walking speed and its carrying
// capacity follow two saved upgrade levels (SaveableVariable) through level tables. Zones and
// machines talk to it as an IItemCollector, the cash desk as an ICashWorker; paying and upgrade
// zones recognise the player's body by this component. What it picks up and puts down is heard
// (the world's Audio). A restart of the level (LevelRestartEvent) puts it back where its room
// placed it, with what it carries.
#pragma once

#include <vector>

#include "core/GameEvents.h"
#include "items/ICashWorker.h"
#include "items/StackCollector.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace platform {
class Camera;
class Joystick;
}  // namespace platform

namespace gf {

class AgentMover;
class ItemsStack;
class SaveableVariable;

class Player : public platform::Component, public StackCollector, public ICashWorker {
  public:
    Player() : StackCollector(true, true) {}

    // Seconds per sale while the player serves a cash desk.
    static constexpr float ByeTime = 0.1f;

    template <class F>
    static void Fields(F& f) {
        f("_mover", &Player::_mover, platform::Required());
        f("itemsStack", &Player::itemsStack, platform::Required());
        f("_dyeCollecting", &Player::_dyeCollecting);
        f("_clothesCollecting", &Player::_clothesCollecting);
        f("_speedLevel", &Player::_speedLevel, platform::Required());
        f("_speedByLevelValues", &Player::_speedByLevelValues);
        f("_powerLevel", &Player::_powerLevel, platform::Required());
        f("_powerByLevelValues", &Player::_powerByLevelValues);
    }

    // The pile on the character's back.

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    AgentMover* Mover() const { return _mover; }
    // The saved upgrade levels, for the upgrade panels.
    SaveableVariable* SpeedLevel() const { return _speedLevel; }
    SaveableVariable* PowerLevel() const { return _powerLevel; }

    // ICashWorker.
    float GetByeTime() const override { return _byeTime; }

    // A paying zone tells the player it stands in it, every physics step it does; the player
    // counts as paying until a few steps after the last of them.
    void MarkPaying();
    bool IsPaying() const;

    // IItemCollector, with the pick-up and put-down sounds.
    void AddItem(CollectableItem* item) override;
    bool TryExtractItem(CollectableItem*& outItem) override;
    bool TryExtractDye(Dye*& outDye, ColorType color) override;
    bool TryExtractClothes(Clothes*& outClothes, ClothesType type,
                           const std::vector<ColorType>& colors) override;
    bool TryExtractClothes(Clothes*& outClothes, ClothesType type) override;

  private:
    void OnLevelRestart(LevelRestartEvent& evt);
    // Plays the put-down sound if `extracted`; returns it.
    bool Dropped(bool extracted);
    void Listen();
    void StopListening();
    void ApplySpeedLevel(int level);
    void ApplyPowerLevel(int level);
    // Tells stderr once if a level table lacks entries for some saved levels.
    void CheckTable(std::size_t entries, const SaveableVariable& level, const char* tableName,
                    const char* levelName) const;

    AgentMover* _mover = nullptr;
    SaveableVariable* _speedLevel = nullptr;
    std::vector<float> _speedByLevelValues;  // walking speed by speed level
    SaveableVariable* _powerLevel = nullptr;
    std::vector<int> _powerByLevelValues;  // pile capacity by power level
    const float _byeTime = ByeTime;
    // Game time of the last MarkPaying.
    double _markedPayingAt = -1.0e9;

    platform::Joystick* _joystick = nullptr;
    // Where the room placed the player; a restart brings it back here.
    platform::Vec3 _startPosition{0.0f};
    platform::Quat _startRotation = platform::IdentityQuat();
    bool _isRestartListened = false;
    platform::EventToken _speedToken = 0;
    platform::EventToken _powerToken = 0;
    bool _started = false;
};

}  // namespace gf
