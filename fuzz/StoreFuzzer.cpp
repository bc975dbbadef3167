// Fuzz target: the contents of a player's store. The bytes are the file prefs.sqlite, and after
// a marker line "GFWAL!" (if any) its write-ahead log prefs.sqlite-wal, written into a scratch
// folder emptied before every input. The store is opened as the game opens it (damaged files and
// rows set aside), a GameVariables wakes on it and loads the totals, every key left is read back
// through GameVariables' typed loads, and one change is saved.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "core/GameVariables.h"
#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/store/SqlitePrefsStore.h"

namespace {

constexpr std::string_view kLogMarker = "GFWAL!";

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gf::fuzz::SilenceStandardStreams();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string& dir = gf::fuzz::ScratchDir();
    gf::fuzz::EmptyDir(dir);
    const std::string path = dir + "/prefs.sqlite";
    const std::size_t marker = bytes.find(kLogMarker);
    WriteFile(path, bytes.substr(0, marker));
    if (marker != std::string_view::npos)
        WriteFile(path + "-wal", bytes.substr(marker + kLogMarker.size()));

    std::string warning;
    std::unique_ptr<platform::SqlitePrefsStore> store =
        platform::SqlitePrefsStore::Open(path, &warning);
    if (!store)
        return 0;
    const std::vector<platform::PrefEntry> entries = store->Entries();

    platform::World world;
    world.log().SetEcho(false);
    world.SetPrefs(std::move(store));
    const nlohmann::json level = {
        {"objects", {{{"name", "Game"}, {"components", {{{"type", "GameVariables"}}}}}}}};
    if (!platform::LevelLoader::LoadJson(world, level, "store.json"))
        __builtin_trap();
    gf::GameVariables* variables = gf::GameVariables::Instance();
    if (variables == nullptr)
        __builtin_trap();
    for (const platform::PrefEntry& e : entries) {
        int i = 0;
        float f = 0.0f;
        std::string s;
        (void)variables->TryLoadInt(e.key, i);
        (void)variables->TryLoadFloat(e.key, f);
        (void)variables->TryLoadString(e.key, s);
    }
    variables->SetLevelNumber(variables->LevelNumber());
    world.Step(1.0f / 60.0f);
    return 0;
}
