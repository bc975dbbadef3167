// The quick JSON reader builds exactly the document nlohmann's parser builds (down to the kind of
// each number), for the shipped level files and for a table of plain and awkward texts; what it
// leaves alone (faults, \u escapes, numbers that do not fit, bad UTF-8) JsonFile still reads or
// refuses as nlohmann does, with the same message.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/JsonFastParser.h"
#include "platform/base/JsonFile.h"

namespace platform {
namespace {

// Equal documents with the same kind of value everywhere (nlohmann's == takes 1, 1u and 1.0 as
// equal).
::testing::AssertionResult Same(const nlohmann::json& a, const nlohmann::json& b,
                                const std::string& where = "") {
    // Comparing the kinds first tells a signed 1 from an unsigned 1 or a 1.0. It also lets the
    // steps below treat b as the same kind as a, which get_ref needs.
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << where << ": " << a.type_name() << " and "
                                             << b.type_name() << " (" << a << " / " << b << ")";
    if (a.is_object()) {
        if (a.size() != b.size())
            return ::testing::AssertionFailure()
                   << where << ": " << a.size() << " and " << b.size() << " keys";
        // Equal sizes let both iterators advance together with only one end test. nlohmann's
        // default object keeps its keys sorted, so the order in which the text wrote them plays no
        // part.
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            if (ia.key() != ib.key())
                return ::testing::AssertionFailure()
                       << where << ": key " << ia.key() << " and " << ib.key();
            // The path grows with each level, so a difference deep inside is reported as, say,
            // "/a[1]".
            if (auto r = Same(*ia, *ib, where + "/" + ia.key()); !r)
                return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return ::testing::AssertionFailure()
                   << where << ": " << a.size() << " and " << b.size() << " items";
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (auto r = Same(a[i], b[i], where + "[" + std::to_string(i) + "]"); !r)
                return r;
        }
        return ::testing::AssertionSuccess();
    }
    // Floats are compared by their bytes, which tells -0.0 from 0.0 and demands the last bit of a
    // rounded number; == would let the sign of zero pass. The other kinds compare by value.
    if (a.is_number_float() ? std::memcmp(&a.get_ref<const double&>(), &b.get_ref<const double&>(),
                                          sizeof(double)) != 0
                            : a != b)
        return ::testing::AssertionFailure() << where << ": " << a << " and " << b;
    return ::testing::AssertionSuccess();
}

// The quick reader must take each .json file under content by itself, with comments allowed. A
// file that it left to nlohmann would still load through JsonFile, so only this test would show
// it.
TEST(JsonFastParserTest, TheShippedLevelFilesReadAsNlohmannReadsThem) {
    int files = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(GF_SOURCE_DIR) + "/content")) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json quick;
        ASSERT_TRUE(JsonFastParser::Parse(text.str(), true, JsonFile::kMaxDepth, quick))
            << entry.path();
        EXPECT_TRUE(Same(quick, nlohmann::json::parse(text.str(), nullptr, true, true)))
            << entry.path();
        ++files;
    }
    // Without a lower bound on the count, the test would pass without checking anything if the
    // folder held no level files.
    EXPECT_GT(files, 5);
}

// A false `quick` does not mean that the text is faulty: some of these texts are read by nlohmann
// and others refused, and the test finds out which by running nlohmann itself.
struct Text {
    std::string text;
    bool quick;  // whether the quick reader takes it
};

