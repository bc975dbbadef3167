/*
 * Routes open and close requests to four popups, the overlay being a Popup like the others.
 * GameStartEvent and StartPromptEvent lead to the same public methods that outside callers use.
 * Only the instance that claims the singleton listens to the bus.
 */
#include "ui/UIController.h"

#include <cassert>

#include "core/EventManager.h"
#include "platform/app/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "ui/Popup.h"

namespace gf {
namespace {

Popup& Checked(Popup* popup) {
    // Each open and close passes through here, so an unset field stops with this message in builds
    // that keep asserts.
    assert(popup != nullptr && "the UIController is missing one of its popups");
    return *popup;
}

}  // namespace

void UIController::Awake() {
    if (!ClaimInstance())
        return;
    EventManager::AddListener(this, &UIController::OnGameStart);
    EventManager::AddListener(this, &UIController::OnStartPrompt);
}

void UIController::OnDestroy() {
    if (!ReleaseInstance())
        return;
    EventManager::RemoveListener(this, &UIController::OnGameStart);
    EventManager::RemoveListener(this, &UIController::OnStartPrompt);
}

void UIController::OnGameStart(GameStartEvent&) {
    // Opens the overlay and leaves the start popup alone, which closes itself from its own button
    // handler.
    ViewGameOverlay();
}

void UIController::OnStartPrompt(StartPromptEvent&) {
    OpenStartPopup();
}

void UIController::OpenStartPopup() {
    Checked(_startPopup).OpenPopup();
}

void UIController::CloseStartPopup() {
    Checked(_startPopup).ClosePopup();
}

void UIController::OpenWinPopup() {
    Checked(_winPopup).OpenPopup();
}

void UIController::CloseWinPopup() {
    Checked(_winPopup).ClosePopup();
}

void UIController::OpenLosePopup() {
    Checked(_losePopup).OpenPopup();
}

void UIController::CloseLosePopup() {
    Checked(_losePopup).ClosePopup();
}

void UIController::ViewGameOverlay() {
    Checked(_overlay).OpenPopup();
}

void UIController::HideGameOverlay() {
    Checked(_overlay).ClosePopup();
}

void UIController::CloseAll() {
    // Callers need not know which popups are open: ClosePopup returns at once for one that is not
    // active in the scene.
    CloseStartPopup();
    CloseWinPopup();
    CloseLosePopup();
    HideGameOverlay();
}

GF_REGISTER_COMPONENT(UIController);

}  // namespace gf
