// The order display on the delivery board: the delivered and wanted counts of the DeliveryMachine's
// order ("3/10"), the picture of the ordered kind and, when the board has one, its name. Rewrites
// the counts only when a number changed.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace platform {
class UiImage;
class UiText;
}  // namespace platform

namespace gf {

class DeliveryMachine;

class OrderMonitor : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_deliveryMachine", &OrderMonitor::_deliveryMachine, platform::Required());
        f("_monitorTextField", &OrderMonitor::_monitorTextField, platform::Required());
        f("_iconImageField", &OrderMonitor::_iconImageField, platform::Required());
        f("_iconSprites", &OrderMonitor::_iconSprites);
        f("_kindTextField", &OrderMonitor::_kindTextField);
    }

    void Start() override;
    void OnDestroy() override;

  private:
    void RefreshCounts();
    void RefreshIcon();

    // Scene configuration.
    DeliveryMachine* _deliveryMachine = nullptr;
    platform::UiText* _monitorTextField = nullptr;
    platform::UiImage* _iconImageField = nullptr;
    // One picture per kind, WATCH to CAMERA.
    std::vector<std::string> _iconSprites;
    // The kind's name under the picture (may be none).
    platform::UiText* _kindTextField = nullptr;

    // State: what is shown.
    int _itemsCount = -1;
    int _maxItemsCount = -1;
    platform::EventToken _typeToken = 0;
    platform::EventToken _countToken = 0;
    platform::EventToken _sizeToken = 0;
};

}  // namespace gf
