/*
 * Reads JSON in one pass by recursive descent straight into the output document, giving up with
 * false at the first byte it does not accept. One cursor, at_, is shared by the whole reader: a
 * reading method starts with it on the first byte of its item and, on success, leaves it just past
 * the last. After a failure neither the cursor nor the output is put back, so false has to travel
 * up to the caller unchanged. White space is skipped by the document, object and array code, not
 * by the values themselves.
 */
#include "platform/base/JsonFastParser.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace platform {
namespace {

class Reader {
  public:
    Reader(std::string_view text, bool allowComments, int maxDepth)
        : at_(text.data()),
          end_(text.data() + text.size()),
          comments_(allowComments),
          depthLeft_(maxDepth) {}

    bool Document(nlohmann::json& out) {
        // Text with nothing but white space and comments holds no value and is refused.
        if (!SkipSpace() || at_ == end_)
            return false;
        if (!Value(out))
            return false;
        // Anything left after the one top-level value, such as the second number in "1 2", refuses
        // the whole text.
        return SkipSpace() && at_ == end_;
    }

  private:
    // White space and, when allowed, comments; false on a comment nlohmann would refuse.
    bool SkipSpace() {
        while (at_ < end_) {
            const char c = *at_;
            if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
                ++at_;
            } else if (c == '/' && comments_ && end_ - at_ >= 2 && at_[1] == '/') {
                // A line comment stops on its line break, which the next round takes as white
                // space; the end of the text closes it too.
                at_ += 2;
                while (at_ < end_ && *at_ != '\n' && *at_ != '\r')
                    ++at_;
            } else if (c == '/' && comments_ && end_ - at_ >= 2 && at_[1] == '*') {
                const std::string_view rest(at_ + 2, static_cast<std::size_t>(end_ - at_ - 2));
                const std::size_t close = rest.find("*/");
                if (close == std::string_view::npos)
                    return false;
                at_ += 2 + close + 2;
            } else {
                // A slash that opens no accepted comment stays unread and fails in the caller,
                // which expects something else there.
                break;
            }
        }
        return true;
    }

    // The length is compared first so that the view never reaches past end_. Only the word itself
    // is matched: in "truex" the x is left for the caller to refuse.
    bool Literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() ||
            std::string_view(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }

    bool Value(nlohmann::json& out) {
        if (at_ == end_)
            return false;
        switch (*at_) {
            case '{':
            case '[': {
                // Bounds the recursion. With a maximum of 2, "[[1]]" is read and "[[[1]]]" is
                // refused at its third bracket.
                if (depthLeft_ == 0)
                    return false;
                --depthLeft_;
                const bool read = *at_ == '{' ? Object(out) : Array(out);
                // Given back once the container ends, so the limit counts nesting and not the
                // number of containers: siblings do not use up each other's depth.
                ++depthLeft_;
                return read;
            }
            case '"': {
                std::string text;
                if (!String(text))
                    return false;
                out = std::move(text);
                return true;
            }
            case 't':
                // Set before the word is checked; a mismatch leaves a wrong value behind, which is
                // why the output means nothing after false.
                out = true;
                return Literal("true");
            case 'f':
                out = false;
                return Literal("false");
            case 'n':
                out = nullptr;
                return Literal("null");
            default:
                // Every other byte ends up here, so the "]" after the comma in "[1,]" is refused
                // as a number without a digit.
                return Number(out);
        }
    }

    bool Object(nlohmann::json& out) {
        ++at_;  // {
        out = nlohmann::json::object();
        auto& members = out.get_ref<nlohmann::json::object_t&>();
        if (!SkipSpace())
            return false;
        if (at_ < end_ && *at_ == '}') {
            ++at_;
            return true;
        }
        std::string key;
        while (true) {
            if (at_ == end_ || *at_ != '"' || !String(key) || !SkipSpace() || at_ == end_ ||
                *at_ != ':')
                return false;
            ++at_;
            if (!SkipSpace())
                return false;
            // The last of two equal keys is kept, as nlohmann keeps it.
            auto [member, added] = members.try_emplace(std::move(key));
            // try_emplace leaves an existing member and the key untouched, so the earlier value is
            // dropped here and the later one read into its place.
            if (!added)
                member->second = nullptr;
            if (!Value(member->second) || !SkipSpace() || at_ == end_)
                return false;
            if (*at_ == '}') {
                ++at_;
                return true;
            }
            if (*at_ != ',')
                return false;
            ++at_;
            if (!SkipSpace())
                return false;
            // String appends, so the key has to be empty again: it was moved from if the member
            // was new and still holds its text if it was a repeat.
            key.clear();
        }
    }

    bool Array(nlohmann::json& out) {
        ++at_;  // [
        out = nlohmann::json::array();
        auto& items = out.get_ref<nlohmann::json::array_t&>();
        if (!SkipSpace())
            return false;
        if (at_ < end_ && *at_ == ']') {
            ++at_;
            return true;
        }
        while (true) {
            items.emplace_back();
            // The element is filled in place. Nested values grow only their own containers, so the
            // reference to back() holds until the next emplace_back.
            if (!Value(items.back()) || !SkipSpace() || at_ == end_)
                return false;
            if (*at_ == ']') {
                ++at_;
                return true;
            }
            if (*at_ != ',')
                return false;
            ++at_;
            if (!SkipSpace())
                return false;
        }
    }

