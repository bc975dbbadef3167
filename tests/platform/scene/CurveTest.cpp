// Curves: values between keys, clamped ends, the presets, and how level files write them.
#include "platform/scene/Curve.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/scene/FieldContext.h"

namespace platform {
namespace {

// Fails with "<field path>: <reason>".
class ThrowingContext : public FieldContext {
  public:
    // The path is the pushed names joined with nothing between them: "keys" then "[1]" gives
    // "keys[1]". With nothing pushed the path is empty, so the message starts with ": ".
    [[noreturn]] void Fail(const std::string& message) override {
        std::string path;
        for (const std::string& f : fields)
            path += f;
        throw LevelError(path + ": " + message);
    }
    void ResolveObject(const std::string&, Resolver) override {}
    const Template* FindTemplate(std::string_view) override { return nullptr; }
    void PushField(std::string name) override { fields.push_back(std::move(name)); }
    void PopField() override { fields.pop_back(); }
    std::vector<std::string> fields;
};

// Text that is not JSON at all makes nlohmann's parse throw its own exception type, which
// LoadError does not catch, so cases must be well-formed JSON.
Curve Load(const char* json) {
    ThrowingContext context;
    Curve curve;
    FieldCodec<Curve>::Load(curve, nlohmann::json::parse(json), context);
    return curve;
}

// An empty result means the curve loaded, so a case that expects a reason fails if its curve is
// accepted.
std::string LoadError(const char* json) {
    try {
        Load(json);
    } catch (const LevelError& e) {
        return e.what();
    }
    return "";
}

TEST(CurveTest, EvaluatesBetweenKeysAndHoldsTheEndValuesOutsideThem) {
    const char* bump = "[[0, 0], [0.5, 1.2], [1, 1]]";
    const char* smoothBump = R"({"keys": [[0, 0], [0.5, 1.2], [1, 1]], "smooth": true})";
    const char* late = "[[0.2, 3], [0.8, 5]]";
    // Two keys share the time 0.5, which makes a step: just before it the value is still 0, and at
    // 0.5 itself the later key wins with 1.
    const char* jump = "[[0, 0], [0.5, 0], [0.5, 1], [1, 1]]";
    struct Case {
        const char* curve;
        float t;
        float expected;
    };
    // Worked values: bump at 0.75 is halfway from 1.2 to 1, so 1.1; late at 0.5 is (0.5 - 0.2) /
    // 0.6 = half of the way from 3 to 5, so 4. A single key holds its value at every time tried.
    const std::vector<Case> cases = {
        {bump, -1.0f, 0.0f},
        {bump, 0.0f, 0.0f},
        {bump, 0.25f, 0.6f},
        {bump, 0.5f, 1.2f},
        {bump, 0.75f, 1.1f},
        {bump, 2.0f, 1.0f},
        {smoothBump, 0.125f, 0.1875f},  // smoothstep(0.25) = 0.15625 of the way up
        {smoothBump, 0.25f, 0.6f},      // halfway between two keys either way
        {smoothBump, 0.75f, 1.1f},
        {late, 0.0f, 3.0f},
        {late, 0.5f, 4.0f},
        {late, 1.0f, 5.0f},
        {jump, 0.49f, 0.0f},
        {jump, 0.5f, 1.0f},
        {"[[0.5, 7]]", 0.0f, 7.0f},
        {"[[0.5, 7]]", 1.0f, 7.0f},
        {R"("linear")", 0.3f, 0.3f},
        {R"("ease_in_out")", 0.5f, 0.5f},
        {R"("ease_in_out")", 0.25f, 0.15625f},
        {R"("ease_out_back")", 0.58f, 1.1f},
        {R"("ease_out_back")", 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Load(c.curve).Evaluate(c.t), c.expected, 1e-5f) << c.curve << " at " << c.t;
    }
    EXPECT_EQ(Curve{}.Evaluate(0.5f), 0.0f) << "no keys";
    EXPECT_FALSE(Curve::Preset("bouncy"));
    // The bare list form has no place for the flag, so it must come out as linear.
    EXPECT_FALSE(Load("[[0, 0], [1, 1]]").smooth);
}

TEST(CurveTest, MalformedCurvesInLevelFilesFailWithTheReason) {
    // The prefix shows how deep the loader was: ":" alone is the curve as a whole, "[1]" a
    // zero-based entry of a bare list, "keys[1]" the same entry inside the object form. Times may
    // repeat, as the jump curve above does, but not go back.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"3", ": expected a curve: keys, {\"keys\": ..., \"smooth\": ...} or a name"},
        {"[]", ": expected a list of keys [[time, value], ...]"},
        {"[[0, 0], [1]]", "[1]: expected a key [time, value]"},
        {"[[0, 0], [1, \"x\"]]", "[1]: expected a key [time, value]"},
        {"[[0.5, 0], [0.2, 1]]", "[1]: key times must not decrease"},
        {R"("bouncy")",
         ": unknown curve \"bouncy\" (expected linear, ease_in_out or ease_out_back)"},
        {R"({"smooth": true})", ": a curve needs \"keys\""},
        {R"({"keys": [[0, 0]], "smooth": 1})", "smooth: expected true or false"},
        {R"({"keys": [[0, 0]], "ease": true})",
         "ease: unknown key (expected \"keys\" or \"smooth\")"},
        {R"({"keys": [[0, 0], 5]})", "keys[1]: expected a key [time, value]"},
    };
    for (const auto& [json, message] : cases) {
        EXPECT_EQ(LoadError(json), message) << json;
    }
}

}  // namespace
}  // namespace platform
