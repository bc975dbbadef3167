/*
 * Carries out one prefs command on a store that the caller has opened: without arguments it lists
 * the entries, otherwise it makes one change and flushes it. The arguments are checked before the
 * store is touched, so a command refused with code 2 changes nothing. Code 1 means that the change
 * was made in the store but the flush failed.
 */
#include "PrefsCommand.h"

#include <charconv>
#include <cmath>
#include <iostream>

#include "platform/store/PrefsStore.h"

namespace gf {
namespace {

using platform::PrefEntry;
using platform::PrefType;

// Keeps each entry on one line with its tabs as separators. The backslash is doubled so that a
// saved backslash followed by t cannot be mistaken for a tab.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\\':
                out += "\\\\";
                break;
            // The casts matter where char is signed: a UTF-8 byte such as 0xC3 would be negative,
            // hence below 0x20, and be escaped instead of passing through unchanged.
            default:
                // Nothing reaches the terminal as a control character: an escape sequence in a
                // saved value would be obeyed, not shown.
                if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') {
                    // Two hex digits, high half first: the escape character 0x1b becomes \x1b.
                    static constexpr char kHex[] = "0123456789abcdef";
                    out += "\\x";
                    out += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
                    out += kHex[static_cast<unsigned char>(c) & 0xf];
                } else {
                    out += c;
                }
        }
    }
    return out;
}

// to_chars gives the shortest text that reads back as the same float, so 0.1f prints as 0.1. That
// form fits easily in the buffer; no terminator is written, hence the string built from two
// pointers.
std::string FormatFloat(float f) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
    return std::string(buffer, end);
}

// std::get throws if the value does not hold the type that type() names, so the two must agree.
std::string Format(const PrefEntry& e) {
    switch (e.type()) {
        case PrefType::Int:
            return std::to_string(std::get<int>(e.value));
        case PrefType::Float:
            return FormatFloat(std::get<float>(e.value));
        case PrefType::String:
            return Escape(std::get<std::string>(e.value));
    }
    return {};
}

// Returns the exit code so that a caller can report and leave in one statement.
int Fail(const std::string& message) {
    std::cerr << "gadget_factory prefs: " << message << "\n";
    return 2;
}

int Set(platform::PrefsStore& store, const std::string& key, const std::string& type,
        const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (type == "int") {
        int v = 0;
        auto [ptr, ec] = std::from_chars(begin, end, v);
        // The whole text must be the number: "12abc", an empty text and a value beyond int are
        // refused before the store is touched.
        if (ec != std::errc() || ptr != end)
            return Fail("\"" + text + "\" is not an int");
        store.SetInt(key, v);
    } else if (type == "float") {
        float v = 0.0f;
        auto [ptr, ec] = std::from_chars(begin, end, v);
        // Also refuses "inf" and "nan", which from_chars reads as valid floats.
        if (ec != std::errc() || ptr != end || !std::isfinite(v)) {
            return Fail("\"" + text + "\" is not a float");
        }
        store.SetFloat(key, v);
    } else if (type == "string") {
        store.SetString(key, text);
    } else {
        return Fail("unknown type \"" + type + "\" (int, float or string)");
    }
    return 0;
}

}  // namespace

int PrefsCommand::Run(platform::PrefsStore& store, const std::vector<std::string>& args) {
    if (args.empty()) {
        for (const PrefEntry& e : store.Entries()) {
            std::cout << Escape(e.key) << '\t' << platform::PrefTypeName(e.type()) << '\t'
                      << Format(e) << '\n';
        }
        return 0;
    }
    const std::string& action = args[0];
    // Comes before the argument counts are checked, so an empty key gets this message even when
    // the rest of the command is wrong too.
    if ((action == "set" || action == "delete") && args.size() >= 2 && args[1].empty())
        return Fail("a key cannot be empty");
    int code = 0;
    // The counts are exact, so a stray word after reset is an error and wipes nothing.
    if (action == "set" && args.size() == 4) {
        code = Set(store, args[1], args[2], args[3]);
    } else if (action == "delete" && args.size() == 2) {
        store.DeleteKey(args[1]);
    } else if (action == "reset" && args.size() == 1) {
        store.DeleteAll();
    } else {
        return Fail("expected: set KEY TYPE VALUE | delete KEY | reset");
    }
    if (code != 0)
        return code;
    if (platform::Status s = store.Flush(); !s) {
        std::cerr << "gadget_factory prefs: " << s.message() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace gf
