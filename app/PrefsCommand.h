// `gadget_factory prefs`: prints the player's preferences store, one KEY<TAB>TYPE<TAB>VALUE line
// per key sorted by key (tabs, newlines, returns and backslashes as \t \n \r \\, every other
// control character as \xNN, in keys and strings), or edits it
// (set KEY TYPE VALUE, delete KEY, reset).
#pragma once

#include <string>
#include <vector>

namespace platform {
class PrefsStore;
}

namespace gf {

class PrefsCommand {
  public:
    // Runs the command on `store`; returns the process exit code. Output goes to stdout, errors to
    // stderr.
    static int Run(platform::PrefsStore& store, const std::vector<std::string>& args);
};

}  // namespace gf
