// Runs the game for the command line: opens the player's store and the window (GameScreen; with
// no display it says so and runs headless in real time), loads the level, plays the input script
// and the frames (window: real frame times, drawn and shown each frame; headless: fixed 1/60 s
// frames as fast as possible, or paced by --speed), and writes the screenshot and the run report.
#pragma once

#include <memory>
#include <string>

#include "Options.h"

namespace platform {
class PrefsStore;
}

namespace gf {

class GameRunner {
  public:
    // The process exit code.
    static int Run(const Options& options);
    // The given data folder, or the player's own if empty.
    static std::string DataDir(const std::string& given);
    // The store in `dataDir` (the player's data folder if empty). A damaged store is set aside and
    // replaced by an empty one; if no store can be opened at all, an in-memory one is used.
    // Problems are reported on stderr.
    static std::unique_ptr<platform::PrefsStore> OpenPrefs(const std::string& dataDir);
    // The level file to load: the given one, or content/game.json of the working folder or of the
    // source tree.
    static std::string LevelPath(const std::string& given);
};

}  // namespace gf
