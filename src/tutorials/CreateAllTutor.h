// Leads the player through the first production loop with a screen-edge arrow, one thing at a
// time: take components, feed the device machine, take the device, put it on the shelf, serve the
// sale. It starts once its previous machine is created and, when the loop is done, creates its end
// machine, whose saved creation is how the tutorial remembers that it is over: while the end
// machine is created it never runs again. Listens to the stacks' and the shelf's changes; makes
// its arrow through BorderArrowService.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "tutorials/ITutor.h"

namespace platform {
class GameObject;
}

namespace gf {

class BorderArrow;
class HangerMachine;
class ItemsStack;
class Machine;

class CreateAllTutor : public platform::Component, public ITutor {
  public:
    static constexpr int StepsCount = 5;

    template <class F>
    static void Fields(F& f) {
        f("_previousMachine", &CreateAllTutor::_previousMachine, platform::Required());
        f("_tutorEndMacine", &CreateAllTutor::_tutorEndMacine, platform::Required());
        f("_arrowPoints", &CreateAllTutor::_arrowPoints, platform::NonEmpty());
        f("_playerItemStack", &CreateAllTutor::_playerItemStack, platform::Required());
        f("_printerInItemStack", &CreateAllTutor::_printerInItemStack, platform::Required());
        f("_printerOutItemStack", &CreateAllTutor::_printerOutItemStack, platform::Required());
        f("_hanger", &CreateAllTutor::_hanger, platform::Required());
        f("_moneyItemStack", &CreateAllTutor::_moneyItemStack, platform::Required());
    }

    void Start() override;
    void OnDestroy() override;

    bool IsActive() const { return _isActive; }
    // 1 … 5 while active; 0 before.
    int Step() const { return _step; }
    // "waiting", "step 1" … "step 5" or "done".
    std::string State() const override;
    // The arrow while active, else nullptr.
    BorderArrow* Arrow() const;

  private:
    // Removes the tutorial for good when its end machine is created; true then.
    bool RemoveIfDone();
    void OnPreviousMachineCreated(Machine& machine);
    void StartTutor();
    void GoToStep(int step);
    void OnPlayerItemsChanged();
    void OnPrinterInItemsChanged();
    void OnPrinterOutItemsChanged();
    void OnClothesAdded(HangerMachine& hanger);
    void OnMoneyItemsChanged();
    void StopTutor();
    void StopListening();

    // Scene configuration.
    Machine* _previousMachine = nullptr;
    Machine* _tutorEndMacine = nullptr;
    std::vector<platform::GameObject*> _arrowPoints;  // the arrow's target of each step
    ItemsStack* _playerItemStack = nullptr;
    ItemsStack* _printerInItemStack = nullptr;
    ItemsStack* _printerOutItemStack = nullptr;
    HangerMachine* _hanger = nullptr;
    ItemsStack* _moneyItemStack = nullptr;

    // State.
    platform::Ref<BorderArrow> _arrow;
    bool _isActive = false;
    bool _isDone = false;
    int _step = 0;
    int _lastPrinterOutSize = 0;
    platform::EventToken _previousToken = 0;
    platform::EventToken _playerToken = 0;
    platform::EventToken _printerInToken = 0;
    platform::EventToken _printerOutToken = 0;
    platform::EventToken _hangerToken = 0;
    platform::EventToken _moneyToken = 0;
};

}  // namespace gf
