// What a configuration field declaration says a usable value is: a range for numbers, a
// reference that must be set, a list that must hold an entry (see Fields.h). Included by
// Component.h so that every class's field list can name them.
#pragma once

#include <string>

namespace platform {

// What a declaration says a usable value is (see the top of this file).
struct FieldRule {
    bool ranged = false;
    double min = 0.0;
    double max = 0.0;
    bool required = false;  // a reference or template that must be set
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

// "0 to 500", "0.5 to 10": bounds as a level file writes them.
std::string RangeText(const FieldRule& rule);

}  // namespace platform
