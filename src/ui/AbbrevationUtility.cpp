#include "ui/AbbrevationUtility.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <system_error>

namespace gf {
namespace {

constexpr int kDecimals = 1;

std::string GeneralFormat(float number) {
    char buffer[64];
    const auto [end, error] = std::to_chars(std::begin(buffer), std::end(buffer), number);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

const std::map<double, std::string>& AbbrevationUtility::abbrevations() {
    static const std::map<double, std::string> table = {
        {1000.0, "k"},
        {1000000.0, "m"},
        {1000000000.0, "b"},
    };
    return table;
}

std::string AbbrevationUtility::AbbreviateNumber(float number) {
    // Infinity and NaN have no sensible abbreviation; they are written as they are.
    if (!std::isfinite(number))
        return GeneralFormat(number);

    const auto& table = abbrevations();
    for (auto row = table.rbegin(); row != table.rend(); ++row) {
        const double threshold = row->first;
        if (std::fabs(number) < threshold)
            continue;
        // Counted in tenths: a float times ten divided by a power of ten is exact enough in double
        // that a true half stays a half, and std::round takes it away from zero.
        const double tenths = std::round(static_cast<double>(number) * 10.0 / threshold);
        char buffer[64];
        const auto [end, error] = std::to_chars(std::begin(buffer), std::end(buffer), tenths / 10.0,
                                                std::chars_format::fixed, kDecimals);
        if (error != std::errc())
            return GeneralFormat(number);
        return std::string(buffer, end) + row->second;
    }
    return GeneralFormat(number);
}

}  // namespace gf
