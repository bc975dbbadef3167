#include "platform/base/JsonFile.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// `count` lists opened inside one another and closed again.
std::string Lists(int count) {
    return std::string(static_cast<std::size_t>(count), '[') +
           std::string(static_cast<std::size_t>(count), ']');
}

TEST(JsonFileTest, OnlyBracketsOutsideStringsAndCommentsCountTowardsTheNestingLimit) {
    const std::string deep = Lists(JsonFile::kMaxDepth + 1);
    const std::string inString = std::string(JsonFile::kMaxDepth + 1, '[');
    const struct {
        std::string text;
        bool tooDeep;
    } cases[] = {
        {Lists(JsonFile::kMaxDepth), false},
        {"[" + Lists(JsonFile::kMaxDepth) + "]", true},
        // Brackets inside strings, also after escaped quotes and backslashes.
        {"[\"" + inString + "\"]", false},
        {"[\"\\\"" + inString + "\"]", false},
        {"[\"\\\\\\\"" + inString + "\"]", false},
        // A string ending in an escaped backslash ends there: what follows counts.
        {"[\"a\\\\\", " + Lists(JsonFile::kMaxDepth) + "]", true},
        {"[\"\\\\\\\\\", " + Lists(JsonFile::kMaxDepth) + "]", true},
        {"[\"\\\"\", " + Lists(JsonFile::kMaxDepth) + "]", true},
        // Brackets in comments.
        {"// " + inString + "\n[1]", false},
        {"/* " + inString + " */ [1]", false},
        {"// " + inString + "\n" + deep, true},
        {"/* " + inString + " */" + deep, true},
    };
    for (const auto& c : cases) {
        nlohmann::json out;
        const Status parsed = JsonFile::Parse(c.text, "level.json", /*allowComments=*/true, out);
        const bool tooDeep =
            !parsed && parsed.message() == "level.json: nested deeper than 100 levels";
        EXPECT_EQ(tooDeep, c.tooDeep) << c.text.substr(0, 40) << ": " << parsed.message();
        if (!c.tooDeep) {
            EXPECT_TRUE(parsed) << c.text.substr(0, 40) << ": " << parsed.message();
        }
    }
}

}  // namespace
}  // namespace platform
