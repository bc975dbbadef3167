// Shows "LEVEL " and the current level number in a UiText: GameVariables' number before the first
// frame, then each ChangeLevelNumberEvent; with `_followsRoom` a new number waits until the room
// loader has shown its room (RoomShownEvent), so that the old room's curtain and its "level
// complete" banner still go with the old number.
#pragma once

#include "core/GameEvents.h"
#include "core/GameVariables.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiText.h"

namespace gf {

class LevelNumberViewer : public platform::Component {
  public:
    static constexpr const char* LevelTextPrefix = "LEVEL ";

    template <class F>
    static void Fields(F& f) {
        f(platform::Needs<GameVariables>());
        f("_textField", &LevelNumberViewer::_textField, platform::Required());
        f("_followsRoom", &LevelNumberViewer::_followsRoom);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnChangeLevelNumber(ChangeLevelNumberEvent& evt);
    void OnRoomShown(RoomShownEvent& evt);
    void Display();

    platform::UiText* _textField = nullptr;
    bool _followsRoom = false;
    int _currentLevelNumber = 0;
};

}  // namespace gf
