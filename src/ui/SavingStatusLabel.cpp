/*
 * Keeps a label's visibility opposite to the saving state, taking the first state from
 * GameVariables and later ones from SavingStatusEvent.
 */
#include "ui/SavingStatusLabel.h"

#include <cassert>

#include "core/EventManager.h"
#include "core/GameVariables.h"
#include "platform/scene/ComponentRegistry.h"

namespace gf {

void SavingStatusLabel::Awake() {
    assert(_label != nullptr && "the saving status label needs its label object");
    // Fields declares no need for GameVariables, so the instance may be null here; the label then
    // starts hidden.
    const GameVariables* variables = GameVariables::Instance();
    _label->SetActive(variables != nullptr && !variables->IsSaving());
    EventManager::AddListener(this, &SavingStatusLabel::OnSavingStatus);
}

void SavingStatusLabel::OnDestroy() {
    EventManager::RemoveListener(this, &SavingStatusLabel::OnSavingStatus);
}

void SavingStatusLabel::OnSavingStatus(SavingStatusEvent& evt) {
    _label->SetActive(!evt.IsSaving);
}

GF_REGISTER_COMPONENT(SavingStatusLabel);

}  // namespace gf
