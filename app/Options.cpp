/*
 * Turns the command line into an Options in one pass from left to right, then checks the flags
 * that depend on each other. A first argument of `prefs` switches the pass to a smaller grammar,
 * where what is not a known flag is collected for the prefs command to judge. Flags with a value
 * go through one lambda that moves the shared index, and numbers go through strict parsers that
 * accept the whole text or nothing. The first problem ends the parse with its reason in `error`,
 * and `out` may then be partly filled.
 */
#include "Options.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace gf {
namespace {

// from_chars stops at the first character it cannot use and reports success for what came before,
// so "10s" would read as 10 without the ptr == end test. It also accepts "inf" and "nan", which
// isfinite turns away.
bool ParseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// A minus sign, an empty text and a number too large for 64 bits all fail in from_chars. On "12x"
// the result is false but `out` already holds 12, so callers must not use it after a failure.
bool ParseUnsigned(const std::string& text, std::uint64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The messages in Parse spell these limits out as text, so a change here needs the same change
// there.
constexpr double kMinSpeed = 0.1;
constexpr double kMaxSpeed = 1000.0;
constexpr std::uint64_t kMaxUntilLevel = 1'000'000;
constexpr int kMinSide = 16;
constexpr int kMaxSide = 8192;

// "540x960": two whole numbers of pixels within kMinSide..kMaxSide.
bool ParseSize(const std::string& text, int& width, int& height) {
    // The split is at the first 'x'. A second one, as in "540x960x2", leaves "960x2" for the
    // height, which ParseUnsigned refuses; "x960" fails on its empty width.
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    std::uint64_t w = 0, h = 0;
    if (!ParseUnsigned(text.substr(0, x), w) || !ParseUnsigned(text.substr(x + 1), h))
        return false;
    // Compared while still 64 bits wide, so a huge number cannot wrap into the range when it is
    // narrowed to int below.
    if (w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

const char* Options::Usage() {
    return "usage: gadget_factory [--level FILE] [--data-dir DIR] [--headless] [--seconds N]\n"
           "                      [--input FILE] [--seed N] [--speed X] [--report FILE] [--dev]\n"
           "                      [--offscreen] [--screenshot FILE] [--size WxH]\n"
           "                      [--autoplay [--until-level N]]\n"
           "       gadget_factory prefs [--data-dir DIR] [--] [set KEY TYPE VALUE | delete KEY | "
           "reset]\n";
}

bool Options::Parse(int argc, char** argv, Options& out, std::string& error) {
    int i = 1;
    // Only the first argument can choose prefs; the same word later in a run's command line is an
    // unknown argument.
    if (argc > 1 && std::strcmp(argv[1], "prefs") == 0) {
        out.command = Command::Prefs;
        i = 2;
    }
    // Takes the argument after the flag and leaves `i` on it, so that the loop's own ++i steps
    // past both. The value is taken as it stands, even if it begins with "--".
    auto value = [&](const std::string& flag, std::string& target) {
        if (i + 1 >= argc) {
            error = flag + " needs a value";
            return false;
        }
        target = argv[++i];
        return true;
    };
    // In prefs, a bare "--" ends the flags: a key or a value after it may begin with "--".
    bool isPositionalOnly = false;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string text;
        // Tested before the flags, so that after the bare "--" even "--help" and "--data-dir" are
        // plain text: `prefs -- delete --help` gives the arguments delete and --help. The first
        // "--" is dropped, a second one is kept as an argument.
        if (out.command == Command::Prefs && (isPositionalOnly || arg == "--")) {
            if (isPositionalOnly)
                out.prefsArgs.push_back(arg);
            isPositionalOnly = true;
        } else if (arg == "--help" || arg == "-h") {
            // Help wins at once: later arguments are not looked at and the checks after the loop
            // are skipped, but a bad argument before it has already failed.
            out.command = Command::Help;
            return true;
        } else if (arg == "--data-dir") {
            if (!value(arg, out.dataDir))
                return false;
        } else if (out.command == Command::Prefs) {
            // Only a double dash marks a flag here, so a negative number needs no "--" before it:
            // `prefs set coins int -5` passes -5 on.
            if (arg.rfind("--", 0) == 0) {
                error = "unknown flag " + arg + " for prefs";
                return false;
            }
            out.prefsArgs.push_back(arg);
        } else if (arg == "--level") {
            if (!value(arg, out.levelFile))
                return false;
        } else if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--autoplay") {
            out.autoplay = true;
        } else if (arg == "--until-level") {
            if (!value(arg, text))
                return false;
            std::uint64_t n = 0;
            if (!ParseUnsigned(text, n) || n < 2 || n > kMaxUntilLevel) {
                error =
                    "--until-level needs a level number from 2 to 1000000, not "
                    " + text + "
                    "";
                return false;
            }
            // At most kMaxUntilLevel by now, which fits an int.
            out.untilLevel = static_cast<int>(n);
        } else if (arg == "--dev") {
            out.developerKeys = true;
        } else if (arg == "--offscreen") {
            out.offscreen = true;
        } else if (arg == "--screenshot") {
            if (!value(arg, out.screenshotFile))
                return false;
        } else if (arg == "--size") {
            if (!value(arg, text))
                return false;
            if (!ParseSize(text, out.width, out.height)) {
                error = "--size needs WIDTHxHEIGHT, 16 to 8192 pixels each, not \"" + text + "\"";
                return false;
            }
        } else if (arg == "--seconds" || arg == "--speed") {
            if (!value(arg, text))
                return false;
            double n = 0.0;
            if (!ParseNumber(text, n) || n <= 0.0) {
                error = arg + " needs a positive number, not \"" + text + "\"";
                return false;
            }
            // Slower than a tenth of real time the frames would stand seconds apart; past a
            // thousand times, pacing is no pacing at all.
            if (arg == "--speed" && (n < kMinSpeed || n > kMaxSpeed)) {
                error = "--speed needs a number from 0.1 to 1000, not \"" + text + "\"";
                return false;
            }
            (arg == "--seconds" ? out.seconds : out.speed) = n;
        } else if (arg == "--input") {
            if (!value(arg, out.inputFile))
                return false;
        } else if (arg == "--report") {
            if (!value(arg, out.reportFile))
                return false;
        } else if (arg == "--seed") {
            if (!value(arg, text))
                return false;
            // The seed may be any 64-bit number, 0 included, so it is parsed straight into its
            // field with no range check.
            if (!ParseUnsigned(text, out.seed)) {
                error = "--seed needs a whole number, not \"" + text + "\"";
                return false;
            }
        } else {
            error = "unknown argument " + arg;
            return false;
        }
    }
    // Checked after the loop so that the order of the flags does not matter: --until-level may
    // come before --autoplay.
    if (out.untilLevel && !out.autoplay) {
        error = "--until-level is for --autoplay";
        return false;
    }
    if (out.headless && (out.offscreen || !out.screenshotFile.empty())) {
        error = "--headless draws nothing: it cannot go with --offscreen or --screenshot";
        return false;
    }
    return true;
}

}  // namespace gf
