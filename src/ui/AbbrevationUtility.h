// Short texts for large amounts ("1.5k", "2.0m", "1.0b") on every price and sum label of the game:
// the coin counter, machine activators, upgrade stations, the next-level bank.
#pragma once

#include <map>
#include <string>

namespace gf {

class AbbrevationUtility {
  public:
    AbbrevationUtility() = delete;

    // The thresholds with their suffixes, sorted by threshold: 1000 "k", 1000000 "m",
    // 1000000000 "b".
    static const std::map<double, std::string>& abbrevations();

    // From the largest threshold down, the first one the magnitude reaches: the number divided by
    // it with exactly one decimal (halves away from zero) and its suffix, the sign kept (-2500
    // gives "-2.5k"). The rounding never moves on to the next suffix (999999 gives "1000.0k").
    // Below 1000 the number in its shortest form: 999 gives "999", 12.5 gives "12.5".
    static std::string AbbreviateNumber(float number);
};

}  // namespace gf
