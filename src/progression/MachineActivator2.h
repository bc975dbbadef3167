// Sells one open machine for its price in any number of partial payments. The paying zone
// (SpendMoneyArea) takes the coins and hands each payment to AddMoney; the sum paid so far is saved
// through GameVariables under the parent object's name + "CurrentSum", so a partly paid machine
// stays partly paid across restarts. Once the whole price is in, the machine is created 0.7 s
// later. MachineActivator2Viewer shows what is still missing.
#pragma once

#include <string>
#include <vector>

#include "core/GameVariables.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace gf {

class Machine;

class MachineActivator2 : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f(platform::Needs<GameVariables>());
        f("_machine", &MachineActivator2::_machine);
        f("_cost", &MachineActivator2::_cost);
    }

    static constexpr const char* CurrentSumSaveKey = "CurrentSum";
    // Between the last payment and the creation of the machine.
    static constexpr float CreateMachineDelay = 0.7f;

    // The machine it sells, or nullptr.
    Machine* SoldMachine() const { return _machine; }

    // Raised with the new paid sum after every write of it, the one made while loading included.
    platform::Event<int> CurrentSumChangedEvent;
    // Raised once, when the paid sum becomes the price.
    platform::Event<> TargetSumReachedEvent;

    // Builds the save key from the parent's name and loads the paid sum.
    void Start() override;
    // The key of the paid sum (none without a parent).
    void CollectSaveKeys(std::vector<std::string>& keys) const override;

    // Adds a payment, cut into 0 … what is still missing. The caller has taken the coins already.
    void AddMoney(int value);

    bool IsTargetSumReached() const { return _isTargetSumReached; }
    int Cost() const { return _cost; }
    int CurrentSum() const { return _currentSum; }
    // The machine it sells.
    Machine* TargetMachine() const { return _machine; }
    // The preferences key of the paid sum (empty before the start-up).
    std::string SaveKey() const;

  protected:
    virtual void LoadCurrentSum();
    virtual void SaveCurrentSum();

  private:
    friend struct MachineActivator2TestAccess;

    // The key for a prefix; empty for an empty prefix.
    std::string SaveKeyFor(const std::string& prefix) const;
    void SetCurrentSum(int value);
    void OnTargetSumReached();
    platform::Routine DelayCreateMachineCoroutine();

    // Scene configuration.
    Machine* _machine = nullptr;
    int _cost = 0;

    // State.
    const std::string _currentSumSaveKey = CurrentSumSaveKey;
    std::string _saveKeyPrefix;
    bool _isTargetSumReached = false;
    int _currentSum = 0;
    platform::RoutineHandle _createMachineRoutine;
};

}  // namespace gf
