// Short texts for large amounts: one decimal and a suffix from a thousand on, the sign kept.
#include "ui/AbbrevationUtility.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

namespace gf {
namespace {

TEST(AbbrevationUtilityTest, LargeAmountsGetOneDecimalAndTheSuffixOfTheLargestThresholdReached) {
    struct Case {
        float number;
        std::string text;
    };
    const std::vector<Case> cases = {
        {1000.0f, "1.0k"},
        {12345.0f, "12.3k"},
        {999999.0f, "1000.0k"},  // the rounding does not move on to "m"
        {2500000.0f, "2.5m"},
        {1000000000.0f, "1.0b"},
        {-2500.0f, "-2.5k"},
        {999.0f, "999"},
        // Halves go away from zero.
        {1250.0f, "1.3k"},
        {-1250.0f, "-1.3k"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(c.number), c.text) << "for " << c.number;
}

TEST(AbbrevationUtilityTest, InfinitiesAndNotANumberAreWrittenAsTheyAre) {
    struct Case {
        float number;
        std::string text;
    };
    const std::vector<Case> cases = {
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
        {-std::numeric_limits<float>::quiet_NaN(), "-nan"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(c.number), c.text) << "for " << c.number;
}

TEST(AbbrevationUtilityTest, TheTableHoldsThousandsMillionsAndBillions) {
    const std::map<double, std::string> expected = {
        {1000.0, "k"}, {1000000.0, "m"}, {1000000000.0, "b"}};
    EXPECT_EQ(AbbrevationUtility::abbrevations(), expected);
}

}  // namespace
}  // namespace gf
