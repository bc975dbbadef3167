// The zone at a machine's output that serves one carrier at a time: it keeps the carriers inside
// in order of entry and hands the output's items, one per cooldown, to the one that came last.
// A carrier that is full is dropped from the list, and the one before it is served. Listens to
// trigger enter and leave of carriers' bodies (IItemCollector) and empties the output ItemsStack
// in its frame updates; progress displays watch its two notifications.
#pragma once

#include <vector>

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace gf {

class IItemCollector;
class ItemsStack;

class GetItemArea1 : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("itemsStack", &GetItemArea1::itemsStack);
        f("_takeItemCollDown", &GetItemArea1::_takeItemCollDown);
        f("_onlyDye", &GetItemArea1::_onlyDye);
        f("_onlyClothes", &GetItemArea1::_onlyClothes);
    }

    // When IsCollecting changes.
    platform::Event<> CollectingStatusChangedEvent;
    // When a carrier joins or leaves the list.
    platform::Event<> ChangeCollectorEvent;

    // The output stack this zone empties.
    ItemsStack* itemsStack = nullptr;

    float TakeItemCollDown() const { return _takeItemCollDown; }
    float NextCollectTimer() const { return _nextCollectTimer; }
    bool IsCollecting() const { return _isCollecting; }
    // The carrier being served: the last one in, or nullptr when the zone is empty.
    IItemCollector* ItemCollector() const;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

  private:
    void SetCollecting(bool collecting);
    void RemoveCollector(std::size_t index);

    float _takeItemCollDown = 0.2f;
    bool _onlyDye = false;
    bool _onlyClothes = false;
    bool _isCollecting = false;
    float _nextCollectTimer = 0.0f;
    std::vector<IItemCollector*> _itemCollectors;
};

}  // namespace gf
