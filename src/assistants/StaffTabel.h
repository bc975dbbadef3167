// The staff board: a station tied to a Machine of its own, bought like any other machine. Once
// its machine is created it hires the assistants: as many shop assistants (ShopAssistant) and
// production assistants (ProductionAssistant) as two saved counts say, and more whenever a count
// is raised (lowering one dismisses nobody). Every assistant it hires gets the room's machines,
// shelves and basket and follows the same two saved levels of assistant speed and power. A purchase
// during play shows the board's camera for a moment; a machine restored at level start does not.
//
// It listens to its machine before the machine restores itself (ExecutionOrder), so that the
// assistants of a saved game are hired again at every level start. It keeps only its two counters,
// never the assistants, which belong to the room once hired.
#pragma once

#include <vector>

#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace platform {
class GameObject;
class Template;
}  // namespace platform

namespace gf {

class DyeMachine;
class HangerMachine;
class Machine;
class PrintMachine;
class SaveableVariable;

class StaffTabel : public platform::Component {
  public:
    // Before the machines' start-up, in which a saved machine announces its creation.
    static constexpr int ExecutionOrder = -10;
    // The camera view waits for this long after the board's first frame, and the hiring for
    // this long after the machine's creation: a machine restored at start gets no view.
    static constexpr float ViewAllowedAfter = 5.0f;
    static constexpr float HireDelay = 3.0f;

    template <class F>
    static void Fields(F& f) {
        f("_staffMachine", &StaffTabel::_staffMachine, platform::Required());
        f("_cameraObject", &StaffTabel::_cameraObject);
        f("_initViewDuration", &StaffTabel::_initViewDuration);
        f("_spawnPoint", &StaffTabel::_spawnPoint, platform::Required());
        f("_productionAssistantPrefab", &StaffTabel::_productionAssistantPrefab,
          platform::Required());
        f("_shopAssistantPrefab", &StaffTabel::_shopAssistantPrefab, platform::Required());
        f("_dyeMachines", &StaffTabel::_dyeMachines);
        f("_printMachines", &StaffTabel::_printMachines);
        f("_hangers", &StaffTabel::_hangers);
        f("_basketPosition", &StaffTabel::_basketPosition);
        f("_managersCount", &StaffTabel::_managersCount, platform::Required());
        f("_loadersCount", &StaffTabel::_loadersCount, platform::Required());
        f("_dronesSpeed", &StaffTabel::_dronesSpeed, platform::Required());
        f("_dronesPower", &StaffTabel::_dronesPower, platform::Required());
    }

    void Start() override;
    // A board hidden during its camera view leaves its camera off.
    void OnDisable() override;
    void OnDestroy() override;

    // Assistants hired in this level run.
    int ShopAssistantCount() const { return _currentShopAssistantCount; }
    int ProductionAssistantCount() const { return _currentProductionAssistantCount; }
    // The saved counts and levels, for the board's popup.
    // The machine bought to open the board; nullptr once it is gone.
    Machine* StaffMachine() const;
    SaveableVariable* ManagersCount() const { return _managersCount; }
    SaveableVariable* LoadersCount() const { return _loadersCount; }
    SaveableVariable* DronesSpeed() const { return _dronesSpeed; }
    SaveableVariable* DronesPower() const { return _dronesPower; }
    // The camera view is playing.
    bool IsViewing() const { return IsRunning(_viewRoutine); }

  private:
    void OnMachineCreated(Machine& machine);
    platform::Routine InitCoroutine();
    platform::Routine CreateCoroutine(float delay);
    platform::Routine InitViewCoroutine();
    void SpawnShopAssistants(int finalCount);
    void SpawnProductionAssistants(int finalCount);
    void CreateShopAssistant();
    void CreateProductionAssistant();
    void StopListening();

    // Scene configuration.
    platform::Ref<Machine> _staffMachine;
    platform::GameObject* _cameraObject = nullptr;
    float _initViewDuration = 2.0f;
    platform::GameObject* _spawnPoint = nullptr;
    const platform::Template* _productionAssistantPrefab = nullptr;
    const platform::Template* _shopAssistantPrefab = nullptr;
    std::vector<platform::Ref<DyeMachine>> _dyeMachines;
    std::vector<platform::Ref<PrintMachine>> _printMachines;
    std::vector<platform::Ref<HangerMachine>> _hangers;
    platform::GameObject* _basketPosition = nullptr;
    SaveableVariable* _managersCount = nullptr;
    SaveableVariable* _loadersCount = nullptr;
    SaveableVariable* _dronesSpeed = nullptr;
    SaveableVariable* _dronesPower = nullptr;

    // State.
    int _currentProductionAssistantCount = 0;
    int _currentShopAssistantCount = 0;
    bool _flag1 = false;  // the first seconds of the run are over: a creation now is a purchase
    platform::EventToken _machineToken = 0;
    platform::EventToken _managersToken = 0;
    platform::EventToken _loadersToken = 0;
    platform::RoutineHandle _initRoutine;
    platform::RoutineHandle _createRoutine;
    platform::RoutineHandle _viewRoutine;
};

}  // namespace gf
