// A level file checked before is split into its parsed members and the texts of its templates;
// what the split gives, each template's text parsed in its place, is the document the parser
// makes of the whole file, whatever the text holds between its tokens. A text of another shape
// is refused, for the caller to parse it whole.
#include <gtest/gtest.h>

#include <string>

#include "platform/level/LevelTextSplit.h"

namespace platform {
namespace {

// The whole document again from a split: the members and every template's text parsed.
nlohmann::json SplitJoined(const LevelTextSplit& split) {
    nlohmann::json joined = split.document;
    joined["templates"] = nlohmann::json::object();
    for (const auto& [name, text] : split.templates)
        joined["templates"][name] = nlohmann::json::parse(text, nullptr, true, true);
    return joined;
}

TEST(LevelTextSplitTest, TheMembersAndTheTemplatesTextsMakeTheDocumentTheParserMakes) {
    const struct {
        const char* what;
        std::string text;
        std::size_t templates;
    } cases[] = {
        {"plain", R"({"templates": {"A": {"name": "A"}, "B": {"children": [{"name": "C"}]}}})", 2},
        {"the other members around",
         R"({"include": ["x.json"], "templates": {"A": {"scale": 2}}, "objects": [{"name": "O"}]})",
         1},
        {"brackets, quotes and slashes in strings",
         R"({"templates": {"A": {"name": "}]{[", "path": "a\"}/b\\", "note": "// no /* comment"}}})",
         1},
        {"comments between every token", R"(/* head */ { // line
            "templates" /* a */ : /* b */ { "A" // c
            : { "x": [1, /* in a list */ 2] } /* d */ , "B": {} } /* e */ } // tail)",
         2},
        {"comments holding brackets and quotes inside a template", R"({"templates": {"A": {
            "x": [1, /* ] } " */ 2], // } ] "
            "y": {"z": 3}}}, "objects": []})",
         1},
        {"an escaped name", R"({"templates": {"Caf\u00e9 \"1\"": {"a": true}}})", 1},
        {"two templates of one name: the last counts",
         R"({"templates": {"A": {"v": 1}, "B": {}, "A": {"v": 2}}})", 2},
        {"numbers and literals as values", R"({"templates": {"A": {"n": -1.5e3, "t": null}},
            "objects": [], "x": 12, "y": false})",
         1},
        {"no templates in the object", R"({"templates": {}, "objects": [1, 2]})", 0},
        {"spaces of every kind", "\r\n\t{\t\"templates\"\r\n:{\"A\"\n:\t{ }\t}\n}\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelTextSplit split;
        ASSERT_TRUE(split.Split(c.text));
        EXPECT_EQ(split.templates.size(), c.templates);
        EXPECT_FALSE(split.document.contains("templates"));
        EXPECT_EQ(SplitJoined(split), nlohmann::json::parse(c.text, nullptr, true, true));
    }
}

TEST(LevelTextSplitTest, ATextOfAnotherShapeIsLeftToBeParsedWhole) {
    const std::string texts[] = {
        R"({"objects": []})",                           // no templates
        R"({"templates": [1]})",                        // templates not an object
        R"([{"templates": {}}])",                       // not an object
        R"({"templates": {"A": {}}, "templates": 3})",  // the last templates member counts
        R"({"templates": {"A": {"x": 1})",              // cut short
        R"({"templates": {"A": {}}} trailing)",         // more after the object
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        LevelTextSplit split;
        EXPECT_FALSE(split.Split(text));
    }
}

}  // namespace
}  // namespace platform
