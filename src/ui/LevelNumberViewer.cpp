#include "ui/LevelNumberViewer.h"

#include <cassert>
#include <string>

#include "core/EventManager.h"
#include "core/GameVariables.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UiText.h"

namespace gf {

void LevelNumberViewer::Awake() {
    EventManager::AddListener(this, &LevelNumberViewer::OnChangeLevelNumber);
}

void LevelNumberViewer::Start() {
    const GameVariables* variables = GameVariables::Instance();
    assert(variables != nullptr && "the level label reads the GameVariables");
    _currentLevelNumber = variables->LevelNumber();
    Display();
}

void LevelNumberViewer::OnDestroy() {
    EventManager::RemoveListener(this, &LevelNumberViewer::OnChangeLevelNumber);
}

void LevelNumberViewer::OnChangeLevelNumber(ChangeLevelNumberEvent& evt) {
    _currentLevelNumber = evt.CurrentLevelNumber;
    Display();
}

void LevelNumberViewer::Display() {
    _textField->SetText(LevelTextPrefix + std::to_string(_currentLevelNumber));
}

GF_REGISTER_COMPONENT(LevelNumberViewer);

}  // namespace gf
