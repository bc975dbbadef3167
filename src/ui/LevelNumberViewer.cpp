/*
 * Writes a prefixed level number into a text field. Start takes the first number from
 * GameVariables; after that one of two bus events supplies it, chosen by _followsRoom, and both
 * paths end in Display.
 */
#include "ui/LevelNumberViewer.h"

#include <string>

#include "core/EventManager.h"
#include "core/GameVariables.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UiText.h"

namespace gf {

void LevelNumberViewer::Awake() {
    EventManager::AddListener(this, &LevelNumberViewer::OnChangeLevelNumber);
    // Both listeners are added whatever _followsRoom says; each handler checks the flag and drops
    // the event when it is not the chosen source.
    EventManager::AddListener(this, &LevelNumberViewer::OnRoomShown);
}

void LevelNumberViewer::Start() {
    const GameVariables& variables = GameVariables::RequireInstance();
    _currentLevelNumber = variables.LevelNumber();
    Display();
}

void LevelNumberViewer::OnDestroy() {
    EventManager::RemoveListener(this, &LevelNumberViewer::OnChangeLevelNumber);
    EventManager::RemoveListener(this, &LevelNumberViewer::OnRoomShown);
}

void LevelNumberViewer::OnChangeLevelNumber(ChangeLevelNumberEvent& evt) {
    // The new number is not stored either, so the text keeps the old level until OnRoomShown
    // brings the next one.
    if (_followsRoom)
        return;
    _currentLevelNumber = evt.CurrentLevelNumber;
    Display();
}

void LevelNumberViewer::OnRoomShown(RoomShownEvent& evt) {
    if (!_followsRoom)
        return;
    _currentLevelNumber = evt.LevelNumber;
    Display();
}

void LevelNumberViewer::Display() {
    _textField->SetText(LevelTextPrefix + std::to_string(_currentLevelNumber));
}

GF_REGISTER_COMPONENT(LevelNumberViewer);

}  // namespace gf
