// Delivery orders played from outside: the executable runs room 2 with coins to spare, an input
// script buys the delivery machine, makes gamepads and hands them in at the order zone, then picks
// up the pile; the run report and the coins tell what was ordered, delivered and paid.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/ProcessRunner.h"
#include "support/ShippedGame.h"

namespace gf::test {
namespace {

const std::string kMachine = "Level/Rooms/Room2/Room2DeliveryMachine";
constexpr int kStartCoins = 5000;
constexpr int kMachineCost = 500;
constexpr int kGamepadPrice = 500;

// A player in room 2 with `kStartCoins`, past the start popup, and the saved `extra` keys.
void PrepareRoom2(const TempDir& data, const std::string& extra = "") {
    for (const std::string& set :
         {std::string("LevelNumber int 2"), "CoinsCount int " + std::to_string(kStartCoins),
          std::string("IsNoFirstGame int 1"), extra}) {
        if (set.empty())
            continue;
        const ProcessResult run = RunGame("prefs --data-dir " + Quote(data.str()) + " set " + set);
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
}

nlohmann::json Play(const TempDir& data, const std::string& script) {
    const std::string report = data.str() + "/r.json";
    const ProcessResult run =
        RunGame("--headless --data-dir " + Quote(data.str()) + " --input " +
                Quote(kSourceDir + "/tests/scripts/" + script) + " --report " + Quote(report));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(report);
    return in ? nlohmann::json::parse(in) : nlohmann::json::object();
}

nlohmann::json Orders(const nlohmann::json& report) {
    const nlohmann::json machine = ReportedMachine(report, kMachine);
    return machine.is_object() ? machine.value("orders", nlohmann::json()) : nlohmann::json();
}

TEST(DeliveryOrderProcessTest, AFullOrderOfGamepadsPaysTwiceTheirPriceOnceThePileIsCollected) {
    TempDir data;
    PrepareRoom2(data);
    const nlohmann::json report = Play(data, "delivery_full.json");
    const nlohmann::json orders = Orders(report);
    ASSERT_TRUE(orders.is_object()) << report.dump(2);
    EXPECT_EQ(orders["kind"], "GAMEPAD") << "the only device machine of room 2 makes gamepads";
    EXPECT_EQ(orders["completed"], 1);
    EXPECT_EQ(orders["timed_out"], 0);
    const int size = orders["size"];
    EXPECT_EQ(size, 3) << "the first order size";
    EXPECT_EQ(orders["paid"], 2 * size * kGamepadPrice);
    EXPECT_EQ(report["coins"], kStartCoins - kMachineCost + 2 * size * kGamepadPrice);
}

TEST(DeliveryOrderProcessTest, AnOrderThatRunsOutOfTimePaysOnceForWhatWasDelivered) {
    TempDir data;
    // The largest order: more than the player brings.
    PrepareRoom2(data, "Room2DeliveryMachine_OrderSizeLevel int 4");
    const nlohmann::json report = Play(data, "delivery_timeout.json");
    const nlohmann::json orders = Orders(report);
    ASSERT_TRUE(orders.is_object()) << report.dump(2);
    EXPECT_EQ(orders["size"], 8);
    EXPECT_EQ(ReportedMachine(report, kMachine)["levels"],
              nlohmann::json({{"order_size", 4}, {"order_time", 0}}));
    EXPECT_EQ(orders["completed"], 0);
    EXPECT_EQ(orders["timed_out"], 1);
    const int paid = orders["paid"];
    EXPECT_GT(paid, 0) << "some gamepads were delivered";
    EXPECT_EQ(paid % kGamepadPrice, 0);
    EXPECT_LT(paid, 8 * kGamepadPrice) << "a single payment, not doubled";
    EXPECT_EQ(report["coins"], kStartCoins - kMachineCost + paid);
}

}  // namespace
}  // namespace gf::test
