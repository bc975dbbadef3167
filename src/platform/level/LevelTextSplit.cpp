/*
 * Walks the top-level object of a level text once, member by member. The Scanner finds where each
 * key and value begins and ends; ordinary values then go to the JSON parser, while each member of
 * "templates" is kept as an unparsed view into the caller's text. The first unexpected byte makes
 * the Scanner fail for good and jump to the end of the text, which ends the loops and makes Split
 * return false.
 */
#include "platform/level/LevelTextSplit.h"

#include <array>
#include <cstring>

namespace platform {
namespace {

// The bytes a scan over a value stops at: the quote, the brackets and the slash that may open a
// comment.
constexpr std::array<bool, 256> kStops = [] {
    std::array<bool, 256> stops{};
    // Indexed as unsigned char, since a plain char may be signed and a UTF-8 byte would then give
    // a negative index.
    for (const char c : std::string_view("\"[]{}/"))
        stops[static_cast<unsigned char>(c)] = true;
    return stops;
}();

// Reads tokens of a text known to parse; `at` is the offset of the next byte, `ok` false once the
// scan met anything it does not expect.
class Scanner {
  public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool ok() const { return ok_; }
    std::size_t at() const { return at_; }

    // Past spaces and comments; the next byte, or 0 at the end.
    char Peek() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
                ++at_;
            } else if (c == '/' && at_ + 1 < text_.size() && text_[at_ + 1] == '/') {
                const std::size_t end = text_.find('\n', at_);
                at_ = end == std::string_view::npos ? text_.size() : end + 1;
            } else if (c == '/' && at_ + 1 < text_.size() && text_[at_ + 1] == '*') {
                const std::size_t end = text_.find("*/", at_ + 2);
                at_ = end == std::string_view::npos ? Fail() : end + 2;
            } else {
                // A slash that opens no comment is returned like any other byte; Value depends on
                // this to notice it.
                return c;
            }
        }
        return 0;
    }

    // Takes the byte `c`, which must come next.
    void Expect(char c) {
        if (Peek() != c) {
            Fail();
            return;
        }
        ++at_;
    }

    // The string starting here, decoded.
    std::string String() {
        if (Peek() != '"') {
            Fail();
            return std::string();
        }
        const std::size_t open = at_;
        at_ = StringEnd(open) + 1;
        // The span between the quotes: for "ab" opened at 10, at_ is now 14, so two bytes are
        // taken from 11.
        const std::string_view raw = text_.substr(open + 1, at_ - open - 2);
        if (raw.find('\\') == std::string_view::npos)
            return std::string(raw);
        // Only a string with a backslash pays for the parser, which gets it with its quotes and
        // reports failure without throwing.
        const nlohmann::json decoded =
            nlohmann::json::parse(text_.substr(open, at_ - open), nullptr, false);
        if (!decoded.is_string()) {
            Fail();
            return std::string();
        }
        return decoded.get<std::string>();
    }

    // The text of the value starting here.
    std::string_view Value() {
        const char first = Peek();
        const std::size_t start = at_;
        if (first == '"') {
            at_ = StringEnd(at_) + 1;
        } else if (first == '{' || first == '[') {
            // Other bytes are passed over against a table, strings with memchr.
            const char* const begin = text_.data();
            const char* const end = begin + text_.size();
            const char* at = begin + at_;
            int depth = 0;
            while (ok_) {
                while (at < end && !kStops[static_cast<unsigned char>(*at)])
                    ++at;
                if (at == end) {
                    Fail();
                    break;
                }
                const char c = *at;
                if (c == '"') {
                    // Strings are passed over whole, so brackets and slashes inside them do not
                    // count.
                    at = begin + StringEnd(static_cast<std::size_t>(at - begin)) + 1;
                } else if (c == '{' || c == '[') {
                    // One depth serves both kinds of bracket: {"a":[1]} goes 1, 2, 1, 0 and ends
                    // there. Mismatched kinds are not told apart.
                    ++depth;
                    ++at;
                } else if (c == '}' || c == ']') {
                    ++at;
                    if (--depth == 0)
                        break;
                } else {
                    // A slash: past the comment it opens, if any.
                    at_ = static_cast<std::size_t>(at - begin);
                    // Peek works on at_, so the local position is stored there first. If at_ has
                    // not moved, the slash opened no comment and is stepped over, or the loop
                    // would stay on it forever.
                    Peek();
                    at = begin + at_ + (at_ == static_cast<std::size_t>(at - begin) ? 1 : 0);
                }
            }
            if (ok_)
                at_ = static_cast<std::size_t>(at - begin);
        } else {
            // A number, true, false or null.
            while (at_ < text_.size() && !std::strchr(",}] \n\r\t/", text_[at_]))
                ++at_;
            if (at_ == start)
                Fail();
        }
        return ok_ ? text_.substr(start, at_ - start) : std::string_view();
    }

  private:
    std::size_t Fail() {
        ok_ = false;
        // At the end Peek gives 0, so later calls fail as well instead of reading on.
        at_ = text_.size();
        return at_;
    }

    // The closing quote of the string opened at `open`.
    std::size_t StringEnd(std::size_t open) {
        for (std::size_t at = open + 1; at < text_.size(); ++at) {
            const void* quote = std::memchr(text_.data() + at, '"', text_.size() - at);
            if (!quote)
                break;
            at = static_cast<std::size_t>(static_cast<const char*>(quote) - text_.data());
            std::size_t slashes = 0;
            // An odd run of backslashes escapes the quote, an even run only escapes itself: \"
            // goes on, \\" closes. The run stops at the opening quote at the latest.
            while (text_[at - 1 - slashes] == '\\')
                ++slashes;
            if (slashes % 2 == 0)
                return at;
        }
        // One before the end, because callers add 1 to step past the closing quote.
        return Fail() - 1;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace

bool LevelTextSplit::Split(std::string_view text) {
    // Both results are reset for reuse; after a false return they may be partly filled.
    document = nlohmann::json::object();
    templates.clear();
    bool sawTemplates = false;
    Scanner scan(text);
    scan.Expect('{');
    if (scan.ok() && scan.Peek() == '}') {
        scan.Expect('}');
    } else {
        while (scan.ok()) {
            std::string key = scan.String();
            scan.Expect(':');
            if (key == "templates" && scan.Peek() == '{') {
                sawTemplates = true;
                templates.clear();  // the last of two "templates" members counts
                scan.Expect('{');
                if (scan.Peek() == '}') {
                    scan.Expect('}');
                } else {
                    while (scan.ok()) {
                        std::string name = scan.String();
                        scan.Expect(':');
                        const std::string_view value = scan.Value();
                        // A repeated name also takes the later place: a, b, a leaves b, a.
                        std::erase_if(templates, [&](const auto& t) { return t.first == name; });
                        templates.emplace_back(std::move(name), value);
                        const char next = scan.Peek();
                        // Anything but a comma must be the closing brace, otherwise Expect fails
                        // the scan.
                        scan.Expect(next == ',' ? ',' : '}');
                        if (next != ',')
                            break;
                    }
                }
            } else {
                const std::string_view value = scan.Value();
                if (!scan.ok())
                    return false;
                // No callback, no exceptions, comments ignored: a bad value comes back as
                // discarded.
                nlohmann::json parsed = nlohmann::json::parse(value, nullptr, false, true);
                if (parsed.is_discarded())
                    return false;
                // A later "templates" that is not an object replaces an earlier one that is, so
                // the split is refused.
                if (key == "templates")
                    sawTemplates = false;
                document[key] = std::move(parsed);
            }
            const char next = scan.Peek();
            scan.Expect(next == ',' ? ',' : '}');
            if (next != ',')
                break;
        }
    }
    // Only spaces and comments may follow the closing brace.
    if (scan.ok() && scan.Peek() != 0)
        return false;
    // Removes a non-object "templates" parsed before the object that replaced it.
    if (sawTemplates)
        document.erase("templates");
    return scan.ok() && sawTemplates;
}

}  // namespace platform
