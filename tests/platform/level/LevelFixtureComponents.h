// Small components for the level loader tests, registered under their class names
// (LevelFixtureComponents.cpp): LoaderGadget has a field of every kind a level file can set and
// counts how many are made and its Awake / OnDestroy calls in `tally`; LoaderCrate implements an
// interface ahead of its Component base; LoaderSafe keeps its contents under a save key made from
// its object's name; LoaderTill needs a run-wide LoaderVault.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace platform {
namespace fixture {
enum class Dye { NONE, RED, BLUE };
}  // namespace fixture

template <>
struct EnumNames<fixture::Dye> {
    static constexpr std::array names = {"NONE", "RED", "BLUE"};
};

namespace fixture {

// Something that holds items: an interface reference fields can point at.
class Holder {
  public:
    virtual ~Holder() = default;
    virtual int Capacity() const = 0;
};

// The interface comes first, so the Component base does not start the object.
class LoaderCrate : public Holder, public Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_capacity", &LoaderCrate::_capacity);
    }
    int Capacity() const override { return _capacity; }
    int _capacity = 1;
};

struct Tier {
    int level = 0;
    float price = 0.0f;
    template <class F>
    static void Fields(F& f) {
        f("level", &Tier::level);
        f("price", &Tier::price);
    }
};

// Hooks seen by every LoaderGadget and LoaderSafe.
struct Tally {
    int awakes = 0;
    int destroys = 0;
    int made = 0;  // LoaderGadgets constructed, woken or not
};
inline Tally tally;

class LoaderGadget : public Component {
  public:
    LoaderGadget() { ++tally.made; }
    template <class F>
    static void Fields(F& f) {
        f("_count", &LoaderGadget::_count);
        f("_speed", &LoaderGadget::_speed);
        f("_weight", &LoaderGadget::_weight);
        f("_loud", &LoaderGadget::_loud);
        f("_label", &LoaderGadget::_label);
        f("_offset", &LoaderGadget::_offset);
        f("_tilt", &LoaderGadget::_tilt);
        f("_dye", &LoaderGadget::_dye);
        f("_steps", &LoaderGadget::_steps);
        f("_tier", &LoaderGadget::_tier);
        f("_tiers", &LoaderGadget::_tiers);
        f("_anchor", &LoaderGadget::_anchor);
        f("_crate", &LoaderGadget::_crate);
        f("_holder", &LoaderGadget::_holder);
        f("_spawn", &LoaderGadget::_spawn);
        f("_stops", &LoaderGadget::_stops);
    }
    void Awake() override {
        ++tally.awakes;
        anchorAtAwake = _anchor;
    }
    void OnDestroy() override { ++tally.destroys; }

    int _count = 3;
    float _speed = 1.5f;
    double _weight = 0.0;
    bool _loud = false;
    std::string _label = "plain";
    Vec3 _offset{0.0f};
    Quat _tilt = IdentityQuat();
    Dye _dye = Dye::NONE;
    std::vector<int> _steps;
    Tier _tier;
    std::vector<Tier> _tiers;
    GameObject* _anchor = nullptr;
    LoaderCrate* _crate = nullptr;
    Holder* _holder = nullptr;
    const Template* _spawn = nullptr;
    std::vector<GameObject*> _stops;
    GameObject* anchorAtAwake = nullptr;  // what _anchor held when Awake ran
};

// A component whose fields declare what a usable value is: a stack size and a cooldown within
// bounds, a target it cannot work without, and colours it indexes.
class LoaderRules : public Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_stackSize", &LoaderRules::_stackSize, Range(1, 100));
        f("_cooldown", &LoaderRules::_cooldown, Range(0, 60));
        f("_size", &LoaderRules::_size, Range(0, 1000));
        f("_steps", &LoaderRules::_steps, Range(0, 10));
        f("_target", &LoaderRules::_target, Required());
        f("_spawn", &LoaderRules::_spawn, Required());
        f("_colors", &LoaderRules::_colors, NonEmpty());
        f("_crates", &LoaderRules::_crates, Required());
        f("_stops", &LoaderRules::_stops, Required() | NonEmpty());
    }

    int _stackSize = 5;
    float _cooldown = 1.0f;
    Vec3 _size{1.0f};
    std::vector<int> _steps;
    LoaderCrate* _target = nullptr;
    const Template* _spawn = nullptr;
    std::vector<Dye> _colors;
    std::vector<LoaderCrate*> _crates;  // may be empty; each entry set
    std::vector<LoaderCrate*> _stops;   // one at least, each set
};

// A run-wide object, and a component that cannot work without one.
class LoaderVault : public Component {};
class LoaderTill : public Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f(Needs<LoaderVault>());
    }
};

// Saved under "<object name><_slot>", as a game machine is.
class LoaderSafe : public Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_slot", &LoaderSafe::_slot);
    }
    void Awake() override { ++tally.awakes; }
    void OnDestroy() override { ++tally.destroys; }
    void CollectSaveKeys(std::vector<std::string>& keys) const override;

    std::string _slot = "Sum";
};

}  // namespace fixture
}  // namespace platform
