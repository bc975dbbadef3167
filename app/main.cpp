// gadget_factory: the game, its headless runner and the preferences tool.
#include <iostream>

#include "GameRunner.h"
#include "Options.h"
#include "PrefsCommand.h"
#include "platform/store/PrefsStore.h"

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
            auto store = gf::GameRunner::OpenPrefs(options.dataDir);
            return gf::PrefsCommand::Run(*store, options.prefsArgs);
        }
        case gf::Options::Command::Run:
            break;
    }
    return gf::GameRunner::Run(options);
}
