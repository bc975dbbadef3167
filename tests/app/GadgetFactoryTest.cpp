// The executable from outside: headless runs with input scripts, the run report, the prefs tool,
// a damaged store, and bad command lines.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/ProcessRunner.h"
#include "support/FileBytes.h"
#include "support/ShippedGame.h"

namespace gf::test {
namespace {

// The text in `more` reaches the command line as it is, so callers quote their own paths. It comes
// last because a case may name its own `--level` there: the pipe case in the bad command lines
// expects the complaint about that second level, not a run of the shipped one.
std::string Headless(const TempDir& data, const std::string& more) {
    return "--headless --level " + Quote(kShippedLevel) + " --data-dir " + Quote(data.str()) + " " +
           more;
}

// The prefs tool runs as a second process after the game has ended, so the coins it lists were
// really stored. The report must then give the same two sums, which ties the game's own account of
// the run to its store.
TEST(GadgetFactoryTest, DeveloperKeysInAScriptAddCoinsThatThePrefsToolShows) {
    TempDir data;
    const ProcessResult run = RunGame(
        Headless(data, "--dev --input " + Quote(kSourceDir + "/tests/scripts/dev_keys.json") +
                           " --seconds 3 --report " + Quote(data.str() + "/report.json")));
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const ProcessResult prefs = RunGame("prefs --data-dir " + Quote(data.str()));
    ASSERT_EQ(prefs.exitCode, 0) << prefs.err;
    EXPECT_NE(prefs.out.find("CoinsCount\tint\t20000000\n"), std::string::npos) << prefs.out;
    EXPECT_NE(prefs.out.find("ExtraCoinsCount\tint\t10\n"), std::string::npos) << prefs.out;

    std::ifstream in(data.path() / "report.json");
    const nlohmann::json report = nlohmann::json::parse(in);
    // Three seconds at 60 frames a second are exactly 180 frames, so the frame count is compared
    // exactly. The game time may be off by one frame, since 1/60 has no exact binary form and sums
    // of it can drift.
    EXPECT_NEAR(report["game_seconds"].get<double>(), 3.0, 1.0 / 60);
    EXPECT_EQ(report["frames"], 180);
    EXPECT_EQ(report["level"], 1);
    EXPECT_EQ(report["coins"], 20000000);
    EXPECT_EQ(report["extra_coins"], 10);
    EXPECT_EQ(report["longest_shelf_wait_seconds"], 0.0) << "no device was ever on a shelf";
}

// Saves one int and one string, so the deletion is checked for more than one type of value.
TEST(GadgetFactoryTest, PressingNDeletesEverySavedValue) {
    TempDir data;
    ASSERT_EQ(RunGame("prefs --data-dir " + Quote(data.str()) + " set LevelNumber int 4").exitCode,
              0);
    ASSERT_EQ(RunGame("prefs --data-dir " + Quote(data.str()) + " set Name string a\\ b").exitCode,
              0);
    WriteBytes(data.path() / "n.json", R"([{"at": 0.2, "key": "N"}])");
    const ProcessResult run =
        RunGame(Headless(data, "--dev --seconds 1 --input " + Quote(data.str() + "/n.json")));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "DELETE ALL\n");
    // The key comes at 0.2 s of a 1 s run, so an empty listing also proves that neither the
    // remaining frames nor the shutdown wrote a value back.
    EXPECT_EQ(RunGame("prefs --data-dir " + Quote(data.str())).out, "");
}

// A player's run: the same keys give nothing and delete nothing.
TEST(GadgetFactoryTest, WithoutDevTheDeveloperKeysDoNothing) {
    TempDir data;
    ASSERT_EQ(RunGame("prefs --data-dir " + Quote(data.str()) + " set LevelNumber int 2").exitCode,
              0);
    // M is pressed once alone and once at 0.5 s, while E is held from 0.4 to 0.6 s, so both the
    // plain key and the combination are tried. N comes last, when there is still a saved level to
    // delete.
    WriteBytes(data.path() / "keys.json",
               R"([{"at": 0.2, "key": "M"}, {"at": 0.4, "key_down": "E"},)"
               R"( {"at": 0.5, "key": "M"}, {"at": 0.6, "key_up": "E"}, {"at": 0.8, "key": "N"}])");
    const ProcessResult run =
        RunGame(Headless(data, "--seconds 1 --input " + Quote(data.str() + "/keys.json") +
                                   " --report " + Quote(data.str() + "/report.json")));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.find("DELETE ALL"), std::string::npos) << run.out;
    std::ifstream in(data.path() / "report.json");
    const nlohmann::json report = nlohmann::json::parse(in);
    EXPECT_EQ(report["coins"], 0);
    EXPECT_EQ(report["extra_coins"], 0);
    // The level was saved before the run, so finding it still there shows that N deleted nothing.
    EXPECT_NE(RunGame("prefs --data-dir " + Quote(data.str())).out.find("LevelNumber\tint\t2\n"),
              std::string::npos);
}

