#include "production/Machine.h"

#include "core/GameVariables.h"
#include "platform/scene/ComponentRegistry.h"

namespace gf {
void Machine::Start() {
    EnsureInitialized();
}

void Machine::OnDestroy() {
    if (_optionalPreviousMachine != nullptr && _previousMachineToken != 0)
        _optionalPreviousMachine->CreateMachineEvent.Unsubscribe(_previousMachineToken);
    _previousMachineToken = 0;
}

void Machine::CollectSaveKeys(std::vector<std::string>& keys) const {
    const std::string prefix = SaveKeyPrefixFromName();
    keys.push_back(prefix + _isOpenSaveKey);
    keys.push_back(prefix + _isCreatedSaveKey);
}

std::string Machine::SaveKeyPrefixFromName() const {
    return std::string(SaveKeyStart) + gameObject().name();
}

void Machine::InitializeFor(Request request) {
    _pendingRequest = request;
    Initialize();
    _pendingRequest = Request::None;
}

void Machine::Initialize() {
    if (_isInitialized)
        return;
    _isInitialized = true;
    // Showing the saved state (and the machines it opens) saves only what was loaded.
    const GameVariables::LoadScope loading(GameVariables::RequireInstance());
    if (_blank != nullptr)
        _blank->SetActive(false);
    _body->SetActive(false);
    _saveKeyPrefix = SaveKeyPrefixFromName();
    LoadData();

    // A creation asked for before the start-up follows right after it, and an opening does too
    // unless the machine turns out to be created already.
    if (_pendingRequest == Request::Create)
        return;
    if (_isCreated) {
        CreateMachine();
    } else if (_isOpen && _pendingRequest != Request::Open) {
        OpenMachine();
    }
}

void Machine::LoadData() {
    const GameVariables& variables = GameVariables::RequireInstance();
    int saved = 0;
    _isOpen = variables.TryLoadInt(_saveKeyPrefix + _isOpenSaveKey, saved) && saved == 1;
    _isCreated = variables.TryLoadInt(_saveKeyPrefix + _isCreatedSaveKey, saved) && saved == 1;

    if (_optionalPreviousMachine != nullptr) {
        // Only the previous machine decides whether this one is open. One that is built together
        // with its previous machine is built once that one is, whichever started up first.
        _isOpen = _optionalPreviousMachine->IsCreated();
        if (_isOpen && _isCreateWithPrevious)
            _isCreated = true;
        if (_previousMachineToken == 0) {
            _previousMachineToken = _optionalPreviousMachine->CreateMachineEvent.Subscribe(
                this, &Machine::OnPreviousMachineCreated);
        }
    }

    if (_defaultCreated) {
        _isOpen = true;
        _isCreated = true;
    } else if (_defaultOpen) {
        _isOpen = true;
    }
}

void Machine::SaveData() {
    GameVariables& variables = GameVariables::RequireInstance();
    const GameVariables::SaveBatch batch(variables);
    variables.SaveInt(_saveKeyPrefix + _isOpenSaveKey, _isOpen ? 1 : 0);
    variables.SaveInt(_saveKeyPrefix + _isCreatedSaveKey, _isCreated ? 1 : 0);
}

void Machine::OpenMachine() {
    const GameVariables::SaveBatch batch(GameVariables::RequireInstance());
    if (!_isInitialized)
        InitializeFor(Request::Open);
    if (_isCreated)
        return;
    _isOpen = true;
    if (_blank != nullptr)
        _blank->SetActive(true);
    SaveData();
    OpenMachineEvent.Raise(*this);
}

void Machine::CreateMachine() {
    // The machines of the chain that open or are built with this one save in the same commit.
    const GameVariables::SaveBatch batch(GameVariables::RequireInstance());
    if (!_isInitialized)
        InitializeFor(Request::Create);
    _isOpen = true;
    _isCreated = true;
    if (_blank != nullptr)
        _blank->SetActive(false);
    _body->SetActive(true);
    SaveData();
    CreateMachineEvent.Raise(*this);
}

void Machine::OnPreviousMachineCreated(Machine& /*previous*/) {
    if (_isCreateWithPrevious) {
        // A machine that is built already (it may have started up before its previous machine)
        // is not built a second time.
        if (!_isCreated)
            CreateMachine();
    } else {
        OpenMachine();
    }
}

void Machine::SetIsWork(bool value) {
    if (value == _isWork)
        return;
    _isWork = value;
    WorkStatusChangedEvent.Raise(*this);
}

GF_REGISTER_COMPONENT(Machine);

}  // namespace gf
