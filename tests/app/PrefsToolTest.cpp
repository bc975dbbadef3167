// The prefs command under awkward input: control characters in what it lists, keys that look
// like flags or are empty, and the default data folder when XDG_DATA_HOME is set but empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/ProcessRunner.h"

namespace gf::test {
namespace {

TEST(PrefsToolTest, TheListingEscapesEveryControlCharacter) {
    TempDir data;
    const std::string tool = "prefs --data-dir " + Quote(data.str());
    // printf makes the bytes; the shell passes them to the tool as they are.
    ASSERT_EQ(
        RunShell(Quote(GF_EXECUTABLE) + " " + tool +
                 " set \"$(printf 'k\\033')\" string \"$(printf 'a\\rb\\033[2Jc\\177d\\001')\"")
            .exitCode,
        0);
    const ProcessResult listed = RunGame(tool);
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out, "k\\x1b\tstring\ta\\rb\\x1b[2Jc\\x7fd\\x01\n");
}

TEST(PrefsToolTest, AKeyAfterADoubleDashMayLookLikeAFlagButAKeyCannotBeEmpty) {
    struct Case {
        const char* args;
        int exitCode;
        const char* listing;  // after the command
    };
    const Case cases[] = {
        {"-- set --coins int 5", 0, "--coins\tint\t5\n"},
        {"-- set k string --x", 0, "k\tstring\t--x\n"},
        {"set --coins int 5", 2, ""},
        {"set '' int 5", 2, ""},
        {"-- set '' int 5", 2, ""},
        {"delete ''", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        TempDir data;
        const std::string tool = "prefs --data-dir " + Quote(data.str());
        const ProcessResult run = RunGame(tool + " " + c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        if (c.exitCode != 0) {
            EXPECT_NE(run.err.find("gadget_factory"), std::string::npos) << run.err;
        }
        EXPECT_EQ(RunGame(tool).out, c.listing);
    }
    // A key that looks like a flag can be deleted again.
    TempDir data;
    const std::string tool = "prefs --data-dir " + Quote(data.str());
    ASSERT_EQ(RunGame(tool + " -- set --coins int 5").exitCode, 0);
    ASSERT_EQ(RunGame(tool + " -- delete --coins").exitCode, 0);
    EXPECT_EQ(RunGame(tool).out, "");
}

TEST(PrefsToolTest, AnEmptyXdgDataHomeMeansTheHomeFolder) {
    TempDir home;
    const ProcessResult set = RunShell("env XDG_DATA_HOME= HOME=" + Quote(home.str()) + " " +
                                       Quote(GF_EXECUTABLE) + " prefs set coins int 3");
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_TRUE(std::filesystem::exists(home.path() / ".local/share/GadgetFactory/GadgetFactory" /
                                        "prefs.sqlite"));
}

}  // namespace
}  // namespace gf::test
