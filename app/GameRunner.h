// Runs the game for the command line: opens the player's store and the window (GameScreen; with
// no display it says so and runs headless in real time), loads the level, plays the input script
// and the frames (window: real frame times, drawn and shown each frame; headless: fixed 1/60 s
// frames as fast as possible, or paced by --speed), and writes the screenshot and the run report.
#pragma once

#include <memory>
#include <string>

#include "Options.h"

namespace platform {
class PrefsLock;
class PrefsStore;
}  // namespace platform

namespace gf {

class GameRunner {
  public:
    // The exit codes besides 0 (played and saved) and 2 (a bad command line).
    static constexpr int kFailed = 1;  // did not play: a bad level, script or data folder
    // A headless run that played, but whose progress is not all on the disk.
    static constexpr int kUnsaved = 3;

    // The player's store, ready for a game or the prefs command.
    struct OpenedPrefs {
        // Null only when refused is set.
        std::unique_ptr<platform::PrefsStore> store;
        // Held as long as the store is used; null when the folder cannot hold a lock file.
        std::unique_ptr<platform::PrefsLock> lock;
        // False when no store could be opened in the folder: store is then an in-memory one whose
        // changes go nowhere.
        bool onDisk = false;
        // Another game or prefs command has the folder: the line saying so; store is null.
        std::string refused;
    };

    // The process exit code.
    static int Run(const Options& options);
    // The given data folder, or the player's own if empty.
    static std::string DataDir(const std::string& given);
    // The store in `dataDir` (the player's data folder if empty), after taking the folder's lock.
    // A damaged store is set aside and replaced by an empty one; if no store can be opened at
    // all, an in-memory one is used. Problems other than a refusal are reported on stderr.
    static OpenedPrefs OpenPrefs(const std::string& dataDir);
    // The level file to load: the given one, or content/game.json of the working folder or of the
    // source tree.
    static std::string LevelPath(const std::string& given);
};

}  // namespace gf
