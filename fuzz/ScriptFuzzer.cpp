// Fuzz target: an input script as `--input` reads one. The bytes are parsed as JSON through
// JsonFile (no comments, as for scripts), then read by InputScript::Parse with every action the
// game registers, and a script that parses is checked against the shipped level (loaded once).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzSupport.h"
#include "platform/app/JoystickPathDriver.h"
#include "platform/app/World.h"
#include "platform/base/JsonFile.h"
#include "platform/input/InputScript.h"
#include "platform/level/LevelLoader.h"
#include "platform/store/MemoryPrefsStore.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiSystem.h"

namespace {

platform::World* gLevel = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::UiSystem::RegisterScriptActions();
    platform::Joystick::RegisterScriptActions();
    platform::JoystickPathDriver::RegisterScriptActions();
    // Kept for the whole run (the checks only read it), and never destroyed: at exit the engine's
    // own statics may be gone before it.
    platform::World& world = *new platform::World;
    world.log().SetEcho(false);
    world.SetPrefs(std::make_unique<platform::MemoryPrefsStore>());
    const std::string level = std::string(GF_FUZZ_SOURCE_DIR) + "/content/game.json";
    if (platform::Status s = platform::LevelLoader::LoadFile(world, level); !s) {
        std::cerr << "fuzz_script: " << s.message() << "\n";
        std::abort();
    }
    gLevel = &world;
    gf::fuzz::SilenceStandardStreams();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json document;
    if (!platform::JsonFile::Parse(text, "fuzz.json", /*allowComments=*/false, document))
        return 0;
    platform::InputScript script;
    if (!platform::InputScript::Parse(document, "fuzz.json", script))
        return 0;
    (void)script.Check(*gLevel);
    return 0;
}
