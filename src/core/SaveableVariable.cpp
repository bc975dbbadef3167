/*
 * Loads, bounds and stores one integer under a key built from scene names. Initialize works out
 * the key first and then passes the loaded or default value through SetValue, the one place that
 * clamps, saves and announces. StoredValue gives a result before that by reading the store
 * directly, without writing or raising anything.
 */
#include "core/SaveableVariable.h"

#include <algorithm>
#include <cassert>
#include <iostream>
#include <utility>

#include "core/GameVariables.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace gf {

void SaveableVariable::Start() {
    Initialize();
}

void SaveableVariable::Initialize() {
    if (_isInit)
        return;
    GameVariables& variables = GameVariables::RequireInstance();

    assert((!_concatParentObjectNameToSaveKey || gameObject().parent() != nullptr) &&
           "a parent-prefixed saved value needs a parent");
    _saveKey = SaveKeyFromNames();
    assert(!_saveKey.empty() && "a saved value needs a name");

    // Writing the loaded value back (or the default, on a first launch) restates the store.
    const GameVariables::LoadScope loading(variables);
    int stored = _defaultValue;
    const bool isSaved = variables.TryLoadInt(_saveKey, stored);
    // Sets the default again, so nothing depends on what a failed load leaves in the variable.
    if (!isSaved)
        stored = _defaultValue;
    SetValue(stored);
    if (isSaved && _value != stored) {
        std::cerr << "SaveableVariable: saved " << _saveKey << " " << stored
                  << " is out of range (0 to " << _maxValue << "); playing with " << _value << '\n';
    }
    _isInit = true;
}

void SaveableVariable::CollectSaveKeys(std::vector<std::string>& keys) const {
    if (!_concatParentObjectNameToSaveKey)
        return;
    if (std::string key = SaveKeyFromNames(); !key.empty())
        keys.push_back(std::move(key));
}

std::string SaveableVariable::SaveKeyFromNames() const {
    // Copies of one template keep their own values when their parents are named apart.
    if (!_concatParentObjectNameToSaveKey)
        return _valueName;
    const platform::GameObject* parent = gameObject().parent();
    return parent != nullptr ? parent->name() + "_" + _valueName : std::string();
}

int SaveableVariable::StoredValue() const {
    if (_isInit)
        return _value;
    const GameVariables* variables = GameVariables::Instance();
    const std::string key = SaveKeyFromNames();
    const int stored = variables != nullptr && !key.empty() ? variables->LoadInt(key, _defaultValue)
                                                            : _defaultValue;
    // The same bounds as in SetValue, so the answer agrees with what Initialize would load: with a
    // maximum of 10, a stored 15 gives 10 and a stored -2 gives 0.
    return std::max(0, std::min(stored, _maxValue));
}

void SaveableVariable::SetValue(int value) {
    GameVariables& variables = GameVariables::RequireInstance();
    assert(!_saveKey.empty() && "Initialize a saved value before assigning it");

    _value = std::max(0, std::min(value, _maxValue));
    variables.SaveInt(_saveKey, _value);
    // Raised last, so a handler that reads Value() already sees the new value.
    if (ValueChangedEvent.HasHandlers())
        ValueChangedEvent.Raise(_value);
}

GF_REGISTER_COMPONENT(SaveableVariable);

}  // namespace gf