// Each text passes three checks: whether the quick reader takes it, whether the document it then
// builds matches nlohmann's, and whether JsonFile ends with the same document or the same message.
// A new case needs only its text and the `quick` flag.
TEST(JsonFastParserTest, ATextReadsAsNlohmannReadsItOrIsLeftToIt) {
    const Text cases[] = {
        {R"({"b": 1, "a": [true, false, null], "c": {"d": "e"}})", true},
        {R"([0, -0, 7, -7, 18446744073709551615, -9223372036854775808])", true},
        {R"([1.5, -2.25e3, 1E-2, 0.1, 1e308, 5e-324, 123456789012345678901234567890.0])", true},
        {R"({"k": 1, "k": "second", "j": {"x": 1}, "j": [2]})", true},  // the last one stays
        {R"("tab\t quote\" slash\/ back\\ \b\f\n\r")", true},
        {"{\"name\": \"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAE\"}", true},
        {" // a comment\n{/* one */\"a\" /**/: [1, // two\n 2]} // end", true},
        {"{\"a\": 1}\r\n\t ", true},
        {R"(  "alone"  )", true},
        {"{}", true},
        {"[[], {}, [[]]]", true},
        // Left to nlohmann: read by it.
        {R"(["\u00e9\ud83c\udfae"])", false},
        {"\xEF\xBB\xBF{\"bom\": 1}", false},
        {R"([18446744073709551616, -9223372036854775809])", false},  // past 64 bits: doubles
        {R"([1e-400])", false},
        // Left to nlohmann: refused by it.
        {R"({"a": 1,})", false},
        {R"([1 2])", false},
        {R"([01])", false},
        {R"([1.])", false},
        {R"([-])", false},
        {R"([tru])", false},
        {R"({"a" 1})", false},
        {"{\"a\": 1} /* open", false},
        {"[1] 2", false},
        {"", false},
        {"   ", false},
        {"[\"bad \xC3\x28\"]", false},
        {"[\"overlong \xC0\xAF\"]", false},
        {"[\"surrogate \xED\xA0\x80\"]", false},
        {"[\"cut \xE2\x82\"]", false},
        {"[\"control \x01\"]", false},
        {R"(["\x"])", false},
        {R"([1e999])", false},
        {"[\"open", false},
        {"{\"a\": [1, {\"b\": 2}", false},
    };
    for (const Text& c : cases) {
        SCOPED_TRACE(c.text);
        nlohmann::json quick;
        EXPECT_EQ(JsonFastParser::Parse(c.text, true, JsonFile::kMaxDepth, quick), c.quick);
        nlohmann::json expected;
        std::string expectedError;
        try {
            // The arguments after the text mean no callback, throw on a fault, and skip comments.
            // The last one matches the `true` handed to both other readers, so all three work
            // under the same rules.
            expected = nlohmann::json::parse(c.text, nullptr, true, true);
        } catch (const nlohmann::json::exception& e) {
            // An empty error text afterwards stands for a text that nlohmann accepted.
            expectedError = e.what();
        }
        // The quick document is compared only where the reader should have taken the text; after a
        // refusal nothing is expected of its contents.
        if (c.quick) {
            EXPECT_TRUE(Same(quick, expected));
        }
        nlohmann::json read;
        // This runs for the quick cases too, so JsonFile is checked on both routes.
        const Status status = JsonFile::Parse(c.text, "case.json", true, read);
        if (expectedError.empty()) {
            EXPECT_TRUE(status.ok()) << status.message();
            EXPECT_TRUE(Same(read, expected));
        } else {
            // A fatal assertion, because the message compared next means something only for a
            // failed status.
            ASSERT_FALSE(status.ok());
            // "case.json: <nlohmann's message without its bracketed id>"
            EXPECT_EQ(status.message(),
                      "case.json: " + expectedError.substr(expectedError.find("] ") + 2));
        }
    }
}

// The bound is inclusive: exactly kMaxDepth lists around the 1 are taken, and one more list is
// refused by both readers. JsonFile's own message names the bound rather than a syntax fault,
// since the brackets in `deeper` are balanced.
TEST(JsonFastParserTest, ADocumentNestedPastTheBoundIsLeftToJsonFileWhichRefusesIt) {
    const std::string deepest =
        std::string(JsonFile::kMaxDepth, '[') + "1" + std::string(JsonFile::kMaxDepth, ']');
    const std::string deeper = "[" + deepest + "]";
    nlohmann::json out;
    EXPECT_TRUE(JsonFastParser::Parse(deepest, true, JsonFile::kMaxDepth, out));
    EXPECT_FALSE(JsonFastParser::Parse(deeper, true, JsonFile::kMaxDepth, out));
    const Status status = JsonFile::Parse(deeper, "deep.json", true, out);
    EXPECT_EQ(status.message(),
              "deep.json: nested deeper than " + std::to_string(JsonFile::kMaxDepth) + " levels");
}

// The plain "{}" is still taken with comments switched off, which shows that the comment caused
// the first refusal and not the flag alone. The last text puts its comment after a complete
// document, so what follows the closing brace is checked too.
TEST(JsonFastParserTest, WithoutCommentsACommentIsLeftToNlohmannWhichRefusesIt) {
    nlohmann::json out;
    EXPECT_FALSE(JsonFastParser::Parse("// note\n{}", false, JsonFile::kMaxDepth, out));
    EXPECT_TRUE(JsonFastParser::Parse("{}", false, JsonFile::kMaxDepth, out));
    EXPECT_FALSE(JsonFile::Parse("{} /* note */", "plain.json", false, out).ok());
}

}  // namespace
}  // namespace platform
