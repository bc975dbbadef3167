// The count label over a stack ("3/5"): listens to the stack's ChangeItemsCountEvent, rewrites its
// UiText when the count or the capacity changed and, if asked to, gives a medium haptic pulse on
// every change. Listens only while enabled and catches up when enabled again. Given the player
// whose pile it counts, it hides the text while the pile is empty and the player is paying at a
// pad, where the pad's own caption and price stand under it.
#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace platform {
class UiText;
}  // namespace platform

namespace gf {

class ItemsStack;
class Player;

class ItemStackMonitor : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("itemsStack", &ItemStackMonitor::itemsStack);
        f("_isVibrate", &ItemStackMonitor::_isVibrate);
        f("_monitorTextField", &ItemStackMonitor::_monitorTextField);
        f("_payingPlayer", &ItemStackMonitor::_payingPlayer);
    }

    ItemsStack* itemsStack = nullptr;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend struct ItemStackMonitorTestAccess;

    void Listen();
    void StopListening();
    void OnChangeItemsCount();
    // Rewrites the label if the count or the capacity differs from what it shows.
    void UpdateMonitor();

    bool _isVibrate = false;
    platform::UiText* _monitorTextField = nullptr;
    Player* _payingPlayer = nullptr;

    int _itemsCount = -1;
    int _maxItemsCount = -1;
    platform::EventToken _changeToken = 0;
    bool _started = false;
};

}  // namespace gf