    // The bytes of one well-formed UTF-8 character after its lead byte (the ranges nlohmann
    // accepts); false for anything else.
    bool Continuation(unsigned char lead) {
        // Takes one byte if it lies in the range; the && chains below rely on each success moving
        // the cursor on.
        const auto next = [&](unsigned char low, unsigned char high) {
            if (at_ == end_)
                return false;
            const auto c = static_cast<unsigned char>(*at_);
            if (c < low || c > high)
                return false;
            ++at_;
            return true;
        };
        if (lead >= 0xC2 && lead <= 0xDF)
            return next(0x80, 0xBF);
        // The narrower second-byte ranges keep out longer-than-needed encodings (after E0 and F0),
        // surrogates (after ED) and values above U+10FFFF (after F4).
        if (lead == 0xE0)
            return next(0xA0, 0xBF) && next(0x80, 0xBF);
        if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
            return next(0x80, 0xBF) && next(0x80, 0xBF);
        if (lead == 0xED)
            return next(0x80, 0x9F) && next(0x80, 0xBF);
        if (lead == 0xF0)
            return next(0x90, 0xBF) && next(0x80, 0xBF) && next(0x80, 0xBF);
        if (lead >= 0xF1 && lead <= 0xF3)
            return next(0x80, 0xBF) && next(0x80, 0xBF) && next(0x80, 0xBF);
        if (lead == 0xF4)
            return next(0x80, 0x8F) && next(0x80, 0xBF) && next(0x80, 0xBF);
        // Leads 80 to C1 and F5 to FF start no valid character.
        return false;
    }

    // Appends to `out`, which the caller passes empty. `run` marks the first byte not yet copied,
    // so plain stretches are copied whole: for ab\ncd, "ab" is appended at the backslash, then the
    // line break, then "cd" at the closing quote.
    bool String(std::string& out) {
        ++at_;  // "
        const char* run = at_;
        while (true) {
            if (at_ == end_)
                return false;
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                out.append(run, at_);
                ++at_;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c < 0x80 && c != '\\') {
                ++at_;
                continue;
            }
            if (c >= 0x80) {
                ++at_;
                if (!Continuation(c))
                    return false;
                continue;
            }
            // An escape.
            out.append(run, at_);
            // Makes sure the byte after the backslash exists before it is looked at.
            if (end_ - at_ < 2)
                return false;
            char plain = 0;
            switch (at_[1]) {
                case '"':
                    plain = '"';
                    break;
                case '\\':
                    plain = '\\';
                    break;
                case '/':
                    plain = '/';
                    break;
                case 'b':
                    plain = '\b';
                    break;
                case 'f':
                    plain = '\f';
                    break;
                case 'n':
                    plain = '\n';
                    break;
                case 'r':
                    plain = '\r';
                    break;
                case 't':
                    plain = '\t';
                    break;
                default:
                    return false;  // \u and anything nlohmann refuses
            }
            out.push_back(plain);
            at_ += 2;
            // The next stretch starts behind the escape, or its two raw bytes would be copied as
            // well.
            run = at_;
        }
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    bool Number(nlohmann::json& out) {
        const char* start = at_;
        const auto digit = [&] { return at_ < end_ && *at_ >= '0' && *at_ <= '9'; };
        const bool negative = at_ < end_ && *at_ == '-';
        if (negative)
            ++at_;
        if (!digit())
            return false;
        if (*at_ == '0') {
            // A leading zero stands alone: in "01" the 1 stays unread and the caller refuses it.
            ++at_;
        } else {
            while (digit())
                ++at_;
        }
        bool integer = true;
        if (at_ < end_ && *at_ == '.') {
            integer = false;
            ++at_;
            if (!digit())
                return false;
            while (digit())
                ++at_;
        }
        if (at_ < end_ && (*at_ == 'e' || *at_ == 'E')) {
            integer = false;
            ++at_;
            if (at_ < end_ && (*at_ == '+' || *at_ == '-'))
                ++at_;
            if (!digit())
                return false;
            while (digit())
                ++at_;
        }
        // "7" is stored as unsigned, "-7" as signed, and "7.0" or "7e0" as a double, because a
        // point or an exponent clears the flag.
        if (integer) {
            if (negative) {
                std::int64_t n = 0;
                const auto [end, error] = std::from_chars(start, at_, n);
                if (error != std::errc() || end != at_)
                    return false;  // past 64 bits: nlohmann reads it as a double
                out = n;
            } else {
                std::uint64_t n = 0;
                const auto [end, error] = std::from_chars(start, at_, n);
                if (error != std::errc() || end != at_)
                    return false;
                out = n;
            }
            return true;
        }
        double n = 0.0;
        const auto [end, error] = std::from_chars(start, at_, n);
        // A number out of a double's range, such as 1e999, is refused instead of stored as
        // infinity.
        if (error != std::errc() || end != at_ || !std::isfinite(n))
            return false;
        out = n;
        return true;
    }

    // The next unread byte; it is compared with end_ before each read, since the text need not end
    // in a null.
    const char* at_;
    const char* end_;
    bool comments_;
    int depthLeft_;  // lists and objects that may still open inside the current one
};

}  // namespace

// Each call has a reader of its own, so nothing carries over between calls, and strings are copied
// out, so `text` need only last for the call.
bool JsonFastParser::Parse(std::string_view text, bool allowComments, int maxDepth,
                           nlohmann::json& out) {
    return Reader(text, allowComments, maxDepth).Document(out);
}

}  // namespace platform
