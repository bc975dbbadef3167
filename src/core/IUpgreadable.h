// Anything a tap-to-buy upgrade station (MachineUpgrader) can raise: a level below a maximum.
// Every saved level (SaveableVariable) is one, so a machine's speed, storage and colours levels and
// a shelf's storage level are raised by pointing a station at the level's object.
#pragma once

namespace gf {

class IUpgreadable {
  public:
    virtual ~IUpgreadable() = default;

    virtual int MaxLevel() const = 0;
    virtual int Level() const = 0;
    // Kept within 0 … MaxLevel() by the implementer.
    virtual void SetLevel(int level) = 0;
};

}  // namespace gf