// A report path that is a link is written through (the link stays), a device is written to and
// stays a device, a full device fails the run with one line.
TEST(GadgetFactoryTest, TheReportIsWrittenThroughLinksAndDevicesNeverReplacingThem) {
    TempDir data;
    const std::filesystem::path target = data.path() / "target.json";
    const std::filesystem::path link = data.path() / "link.json";
    // The old text is not JSON, so the parse below succeeds only if the report replaced the
    // target's whole content.
    WriteBytes(target, "old");
    std::filesystem::create_symlink(target, link);
    ProcessResult run = RunGame(Headless(data, "--seconds 0.1 --report " + Quote(link.string())));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Writing a temporary file and renaming it onto the given path would leave a regular file here
    // in place of the link.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    std::ifstream in(target);
    // 0.1 s at 60 frames a second is 6 frames.
    EXPECT_EQ(nlohmann::json::parse(in)["frames"], 6);

    run = RunGame(Headless(data, "--seconds 0.1 --report /dev/null"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

    // On Linux every write to this device fails for lack of space; systems without it skip the
    // case.
    if (std::filesystem::exists("/dev/full")) {
        run = RunGame(Headless(data, "--seconds 0.1 --report /dev/full"));
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.err.find("/dev/full: cannot write the report"), std::string::npos) << run.err;
        EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    }
    // A temporary file next to the device would be left over from an attempt to replace it.
    EXPECT_FALSE(std::filesystem::exists("/dev/null.tmp"));
}

// The keys are set in the order b, a, c and listed as a, b, c, so the order comes from sorting and
// not from insertion.
TEST(GadgetFactoryTest, ThePrefsToolSetsListsSortedAndDeletes) {
    TempDir data;
    const std::string tool = "prefs --data-dir " + Quote(data.str());
    ASSERT_EQ(RunGame(tool + " set b float 0.5").exitCode, 0);
    ASSERT_EQ(RunGame(tool + " set a string 'two words'").exitCode, 0);
    ASSERT_EQ(RunGame(tool + " set c int -3").exitCode, 0);
    EXPECT_EQ(RunGame(tool).out, "a\tstring\ttwo words\nb\tfloat\t0.5\nc\tint\t-3\n");
    ASSERT_EQ(RunGame(tool + " delete b").exitCode, 0);
    EXPECT_EQ(RunGame(tool).out, "a\tstring\ttwo words\nc\tint\t-3\n");
    // A value that does not fit its type and a type the tool does not know must both fail.
    EXPECT_NE(RunGame(tool + " set c int 1.5").exitCode, 0);
    EXPECT_NE(RunGame(tool + " set c long 1").exitCode, 0);
    ASSERT_EQ(RunGame(tool + " reset").exitCode, 0);
    EXPECT_EQ(RunGame(tool).out, "");
}

TEST(GadgetFactoryTest, AJunkStoreIsKeptAsideAndTheRunStillSucceeds) {
    TempDir data;
    const std::string junk = "this is not a database, just junk bytes \x01\x02\x03";
    WriteBytes(data.path() / "prefs.sqlite", junk);
    const ProcessResult run = RunGame(Headless(data, "--seconds 0.5"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("prefs.sqlite"), std::string::npos) << run.err;
    int keptAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
        const std::string name = entry.path().filename().string();
        // `rfind` from position 0 tests for a prefix, so whatever follows "corrupt" in the name is
        // accepted.
        if (name.rfind("prefs.sqlite.corrupt", 0) == 0) {
            std::ifstream in(entry.path());
            std::string content((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(content, junk);
            ++keptAside;
        }
    }
    // Without this count the test would pass even if no file had been kept, because the loop would
    // then compare nothing.
    EXPECT_EQ(keptAside, 1);
}

TEST(GadgetFactoryTest, BadCommandLinesGiveOneLineAndFail) {
    TempDir data;
    WriteBytes(data.path() / "bad.json", R"([{"at": 1, "key": "Shift"}])");
    // The first event is valid, so the expected "event 1" shows that the message counts from zero
    // and names the event at fault.
    WriteBytes(data.path() / "typo.json",
               R"([{"at": 0, "key": "M"}, {"at": 1, "walk_to": "Level/Rooms/Nowhere"}])");
    // 1e999 is beyond the range of a double, which the JSON parser reports as a number overflow.
    WriteBytes(data.path() / "huge.json", R"([{"at": 1e999, "key": "M"}])");
    std::filesystem::create_directory(data.path() / "folder.json");
    // A plain open of a pipe for reading waits for a writer, and none ever comes here. The game
    // has to look at the file type first, or this test would hang instead of failing.
    ASSERT_EQ(::mkfifo((data.path() / "pipe.json").c_str(), 0600), 0);
    WriteBytes(data.path() / "broken.json",
               R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})");
    // Each pair holds the arguments and a piece of the message they must give. Ranges are tried
    // from outside: speeds 0.001 and 1e6 around 0.1 to 1000, and level 1 just under the lowest
    // allowed 2.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"--frobnicate", "unknown argument --frobnicate"},
        {"--seconds", "--seconds needs a value"},
        {"--seconds abc", "--seconds needs a positive number"},
        {"--seed -1", "--seed needs a whole number"},
        {"--speed 0.001", "--speed needs a number from 0.1 to 1000"},
        {"--speed 1e6", "--speed needs a number from 0.1 to 1000"},
        {"--autoplay --until-level 1", "--until-level needs a level number from 2 to 1000000"},
        {"--autoplay --until-level x", "--until-level needs a level number from 2 to 1000000"},
        {"--headless --until-level 3", "--until-level is for --autoplay"},
        {"--headless --level /nonexistent/level.json", "/nonexistent/level.json: cannot open"},
        {"--headless --level " + Quote(data.str() + "/broken.json"), "NoSuchThing"},
        {Headless(data, "--input /nonexistent/in.json"), "/nonexistent/in.json: cannot open"},
        {Headless(data, "--input " + Quote(data.str() + "/bad.json")), "event 0: \"key\""},
        {Headless(data, "--input " + Quote(data.str() + "/huge.json")), "number overflow"},
        {Headless(data, "--input " + Quote(data.str() + "/typo.json")),
         "typo.json: event 1: \"walk_to\": no object \"Level/Rooms/Nowhere\""},
        {Headless(data, "--input " + Quote(data.str() + "/folder.json")), "not a regular file"},
        {Headless(data, "--input " + Quote(data.str() + "/pipe.json")), "not a regular file"},
        {Headless(data, "--level " + Quote(data.str() + "/pipe.json")), "not a regular file"},
        {"prefs --data-dir " + Quote(data.str()) + " frob", "expected: set KEY TYPE VALUE"},
    };
    for (const auto& [args, message] : cases) {
        const ProcessResult r = RunGame(args);
        EXPECT_NE(r.exitCode, 0) << args;
        EXPECT_NE(r.err.find(message), std::string::npos) << args << "\n" << r.err;
        // Exactly one line break means that the message stands alone, with no usage text or second
        // error after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << "\n" << r.err;
    }
}

}  // namespace
}  // namespace gf::test
