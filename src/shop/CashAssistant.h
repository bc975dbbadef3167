// A hired cashier: stands at its cash desk (CashMachine) for good once hired and serves it as its
// cash worker. Its time per sale follows its saved speed level (SaveableVariable) through a level
// table.
#pragma once

#include <vector>

#include "items/ICashWorker.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace gf {

class SaveableVariable;

class CashAssistant : public platform::Component, public ICashWorker {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_speedLevel", &CashAssistant::_speedLevel, platform::Required());
        f("_byeTimeByLevelValues", &CashAssistant::_byeTimeByLevelValues);
    }

    void Start() override;
    void OnDestroy() override;

    // ICashWorker: seconds per sale at the current speed level.
    float GetByeTime() const override { return _byeTime; }
    // The saved speed level its seconds per sale follow.
    SaveableVariable* SpeedLevel() const { return _speedLevel; }

  private:
    void OnSpeedLevelChanged(int level);

    // Scene configuration.
    SaveableVariable* _speedLevel = nullptr;
    // Seconds per sale, by speed level.
    std::vector<float> _byeTimeByLevelValues;

    // State.
    float _byeTime = 0.0f;
    platform::EventToken _speedLevelToken = 0;
};

}  // namespace gf
