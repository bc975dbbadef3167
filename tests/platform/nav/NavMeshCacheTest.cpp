// Baked meshes kept by what they were baked from: a room baked before is taken from its file at
// the next launch, other shapes or settings are baked afresh, and a damaged file is baked again.
#include "platform/nav/NavMeshCache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/nav/NavTestRoom.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using navtest::NavRoom;

// A spot the second machine of the "other" room stands on: walkable only without it.
const Vec3 kSecondMachine(6.0f, 0.0f, 6.0f);

// The test room, baked with its world's cache in `folder` (none if empty); `other` adds a second
// machine, `radius` is the surface's agent radius.
struct CachedRoom : NavRoom {
    explicit CachedRoom(const fs::path& folder, bool other = false, float radius = 0.4f)
        : NavRoom(false) {
        if (!folder.empty())
            world.navMeshCache().SetFolder(folder.string());
        if (other)
            Box("Second", Vec3(kSecondMachine.x, 1, kSecondMachine.z), Vec3(2, 2, 2), 1);
        surface->agentRadius = radius;
        status = surface->BuildNavMesh();
    }
    bool SecondMachineBlocks() { return !surface->navMesh().IsOnMesh(kSecondMachine, 0.1f); }
    int polygons() const { return surface->navMesh().polygonCount(); }
    Status status = Status::Ok();
};

class NavMeshCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("gf-navcache-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The mesh files in `folder`, by name.
    static std::vector<fs::path> Files(const fs::path& folder) {
        std::vector<fs::path> files;
        if (fs::is_directory(folder)) {
            for (const auto& entry : fs::directory_iterator(folder))
                files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        return files;
    }
    static std::uint64_t KeyOf(const fs::path& file) {
        return std::stoull(file.stem().string(), nullptr, 16);
    }

    fs::path dir_;
};

TEST_F(NavMeshCacheTest, ARoomBakedBeforeIsTakenFromItsFileAtTheNextLaunch) {
    const fs::path folder = dir_ / "a", otherFolder = dir_ / "b";
    std::uint64_t key = 0;
    int plainPolygons = 0;
    {
        CachedRoom room(folder);
        ASSERT_TRUE(room.status.ok()) << room.status.message();
        EXPECT_FALSE(room.SecondMachineBlocks());
        plainPolygons = room.polygons();
        const std::vector<fs::path> files = Files(folder);
        ASSERT_EQ(files.size(), 1u);
        key = KeyOf(files[0]);
    }
    // The other room's mesh, filed under the plain room's key: a launch that takes the plain
    // room's mesh from its file gets the other one, which it could never have baked itself.
    std::vector<unsigned char> other;
    {
        CachedRoom room(otherFolder, true);
        ASSERT_TRUE(room.status.ok()) << room.status.message();
        ASSERT_NE(room.polygons(), plainPolygons);
        NavMeshCache reader;
        reader.SetFolder(otherFolder.string());
        ASSERT_TRUE(reader.Find(KeyOf(Files(otherFolder).at(0)), other));
    }
    NavMeshCache writer;
    writer.SetFolder(folder.string());
    ASSERT_TRUE(writer.Keep(key, other.data(), other.size()).ok());

    CachedRoom again(folder);
    ASSERT_TRUE(again.status.ok()) << again.status.message();
    EXPECT_TRUE(again.SecondMachineBlocks());
    EXPECT_EQ(Files(folder).size(), 1u);
}

TEST_F(NavMeshCacheTest, OtherShapesOrSettingsAreBakedAfreshEachInAFileOfItsOwn) {
    const fs::path folder = dir_ / "meshes";
    CachedRoom plain(folder);
    CachedRoom other(folder, true);
    CachedRoom wider(folder, false, 1.2f);
    CachedRoom plainAgain(folder);
    EXPECT_FALSE(plain.SecondMachineBlocks());
    EXPECT_TRUE(other.SecondMachineBlocks());
    EXPECT_FALSE(wider.SecondMachineBlocks());
    // A wider agent keeps further from the machine in the middle (2 m half size).
    EXPECT_TRUE(plain.surface->navMesh().IsOnMesh(Vec3(2.9f, 0, 0), 0.05f));
    EXPECT_FALSE(wider.surface->navMesh().IsOnMesh(Vec3(2.9f, 0, 0), 0.05f));
    EXPECT_EQ(plainAgain.polygons(), plain.polygons());
    EXPECT_EQ(Files(folder).size(), 3u);
}

TEST_F(NavMeshCacheTest, ADamagedFileIsBakedAgainAndWrittenWhole) {
    struct Damage {
        const char* what;
        void (*apply)(const fs::path& file);
    };
    const Damage damages[] = {
        {"cut in half", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
        {"emptied", [](const fs::path& f) { fs::resize_file(f, 0); }},
        {"a byte of the mesh changed",
         [](const fs::path& f) {
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             const auto at = static_cast<std::streamoff>(fs::file_size(f) - 8);
             io.seekg(at);
             const char was = static_cast<char>(io.get());
             io.seekp(at);
             io.put(static_cast<char>(~was));
         }},
        {"a longer tail",
         [](const fs::path& f) { std::ofstream(f, std::ios::app | std::ios::binary) << "xx"; }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        const fs::path folder = dir_ / "meshes";
        fs::remove_all(folder);
        int polygons = 0;
        {
            CachedRoom room(folder);
            polygons = room.polygons();
        }
        const fs::path file = Files(folder).at(0);
        damage.apply(file);
        NavMeshCache reader;
        reader.SetFolder(folder.string());
        std::vector<unsigned char> data;
        EXPECT_FALSE(reader.Find(KeyOf(file), data));

        CachedRoom again(folder);
        ASSERT_TRUE(again.status.ok()) << again.status.message();
        EXPECT_EQ(again.polygons(), polygons);
        EXPECT_FALSE(again.SecondMachineBlocks());
        NavMeshCache rereader;
        rereader.SetFolder(folder.string());
        EXPECT_TRUE(rereader.Find(KeyOf(file), data));
    }
}

TEST_F(NavMeshCacheTest, WithoutAFolderARebuildOfTheSameShapesIsTakenFromMemory) {
    std::vector<unsigned char> other;
    {
        CachedRoom room(dir_ / "b", true);
        NavMeshCache reader;
        reader.SetFolder((dir_ / "b").string());
        ASSERT_TRUE(reader.Find(KeyOf(Files(dir_ / "b").at(0)), other));
    }
    CachedRoom room{fs::path()};
    EXPECT_EQ(room.world.navMeshCache().folder(), "");
    ASSERT_FALSE(room.SecondMachineBlocks());
    // The key is the one a folder would have filed the plain room under.
    CachedRoom filed(dir_ / "a");
    room.world.navMeshCache().Keep(KeyOf(Files(dir_ / "a").at(0)), other.data(), other.size());
    ASSERT_TRUE(room.surface->BuildNavMesh().ok());
    EXPECT_TRUE(room.SecondMachineBlocks());
}

}  // namespace
}  // namespace platform
