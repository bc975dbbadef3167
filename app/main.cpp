// gadget_factory: the game, its headless runner and the preferences tool.
#include <iostream>

#include "GameRunner.h"
#include "Options.h"
#include "PrefsCommand.h"
#include "platform/store/PrefsLock.h"
#include "platform/store/PrefsStore.h"

// Turns the parsed options into one of three outcomes and a process exit status. A command line
// that does not parse ends with 2 before anything is opened. Help and the preferences tool return
// from inside the switch, so only the run command breaks out of it and reaches the game runner,
// whose result becomes the exit status.
int main(int argc, char** argv) {
    gf::Options options;
    std::string error;
    if (!gf::Options::Parse(argc, argv, options, error)) {
        std::cerr << "gadget_factory: " << error << " (see --help)\n";
        return 2;
    }
    switch (options.command) {
        case gf::Options::Command::Help:
            std::cout << gf::Options::Usage();
            return 0;
        case gf::Options::Command::Prefs: {
            gf::GameRunner::OpenedPrefs prefs = gf::GameRunner::OpenPrefs(options.dataDir);
            // The refusal is tested first because its text gives the specific reason; the store is
            // dereferenced only after both checks pass.
            if (!prefs.refused.empty()) {
                std::cerr << "gadget_factory prefs: " << prefs.refused << "\n";
                return gf::GameRunner::kFailed;
            }
            // An edit to a store that goes nowhere would claim to work.
            if (!prefs.onDisk) {
                std::cerr << "gadget_factory prefs: no store can be opened in the data folder\n";
                return gf::GameRunner::kFailed;
            }
            return gf::PrefsCommand::Run(*prefs.store, options.prefsArgs);
        }
        case gf::Options::Command::Run:
            break;
    }
    return gf::GameRunner::Run(options);
}
