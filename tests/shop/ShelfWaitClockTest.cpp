// The wait of a shelf's devices: only the devices a customer is after wait, the oldest first, and
// the longest wait is kept when a device is taken.
#include <gtest/gtest.h>

#include <vector>

#include "shop/ShelfWaitClock.h"

namespace gf {
namespace {

// One step of a row: the shelf's new count (or -1 for unchanged), then `seconds` with `wanting`
// customers after a device.
struct Step {
    int count;
    float seconds;
    int wanting;
};

struct ClockCase {
    const char* name;
    std::vector<Step> steps;
    double longest;
};

class ShelfWaitClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ShelfWaitClockTest, OnlyDevicesWithACustomerAfterThemWait) {
    ShelfWaitClock clock;
    for (const Step& step : GetParam().steps) {
        if (step.count >= 0)
            clock.CountChanged(step.count);
        clock.Tick(step.seconds, step.wanting);
    }
    EXPECT_DOUBLE_EQ(clock.Longest(), GetParam().longest);
}

INSTANTIATE_TEST_SUITE_P(
    Shelves, ShelfWaitClockTest,
    ::testing::Values(
        ClockCase{"NoCustomerNoWait", {{4, 10.0f, 0}}, 0.0},
        // The customer takes the oldest; the newer devices had no customer.
        ClockCase{"OneCustomerTheOldestWaits", {{4, 4.0f, 1}, {3, 2.0f, 0}}, 4.0},
        // Served one after the other, the next oldest waits from zero for the next customer.
        ClockCase{"CustomersOneAfterTheOther", {{4, 4.0f, 1}, {3, 5.0f, 1}, {2, 0.0f, 0}}, 5.0},
        ClockCase{"TwoCustomersTwoDevicesWaitTogether", {{2, 3.0f, 2}, {0, 0.0f, 0}}, 3.0},
        // More customers than devices: each device has its customer, no more.
        ClockCase{"MoreCustomersThanDevices", {{1, 3.0f, 3}}, 3.0},
        // A device still on the shelf counts as well as one taken.
        ClockCase{"StillOnTheShelf", {{2, 7.0f, 1}}, 7.0},
        // A device added later starts at zero.
        ClockCase{"NewDeviceStartsAtZero", {{1, 2.0f, 1}, {0, 0.0f, 0}, {1, 1.0f, 1}}, 2.0}),
    [](const ::testing::TestParamInfo<ClockCase>& info) { return info.param.name; });

}  // namespace
}  // namespace gf
