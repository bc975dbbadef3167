// One bounded, persisted integer of a scene object, such as an upgrade level or a staff count.
// Keeps its value within 0 … MaxValue, saves each assignment through GameVariables::Instance() and
// tells its owners through ValueChangedEvent. As an IUpgreadable its level is its value, so an
// upgrade station can raise it.
#pragma once

#include <string>
#include <vector>

#include "core/GameVariables.h"
#include "core/IUpgreadable.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace gf {

class SaveableVariable : public platform::Component, public IUpgreadable {
  public:
    template <class F>
    static void Fields(F& f) {
        f(platform::Needs<GameVariables>());
        f("_valueName", &SaveableVariable::_valueName);
        f("_concatParentObjectNameToSaveKey", &SaveableVariable::_concatParentObjectNameToSaveKey);
        f("_maxValue", &SaveableVariable::_maxValue);
        f("_defaultValue", &SaveableVariable::_defaultValue);
    }

    // Raised with the new value after every assignment, the one made while loading included.
    platform::Event<int> ValueChangedEvent;

    // Initialises itself if no owner has done so yet.
    void Start() override;
    // The save key when it starts with the parent's name; a bare value name is shared on purpose
    // (the same upgrade in every room) and is not listed.
    void CollectSaveKeys(std::vector<std::string>& keys) const override;

    // Builds the save key and loads the value (the default when nothing is saved), once; the load
    // is an assignment, so it is clamped, written back and announced. Later calls do nothing.
    // GameVariables::Instance() must exist.
    void Initialize();

    int Value() const { return _value; }
    // The value, also before Initialize() (as the store holds it, clamped): what a report of a
    // room that never started shows.
    int StoredValue() const;
    // Clamps to 0 … MaxValue(), saves and announces, also when the value is unchanged. Only after
    // Initialize().
    void SetValue(int value);
    int MaxValue() const { return _maxValue; }

    // IUpgreadable: the value under another name.
    int MaxLevel() const override { return _maxValue; }
    int Level() const override { return _value; }
    void SetLevel(int level) override { SetValue(level); }

    // What raising the value buys, as the coins spent on it are counted: "upgrade" unless the
    // owner says otherwise (a staff count or level says "staff").
    const char* SpendKind() const { return _spendKind; }
    void SetSpendKind(const char* kind) { _spendKind = kind; }

  private:
    friend struct SaveableVariableTestAccess;

    // "<parent name>_<value name>" with the parent prefix, else the value name; empty when the
    // prefix is asked for and there is no parent.
    std::string SaveKeyFromNames() const;

    // Scene configuration.
    std::string _valueName;
    bool _concatParentObjectNameToSaveKey = false;
    int _maxValue = 10;
    int _defaultValue = 0;

    // State.
    std::string _saveKey;
    int _value = 0;
    bool _isInit = false;
    const char* _spendKind = "upgrade";
};

}  // namespace gf
