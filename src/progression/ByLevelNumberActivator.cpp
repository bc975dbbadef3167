/*
 * Compares the level number with a threshold at start and, if it falls short, again when a change
 * event arrives, then puts two optional objects into opposite states.
 */
#include "progression/ByLevelNumberActivator.h"

#include <cassert>

#include "core/EventManager.h"
#include "core/GameVariables.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace gf {

void ByLevelNumberActivator::Start() {
    const GameVariables* variables = GameVariables::Instance();
    assert(variables != nullptr && "the level number is read from the GameVariables");
    _isActive = variables->LevelNumber() >= _activateLevelNumber;
    Show();
    // Activation is one-way, so a threshold already met leaves nothing to listen for.
    if (!_isActive) {
        EventManager::AddListener(this, &ByLevelNumberActivator::OnChangeLevelNumber);
        _isListening = true;
    }
}

void ByLevelNumberActivator::OnDestroy() {
    if (_isListening)
        EventManager::RemoveListener(this, &ByLevelNumberActivator::OnChangeLevelNumber);
    _isListening = false;
}

void ByLevelNumberActivator::OnChangeLevelNumber(ChangeLevelNumberEvent& evt) {
    // With a threshold of 5, a change to 4 returns here and 5 switches the objects; after that
    // _isActive stops later events, even a drop back to 4.
    if (_isActive || evt.CurrentLevelNumber < _activateLevelNumber)
        return;
    _isActive = true;
    Show();
}

void ByLevelNumberActivator::Show() {
    if (_activeState != nullptr)
        _activeState->SetActive(_isActive);
    if (_deactiveState != nullptr)
        _deactiveState->SetActive(!_isActive);
}

GF_REGISTER_COMPONENT(ByLevelNumberActivator);

}  // namespace gf
