// Fuzz target: the command line of gadget_factory, above all `prefs`. The bytes are split at NUL
// bytes into arguments after the program's name and read by Options::Parse; a `prefs` command
// then runs against a scratch store (an SQLite store in a folder of the fuzzer's own, reset to the
// same few keys before every input), never against the player's folder that --data-dir names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "Options.h"
#include "PrefsCommand.h"
#include "platform/store/SqlitePrefsStore.h"

namespace {

std::unique_ptr<platform::SqlitePrefsStore> gStore;

void ResetStore() {
    gStore->DeleteAll();
    gStore->SetInt("LevelNumber", 2);
    gStore->SetInt("CoinsCount", 1500);
    gStore->SetFloat("_Machine-RedIsCreated", 1.0f);
    gStore->SetString("Name", "tab\there\x1b[2J");
    (void)gStore->Flush();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string warning;
    gStore = platform::SqlitePrefsStore::Open(gf::fuzz::ScratchDir() + "/prefs.sqlite", &warning);
    if (!gStore) {
        std::perror(("fuzz_prefs_args: " + warning).c_str());
        std::abort();
    }
    gf::fuzz::SilenceStandardStreams();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args{"gadget_factory"};
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\0') {
            args.push_back(std::move(current));
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    args.push_back(std::move(current));
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    gf::Options options;
    std::string error;
    if (!gf::Options::Parse(static_cast<int>(args.size()), argv.data(), options, error))
        return 0;
    if (options.command != gf::Options::Command::Prefs)
        return 0;
    ResetStore();
    (void)gf::PrefsCommand::Run(*gStore, options.prefsArgs);
    return 0;
}
