// What a configuration field declaration says a usable value is: a range for numbers, a
// reference that must be set, a list that must hold an entry; and a run-wide object a component
// type cannot work without (see Fields.h). Included by Component.h so that every class's field
// list can name them.
#pragma once

#include <string>
#include <typeindex>

namespace platform {

// What a declaration says a usable value is (see the top of this file).
struct FieldRule {
    bool ranged = false;
    double min = 0.0;
    double max = 0.0;
    bool required = false;  // a reference or template that must be set (each one, in a list)
    bool nonEmpty = false;  // a list that must hold an entry
};

inline FieldRule Range(double min, double max) {
    return FieldRule{true, min, max, false, false};
}
inline FieldRule Required() {
    return FieldRule{false, 0.0, 0.0, true, false};
}
inline FieldRule NonEmpty() {
    return FieldRule{false, 0.0, 0.0, false, true};
}
// Both rules: Range(1, 5) | NonEmpty(), Required() | NonEmpty().
inline FieldRule operator|(FieldRule a, const FieldRule& b) {
    if (b.ranged) {
        a.ranged = true;
        a.min = b.min;
        a.max = b.max;
    }
    a.required = a.required || b.required;
    a.nonEmpty = a.nonEmpty || b.nonEmpty;
    return a;
}

class GameObject;

// A run-wide object (a singleton component such as GameVariables) that a component type cannot
// work without: f(Needs<GameVariables>()) in its field list.
struct RunWideNeed {
    std::type_index type;
    // Whether `object` carries one that is not going away.
    bool (*carriedBy)(const GameObject& object);
};

// Defined in Fields.h.
template <class S>
bool CarriesRunWide(const GameObject& object);

template <class S>
RunWideNeed Needs() {
    return RunWideNeed{typeid(S), &CarriesRunWide<S>};
}

// "0 to 500", "0.5 to 10": bounds as a level file writes them.
std::string RangeText(const FieldRule& rule);

}  // namespace platform
