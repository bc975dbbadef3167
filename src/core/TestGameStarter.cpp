/*
 * Listens for level starts from Awake until OnDestroy and switches the configured object on at
 * each one. It never switches the object off, so repeated starts leave it active.
 */
#include "core/TestGameStarter.h"

#include <cassert>

#include "core/EventManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace gf {

void TestGameStarter::Awake() {
    EventManager::AddListener(this, &TestGameStarter::OnGameStart);
}

void TestGameStarter::OnDestroy() {
    EventManager::RemoveListener(this, &TestGameStarter::OnGameStart);
}

void TestGameStarter::OnGameStart(GameStartEvent&) {
    assert(_enablingObject != nullptr && "the test starter needs an object to switch on");
    _enablingObject->SetActive(true);
}

GF_REGISTER_COMPONENT(TestGameStarter);

}  // namespace gf
