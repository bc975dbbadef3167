// Shows the model of a device item's kind and gives the item the height that kind takes in a
// pile. Listens to the device's kind changes; hides and shows the per-kind model objects.
#pragma once

#include <vector>

#include "items/ClothesType.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace gf {

class Clothes;
class CollectableItem;

class DeviceModelViewer : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_clothesItem", &DeviceModelViewer::_clothesItem, platform::Required());
        f("_item", &DeviceModelViewer::_item, platform::Required());
        f("_iconsObjects", &DeviceModelViewer::_iconsObjects);
        f("_itemSizeByType", &DeviceModelViewer::_itemSizeByType, platform::NonEmpty());
    }

    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnChangeType(ClothesType type);
    void Refresh();

    Clothes* _clothesItem = nullptr;
    CollectableItem* _item = nullptr;
    // One model per kind, in ClothesType order.
    std::vector<platform::GameObject*> _iconsObjects;
    // The item's height in a pile, per kind.
    std::vector<float> _itemSizeByType;
    int _currentModelId = 0;

    platform::EventToken _typeToken = 0;
};

}  // namespace gf
