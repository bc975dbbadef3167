// The unlocking state every machine of a level shares: closed, open (its placeholder is shown and
// it can be bought) or created (its body is shown and it runs). Saves that state through
// GameVariables under keys made from its object's name, follows the creation of an optional
// previous machine, and announces opening, creation and changes of its working flag to the next
// machines of its chain, the activators, viewers and indicators.
//
// Machines load their state before their first frame in no fixed order. A machine asked to open or
// to be created before its own start-up (by a listener that runs in another machine's start-up)
// first runs its start-up, so that the saved state is read before anything is written over it.
#pragma once

#include <string>
#include <vector>

#include "core/GameVariables.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace gf {

class SaveableVariable;

class Machine : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f(platform::Needs<GameVariables>());
        f("_blank", &Machine::_blank);  // optional: a machine may have no look before it is bought
        f("_body", &Machine::_body, platform::Required());
        f("_defaultOpen", &Machine::_defaultOpen);
        f("_defaultCreated", &Machine::_defaultCreated);
        f("_optionalPreviousMachine", &Machine::_optionalPreviousMachine);
        f("_isCreateWithPrevious", &Machine::_isCreateWithPrevious);
    }

    // The start of every machine's preferences keys, followed by the machine's object name.
    static constexpr const char* SaveKeyStart = "_Machine-";

    // Raised with this machine at the end of every CreateMachine.
    platform::Event<Machine&> CreateMachineEvent;
    // Raised with this machine at the end of every OpenMachine that opens it.
    platform::Event<Machine&> OpenMachineEvent;
    // Raised with this machine whenever IsWork changes value.
    platform::Event<Machine&> WorkStatusChangedEvent;

    void Start() override;
    void OnDestroy() override;
    // The keys of both flags.
    void CollectSaveKeys(std::vector<std::string>& keys) const override;

    // Opens a machine that is not created: shows the placeholder, saves, announces. Repeats the
    // save and the announcement on an open machine; does nothing on a created one.
    virtual void OpenMachine();
    // Creates the machine: hides the placeholder, shows the body, saves, announces. A second call
    // repeats every step.
    virtual void CreateMachine();

    const std::string& SaveKeyPrefix() const { return _saveKeyPrefix; }
    bool IsOpen() const { return _isOpen; }
    bool IsCreated() const { return _isCreated; }
    // The look shown once the machine is created.
    platform::GameObject* Body() const { return _body; }
    bool IsWork() const { return _isWork; }
    // The start-up has run (the saved state is loaded).
    bool IsInitialized() const { return _isInitialized; }
    // Runs the start-up now if it has not run yet, so that a reader whose own start-up may come
    // first (a tutorial that is over once its machine is created) sees the saved state.
    void EnsureInitialized() {
        if (!_isInitialized)
            InitializeFor(Request::None);
    }
    // The machine whose creation opens (or creates) this one, or nullptr.
    Machine* OptionalPreviousMachine() const { return _optionalPreviousMachine; }

    // One saved level of a machine (its speed, storage, ...) under a short name for reports.
    struct NamedLevel {
        const char* name;
        const SaveableVariable* level;
    };
    // Appends the machine's saved levels; a machine without any appends nothing.
    virtual void CollectLevels(std::vector<NamedLevel>& /*levels*/) const {}

  protected:
    // Start-up: hides both looks, loads the saved state and shows it. Runs once.
    virtual void Initialize();
    // Reads the saved state, then the chain and the configured defaults.
    virtual void LoadData();
    // Writes both flags at once.
    virtual void SaveData();

    // Announces a change; writing the current value does nothing.
    void SetIsWork(bool value);

  private:
    friend struct MachineTestAccess;

    // What the call that set off an early start-up is about to do itself.
    enum class Request { None, Open, Create };

    void InitializeFor(Request request);
    // "_Machine-" + the object's name: the prefix of both keys.
    std::string SaveKeyPrefixFromName() const;
    void OnPreviousMachineCreated(Machine& previous);

    // Scene configuration.
    platform::GameObject* _blank = nullptr;
    platform::GameObject* _body = nullptr;
    bool _defaultOpen = false;
    bool _defaultCreated = false;
    Machine* _optionalPreviousMachine = nullptr;
    bool _isCreateWithPrevious = false;

    // State.
    std::string _isOpenSaveKey = "IsOpen";
    std::string _isCreatedSaveKey = "IsCreated";
    std::string _saveKeyPrefix;
    bool _isOpen = false;
    bool _isCreated = false;
    bool _isWork = false;
    bool _isInitialized = false;
    Request _pendingRequest = Request::None;
    platform::EventToken _previousMachineToken = 0;
};

}  // namespace gf
