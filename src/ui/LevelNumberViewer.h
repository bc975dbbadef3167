// Shows "LEVEL " and the current level number in a UiText: GameVariables' number before the first
// frame, then each ChangeLevelNumberEvent.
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
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnChangeLevelNumber(ChangeLevelNumberEvent& evt);
    void Display();

    platform::UiText* _textField = nullptr;
    int _currentLevelNumber = 0;
};

}  // namespace gf
