// Fuzz target: a level file as the game reads one. The bytes are parsed as JSON through JsonFile
// (comments allowed, as for levels), and a document that parses is loaded into a fresh headless
// world through LevelLoader::LoadJson, then played for a frame (GF_FUZZ_FRAMES frames if set, for
// a deeper look at a few given files). A bad file must give a message;
// anything else (a crash, an assertion, a sanitizer report) is a finding. The document is named as
// a file of content/, so that the files it includes are the game's own (the shipped level's
// templates, rooms and interface) wherever the fuzzer runs.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzSupport.h"
#include "platform/app/World.h"
#include "platform/base/JsonFile.h"
#include "platform/level/LevelLoader.h"
#include "platform/store/MemoryPrefsStore.h"

namespace {

int gFrames = 1;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* frames = std::getenv("GF_FUZZ_FRAMES"))
        gFrames = std::max(1, std::atoi(frames));
    gf::fuzz::SilenceStandardStreams();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = std::string(GF_FUZZ_SOURCE_DIR) + "/content/fuzz.json";
    const std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json level;
    if (!platform::JsonFile::Parse(text, file, /*allowComments=*/true, level))
        return 0;
    platform::World world;
    world.log().SetEcho(false);
    world.SetPrefs(std::make_unique<platform::MemoryPrefsStore>());
    if (!platform::LevelLoader::LoadJson(world, level, file))
        return 0;
    for (int i = 0; i < gFrames; ++i)
        world.Step(1.0f / 60.0f);
    return 0;
}
