// Input scripts: parsing with clear errors, and events played at their game times.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/app/World.h"
#include "platform/input/InputScript.h"
#include "platform/scene/GameObject.h"
#include "support/Frame.h"

namespace platform {
namespace {

using gf::test::kFrame;

// Records in which frame keys and the pointer were seen pressed.
class KeyWatcher : public Component {
  public:
    // One entry per sighting, ending in the frame number. Within a frame the entries follow the
    // order of the checks in Update, which the expected lists rely on.
    std::vector<std::string> seen;
    void Update() override {
        const std::string at = std::to_string(time().frameCount());
        if (input().GetKeyDown(Key::M))
            seen.push_back("M down " + at);
        // GetKey reports the held state, so E adds an entry in each frame it is down, while the
        // other three checks report a single press or release.
        if (input().GetKey(Key::E))
            seen.push_back("E held " + at);
        if (input().GetPointerDown())
            seen.push_back("pointer down " + at);
        if (input().GetPointerUp())
            seen.push_back("pointer up " + at);
    }
};

// The script runs before the step, so what it presses is seen by the components in that same
// frame. With the two calls swapped, each event would show up one frame later.
void Play(World& world, InputScript& script, int frames) {
    for (int i = 0; i < frames; ++i) {
        script.Update(world);
        world.Step(kFrame);
    }
}

// "after" counts from the event before it. The first three events fall at 0.05 s, the last two at
// 0.05 + 0.05 = 0.1 s, which is six frames of 1/60 s. E is therefore held in frames 4 to 6, and in
// frame 7 only the release of the pointer is seen. The "e" in lower case names the same key as
// "E".
TEST(InputScriptTest, EventsFireInTheFrameOfTheirTime) {
    World world;
    auto* watcher = world.CreateObject("w")->AddComponent<KeyWatcher>();
    InputScript script;
    ASSERT_TRUE(InputScript::Parse(nlohmann::json::parse(R"([
        {"at": 0.05, "key": "M"},
        {"at": 0.05, "key_down": "E"},
        {"after": 0.0, "pointer_down": [10, 20]},
        {"after": 0.05, "pointer_up": [10, 20]},
        {"after": 0.0, "key_up": "e"}
    ])"),
                                   "script.json", script));
    Play(world, script, 12);
    // 0.05 s is frame 3's start time (3 frames of 1/60 s): events apply before frame 4.
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"M down 4", "E held 4", "pointer down 4",
                                                       "E held 5", "E held 6", "pointer up 7"}));
    EXPECT_TRUE(script.Done());
    EXPECT_NEAR(script.finishedAt(), 0.1, 1e-6);
}

// A thousand steps of a millisecond take one second of the script's own clock, not a frame each.
TEST(InputScriptTest, StepsShorterThanAFrameKeepTheScriptsOwnClock) {
    World world;
    auto* watcher = world.CreateObject("w")->AddComponent<KeyWatcher>();
    nlohmann::json events = nlohmann::json::array();
    events.push_back({{"at", 0.0}, {"key_down", "E"}});
    // 999 steps here and one more for M make 1000 × 0.001 s = 1.0 s. Pressing E again while it is
    // held only fills the time between.
    for (int i = 0; i < 999; ++i)
        events.push_back({{"after", 0.001}, {"key_down", "E"}});
    events.push_back({{"after", 0.001}, {"key", "M"}});
    InputScript script;
    ASSERT_TRUE(InputScript::Parse(events, "script.json", script));
    // 90 frames are enough for one second of script but far fewer than the 1001 events, so a
    // script that spent a frame on each event would not reach M.
    Play(world, script, 90);
    // 1.0 s is frame 60's start time: the last event applies before frame 61.
    ASSERT_FALSE(watcher->seen.empty());
    EXPECT_NE(std::find(watcher->seen.begin(), watcher->seen.end(), "M down 61"),
              watcher->seen.end());
    EXPECT_TRUE(script.Done());
    EXPECT_NEAR(script.finishedAt(), 1.0, 1e-6);
}

// Events are numbered from 0, and in the cases with two events the second is the faulty one, so
// the message must give its place and not just the first. The messages are searched for as parts
// of the text, which lets most cases leave out the file name.
TEST(InputScriptTest, BadScriptsAreRejectedWithTheFileAndEventNamed) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"at": 1})", "script.json: expected a list of input events"},
        {R"([{"key": "M"}])", "script.json: event 0: needs exactly one of \"at\" or \"after\""},
        {R"([{"at": 1, "after": 2, "key": "M"}])", "event 0: needs exactly one of"},
        {R"([{"at": -1, "key": "M"}])", "event 0: \"at\": expected seconds (0 to 86400)"},
        {R"([{"at": 1e9, "key": "M"}])", "event 0: \"at\": expected seconds (0 to 86400)"},
        {R"([{"at": 0, "key": "M"}, {"after": 86401, "key": "M"}])",
         "event 1: \"after\": expected seconds (0 to 86400)"},
        {R"([{"at": 1}])", "event 0: needs exactly one action"},
        {R"([{"at": 1, "key": "M"}, {"at": 2, "jump": true}])", "event 1: unknown action \"jump\""},
        {R"([{"at": 1, "key": "Shift"}])", "event 0: \"key\": expected a key name"},
        {R"([{"at": 1, "pointer_down": [1]}])", "event 0: \"pointer_down\": expected [x, y]"},
        {R"([3])", "event 0: expected an object"},
    };
    for (const auto& [text, message] : cases) {
        InputScript script;
        const Status s = InputScript::Parse(nlohmann::json::parse(text), "script.json", script);
        ASSERT_FALSE(s) << text;
        EXPECT_NE(s.message().find(message), std::string::npos) << s.message();
    }
}

TEST(InputScriptTest, AMissingOrMalformedFileIsAnError) {
    InputScript script;
    EXPECT_EQ(InputScript::Load("/nonexistent/script.json", script).message(),
              "/nonexistent/script.json: cannot open");
}

// The countdown holds up the rest of the script. Its check gives false at 2 and 1 and true at 0,
// on the third call, and M, due 0 s after it, is then pressed before frame 3 and not before frame
// 1.
TEST(InputScriptTest, RegisteredActionsCanTakeTimeToFinish) {
    World world;
    int remaining = 3;
    // An action is a pair of functions. The first checks the value while the script is parsed and
    // returns an empty text if it is fine; the second starts the action and returns the check for
    // its end. The 3 in the script is only checked to be an integer: the counting is done on
    // `remaining`.
    InputScript::RegisterAction(
        "test_countdown",
        {[](const nlohmann::json& v) { return v.is_number_integer() ? "" : "expected a count"; },
         [&remaining](const nlohmann::json&, World&) {
             return InputScript::Finished([&remaining] { return --remaining <= 0; });
         }});
    InputScript script;
    ASSERT_TRUE(InputScript::Parse(
        nlohmann::json::parse(R"([{"at": 0, "test_countdown": 3}, {"after": 0, "key": "M"}])"),
        "s.json", script));
    auto* watcher = world.CreateObject("w")->AddComponent<KeyWatcher>();
    Play(world, script, 6);
    ASSERT_EQ(watcher->seen.size(), 1u);
    EXPECT_EQ(watcher->seen[0], "M down 3");
}

}  // namespace
}  // namespace platform
