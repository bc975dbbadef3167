#include "core/SaveableVariable.h"

#include <algorithm>
#include <cassert>

#include "core/GameVariables.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"

namespace gf {

void SaveableVariable::Start() {
    Initialize();
}

void SaveableVariable::Initialize() {
    if (_isInit)
        return;
    GameVariables* variables = GameVariables::Instance();
    assert(variables != nullptr && "saved values need the GameVariables");

    // Copies of one template keep their own values when their parents are named apart.
    _saveKey.clear();
    if (_concatParentObjectNameToSaveKey) {
        const platform::GameObject* parent = gameObject().parent();
        assert(parent != nullptr && "a parent-prefixed saved value needs a parent");
        _saveKey = parent->name() + "_";
    }
    _saveKey += _valueName;
    assert(!_saveKey.empty() && "a saved value needs a name");

    SetValue(variables->LoadInt(_saveKey, _defaultValue));
    _isInit = true;
}

void SaveableVariable::SetValue(int value) {
    GameVariables* variables = GameVariables::Instance();
    assert(variables != nullptr && "saved values need the GameVariables");
    assert(!_saveKey.empty() && "Initialize a saved value before assigning it");

    _value = std::max(0, std::min(value, _maxValue));
    variables->SaveInt(_saveKey, _value);
    if (ValueChangedEvent.HasHandlers())
        ValueChangedEvent.Raise(_value);
}

GF_REGISTER_COMPONENT(SaveableVariable);

}  // namespace gf
