// The game ships the navigation mesh of each room as a launch first shows it (content/navmesh/,
// written by tools/bake-navmesh), so that neither a first launch nor a level change bakes one. A
// shipped file is named by what its mesh is built from: when a room, the bake settings or the
// baker change, the files no longer match and this fails until the tool is run again.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/GameVariables.h"
#include "platform/app/World.h"
#include "platform/level/LevelLoader.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/store/MemoryPrefsStore.h"
#include "support/ShippedGame.h"

namespace gf::test {
namespace {

constexpr int kRooms = 3;
const std::string kShipped = kSourceDir + "/content/navmesh";

TEST(ShippedNavMeshTest, EveryRoomAsALaunchFirstShowsItTakesItsMeshFromTheShippedFiles) {
    ASSERT_TRUE(std::filesystem::is_directory(kShipped)) << "run tools/bake-navmesh";
    for (int level = 1; level <= kRooms; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        platform::World world;
        auto prefs = std::make_unique<platform::MemoryPrefsStore>();
        if (level > 1)
            prefs->SetInt(GameVariables::LevelNumberSaveKey, level);
        world.SetPrefs(std::move(prefs));
        world.navMeshCache().SetShippedFolder(kShipped);
        const platform::Status loaded = platform::LevelLoader::LoadFile(world, kShippedLevel);
        ASSERT_TRUE(loaded.ok()) << loaded.message();
        world.Step(1.0f / 60.0f);
        EXPECT_EQ(world.navMeshCache().unshippedBakes(), 0)
            << kShipped << " holds no mesh for this room as it opens: run tools/bake-navmesh";
    }
    // One file a room, and none that no room uses.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kShipped))
        files += entry.path().extension() == ".navmesh";
    EXPECT_EQ(files, kRooms) << "run tools/bake-navmesh";
}

}  // namespace
}  // namespace gf::test
