// The command line of gadget_factory:
//   gadget_factory [--level FILE] [--data-dir DIR] [--headless] [--seconds N] [--input FILE]
//                  [--seed N] [--speed X] [--report FILE] [--dev]
//                  [--offscreen] [--screenshot FILE] [--size WxH] [--autoplay [--until-level N]]
//   gadget_factory prefs [--data-dir DIR] [--] [set KEY TYPE VALUE | delete KEY | reset]
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gf {

struct Options {
    enum class Command { Run, Prefs, Help };

    Command command = Command::Run;
    std::string levelFile;  // empty: the default level
    std::string dataDir;    // empty: the player's data folder
    bool headless = false;
    std::optional<double> seconds;
    std::string inputFile;
    std::uint64_t seed = 1;
    std::optional<double> speed;  // headless pacing, × real time
    std::string reportFile;
    // The developer keys (N wipes progress, M gives coins): off unless asked for.
    bool developerKeys = false;
    // The automatic player plays, until the level number reaches untilLevel (unset: one more than
    // at the start; the completed factory counts as the level after the last room) or --seconds.
    bool autoplay = false;
    std::optional<int> untilLevel;
    // The window: drawn without a display (offscreen), its last frame saved as a PNG at exit, and
    // its size (window points; pixels offscreen).
    bool offscreen = false;
    std::string screenshotFile;
    int width = 540;
    int height = 960;
    std::vector<std::string> prefsArgs;  // the action of `prefs` and its arguments

    // Fills `out` from argv; on a bad command line returns false with a one-line reason.
    static bool Parse(int argc, char** argv, Options& out, std::string& error);
    static const char* Usage();
};

}  // namespace gf
