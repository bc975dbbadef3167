// The goal of a level: a target sum the player fills from the coins in the bank's paying zone, in
// partial payments that survive restarts (saved through GameVariables under the bank's object
// name + "CurrentSum"). Once the sum is complete it announces it and, one second later, opens (or
// creates) the follow-up machine and asks the GameController for the next level; in the last room
// it asks it to complete the factory instead, and the level number stays. A bank found full at a
// launch moves on only if the level number is still that of its room (the advance was cut short).
// When its own machine is bought during play it shows itself with a short camera view.
// NextLevelBankViewer and BigBankModelAnimationController present it; SpendMoneyToBankArea pays
// into it.
#pragma once

#include <string>
#include <vector>

#include "core/GameVariables.h"
#include "platform/base/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"
#include "production/Machine.h"

namespace gf {

class NextLevelBank : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f(platform::Needs<GameVariables>());
        f("_isIterateLevel", &NextLevelBank::_isIterateLevel);
        f("_bankMachine", &NextLevelBank::_bankMachine);
        f("_nextMachine", &NextLevelBank::_nextMachine);
        f("_createNextMachine", &NextLevelBank::_createNextMachine);
        f("_targetSum", &NextLevelBank::_targetSum);
        f("_cameraObject", &NextLevelBank::_cameraObject, platform::Required());
        f("_initViewDelay", &NextLevelBank::_initViewDelay);
        f("_initViewDuration", &NextLevelBank::_initViewDuration);
    }

    static constexpr const char* CurrentSumSaveKey = "CurrentSum";
    // Seconds between reaching the target and moving on.
    static constexpr float GoNextDelay = 1.0f;
    // Seconds after the first frame before the bank machine's creation is watched.
    static constexpr float WatchMachineDelay = 5.0f;

    // Raised with the new paid sum after every write of it, the one made while loading included.
    platform::Event<int> CurrentSumChangedEvent;
    // Raised when the paid sum becomes equal to the target.
    platform::Event<> TargetSumReachedEvent;

    void Start() override;
    void OnDestroy() override;
    // The key of the paid sum.
    void CollectSaveKeys(std::vector<std::string>& keys) const override;

    // Adds a payment, cut into 0 … what is still missing. The bank never touches the player's
    // coins: the paying zone takes them first.
    void AddMoney(int value);

    int TargetSum() const { return _targetSum; }
    int CurrentSum() const { return _currentSum; }
    bool IsTargetSumReached() const { return _isTargetSumReached; }
    // The preferences key of the paid sum (valid from the first frame on).
    std::string SaveKey() const { return SaveKeyFor(_saveKeyPrefix); }

  protected:
    // Reads the saved sum (0 when absent) and writes it through SetCurrentSum.
    virtual void LoadCurrentSum();
    virtual void SaveCurrentSum();

  private:
    friend struct NextLevelBankTestAccess;

    std::string SaveKeyFor(const std::string& prefix) const { return prefix + _currentSumSaveKey; }
    void SetCurrentSum(int value);
    void TargetSumReached();
    void OnMachineCreated(Machine& machine);
    platform::Routine GoNextCoroutine();
    platform::Routine InitCoroutine();
    platform::Routine InitViewCoroutine();

    // Scene configuration.
    bool _isIterateLevel = true;
    Machine* _bankMachine = nullptr;
    Machine* _nextMachine = nullptr;
    bool _createNextMachine = false;
    int _targetSum = 0;
    platform::GameObject* _cameraObject = nullptr;
    float _initViewDelay = 1.0f;
    float _initViewDuration = 0.0f;

    // State.
    std::string _currentSumSaveKey = CurrentSumSaveKey;
    std::string _saveKeyPrefix;
    bool _isTargetSumReached = false;
    // The saved sum is being loaded; the target was reached by a payment of this launch.
    bool _isLoading = false;
    bool _isFilledInPlay = false;
    int _currentSum = 0;
    platform::EventToken _machineCreatedToken = 0;
    platform::RoutineHandle _goNextCoroutine;
    platform::RoutineHandle _initCoroutine;
    platform::RoutineHandle _initViewCoroutine;
};

}  // namespace gf
