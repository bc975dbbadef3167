// The automatic player plays the whole game from a fresh install, headless, for a few seeds: it
// gets past the last room, the analytics queue has each level's "complete" event, and every coin
// is accounted for: the coins left plus everything paid is everything earned, and what the store
// says was paid into machines and banks is what the analytics say was paid for them.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/ProcessRunner.h"

namespace gf::test {
namespace {

// The integer keys of the store in `data`, as the prefs tool lists them.
std::map<std::string, long long> StoredInts(const TempDir& data) {
    const ProcessResult prefs = RunGame("prefs --data-dir " + Quote(data.str()));
    EXPECT_EQ(prefs.exitCode, 0) << prefs.err;
    std::map<std::string, long long> ints;
    std::istringstream lines(prefs.out);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t a = line.find('\t');
        const std::size_t b = line.find('\t', a + 1);
        if (a == std::string::npos || b == std::string::npos ||
            line.substr(a + 1, b - a - 1) != "int")
            continue;
        ints[line.substr(0, a)] = std::stoll(line.substr(b + 1));
    }
    return ints;
}

class AutoplayTest : public testing::TestWithParam<int> {};

TEST_P(AutoplayTest, FromAFreshInstallItFinishesEveryLevelAndEveryCoinIsAccountedFor) {
    TempDir data;
    const std::string report = data.str() + "/report.json";
    const ProcessResult run =
        RunGame("--headless --autoplay --until-level 4 --seed " + std::to_string(GetParam()) +
                " --data-dir " + Quote(data.str()) + " --report " + Quote(report));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("did not reach"), std::string::npos) << run.err;

    std::ifstream in(report);
    const nlohmann::json summary = nlohmann::json::parse(in);
    EXPECT_EQ(summary["autoplay"]["start_level"], 1);
    EXPECT_EQ(summary["autoplay"]["reached_level"], 4);

    std::map<std::string, int> completed;
    long long earned = 0, paid = 0, paidIntoStore = 0;
    for (const nlohmann::json& event : AnalyticsEvents(data)) {
        if (event["event"] == "progression" && event["status"] == "complete")
            ++completed[event["progression"][0].get<std::string>()];
        if (event["event"] != "resource" || event["currency"] != "coins")
            continue;
        const long long amount = event["amount"].get<long long>();
        EXPECT_GT(amount, 0) << event.dump();
        if (event["flow"] == "source") {
            earned += amount;
        } else {
            paid += amount;
            if (event["item_type"] == "machine" || event["item_type"] == "bank")
                paidIntoStore += amount;
        }
    }
    EXPECT_EQ(completed,
              (std::map<std::string, int>{{"Level_1", 1}, {"Level_2", 1}, {"Level_3", 1}}));

    const std::map<std::string, long long> stored = StoredInts(data);
    ASSERT_TRUE(stored.contains("CoinsCount"));
    EXPECT_GT(earned, 0);
    EXPECT_EQ(stored.at("CoinsCount") + paid, earned);
    long long sums = 0;
    for (const auto& [key, value] : stored) {
        if (key.ends_with("CurrentSum"))
            sums += value;
    }
    EXPECT_EQ(sums, paidIntoStore);
    EXPECT_EQ(stored.at("LevelNumber"), 3);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplayTest, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace gf::test
