// Analytics: the offline JSONL queue file, the in-memory recorder, and write failures that are
// reported without stopping the game.
#include "platform/app/JsonlAnalyticsClient.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/app/AnalyticsRecorder.h"
#include "platform/app/World.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A fresh folder for one test, removed afterwards.
class TempDir {
  public:
    // Must run inside a test body, since the running test's name is part of the path. The process
    // id keeps test processes that run at the same time apart.
    TempDir() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                ("gf_analytics_" + std::to_string(::getpid()) + "_" + test->name());
        // A run that was cut short may have left a folder under the same name, and its old lines
        // would spoil the counts.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string str() const { return path_.string(); }

  private:
    fs::path path_;
};

// Gives one entry per line. A malformed line becomes a discarded value instead of throwing, so it
// still counts and then fails the comparison; a file that cannot be opened gives an empty list.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    return lines;
}

TEST(AnalyticsTest, TheQueueFileGetsOneJsonLinePerEvent) {
    TempDir dir;
    World world;
    auto when = std::chrono::sys_days{std::chrono::year{2024} / 5 / 1} + 12h + 34min + 56s + 7ms;
    // The clock holds a reference to when, so changing the variable moves the wall clock without
    // touching the game time.
    world.time().SetWallClock([&when] { return when; });
    JsonlAnalyticsClient client(world.time(), dir.str());

    ASSERT_TRUE(client.Initialize());
    ASSERT_TRUE(client.ProgressionEvent(ProgressionStatus::Start, "Level_1"));
    // Wall clock and game time advance by different amounts, 90 s and 0.25 s, so a mix-up of the
    // two shows: 12:34:56 becomes 12:36:26 while game_seconds becomes 0.25.
    when += 90s;
    world.Step(0.25f);
    ASSERT_TRUE(client.ResourceEvent(ResourceFlow::Sink, "coins", 50, "machine", "WatchMachine"));
    ASSERT_TRUE(client.ProgressionEvent(ProgressionStatus::Complete, "Level_1", "Room_2"));
    ASSERT_TRUE(client.ProgressionEvent(ProgressionStatus::Fail, "Level_2"));

    const std::vector<nlohmann::json> lines = ReadLines(dir.str() + "/analytics.jsonl");
    // Objects compare by content, so the order of keys in a line does not matter. The initialize
    // line has no game_seconds, and progression lists just the names that were given. 0.25 is
    // exact in binary, so comparing it for equality is sound.
    const std::vector<nlohmann::json> expected = {
        {{"event", "initialize"}, {"time", "2024-05-01T12:34:56.007Z"}},
        {{"event", "progression"},
         {"status", "start"},
         {"progression", {"Level_1"}},
         {"game_seconds", 0.0},
         {"time", "2024-05-01T12:34:56.007Z"}},
        {{"event", "resource"},
         {"flow", "sink"},
         {"currency", "coins"},
         {"amount", 50},
         {"item_type", "machine"},
         {"item_id", "WatchMachine"},
         {"game_seconds", 0.25},
         {"time", "2024-05-01T12:36:26.007Z"}},
        {{"event", "progression"},
         {"status", "complete"},
         {"progression", {"Level_1", "Room_2"}},
         {"game_seconds", 0.25},
         {"time", "2024-05-01T12:36:26.007Z"}},
        {{"event", "progression"},
         {"status", "fail"},
         {"progression", {"Level_2"}},
         {"game_seconds", 0.25},
         {"time", "2024-05-01T12:36:26.007Z"}},
    };
    EXPECT_EQ(lines, expected);

    // A later client (the next run) appends to the same queue.
    JsonlAnalyticsClient next(world.time(), dir.str());
    ASSERT_TRUE(next.Initialize());
    // Five lines from the first client and one initialize from the second. The first client is
    // still open here, so its lines must reach the file without waiting for its destructor.
    EXPECT_EQ(ReadLines(next.path()).size(), 6u);
}

TEST(AnalyticsTest, AnUnwritableFolderIsReportedOnceAndNotFatal) {
    World world;
    JsonlAnalyticsClient client(world.time(), "/nonexistent/gadget_factory");
    ::testing::internal::CaptureStderr();
    const Status first = client.Initialize();
    const Status second = client.ProgressionEvent(ProgressionStatus::Start, "Level_1");
    const std::string printed = ::testing::internal::GetCapturedStderr();

    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(first.message(),
              "/nonexistent/gadget_factory/analytics.jsonl: cannot write analytics event");
    // This has to hold for the next check to mean anything: if the message were missing, find and
    // rfind would both return npos and compare equal.
    EXPECT_NE(printed.find(first.message()), std::string::npos) << printed;
    EXPECT_EQ(printed.find(first.message()), printed.rfind(first.message())) << "printed once";
}

TEST(AnalyticsTest, TheWorldRecordsEventsInMemoryUntilAClientIsSet) {
    World world;
    // The cast to a reference throws if the world's default client is some other type, which fails
    // the test at once.
    auto& recorder = dynamic_cast<AnalyticsRecorder&>(world.analytics());
    world.analytics().Initialize();
    world.analytics().ProgressionEvent(ProgressionStatus::Start, "Level_1");
    world.analytics().ProgressionEvent(ProgressionStatus::Complete, "Level_1", "Room_2");
    world.analytics().ProgressionEvent(ProgressionStatus::Start, "Level_1");

    EXPECT_EQ(recorder.initializeCount(), 1);
    EXPECT_EQ(recorder.Count(ProgressionStatus::Start, "Level_1"), 2);
    // Leaving out the second name is not a wildcard: the event recorded with Room_2 is not counted
    // here.
    EXPECT_EQ(recorder.Count(ProgressionStatus::Complete, "Level_1"), 0) << "names must match";
    EXPECT_EQ(recorder.Count(ProgressionStatus::Complete, "Level_1", "Room_2"), 1);
    ASSERT_EQ(recorder.events().size(), 4u);
    // Index 0 is the initialize event, so the second progression event is at 2.
    EXPECT_EQ(recorder.events()[2].name2, "Room_2");

    TempDir dir;
    // The recorder reference belongs to the client replaced here, so every check on it comes
    // before this line.
    world.SetAnalytics(std::make_unique<JsonlAnalyticsClient>(world.time(), dir.str()));
    // Initialize was not called on the new client; the event is still written, and it is the
    // single line in the file.
    EXPECT_TRUE(world.analytics().ProgressionEvent(ProgressionStatus::Fail, "Level_1"));
    EXPECT_EQ(ReadLines(dir.str() + "/analytics.jsonl").size(), 1u);
}

}  // namespace
}  // namespace platform
