// Baked navigation meshes kept by what they were baked from, so that a room whose floors and
// obstacles are as they were is not baked again: a few in memory for the run, and, once a folder
// is set, each in a file of its own there for the next launch. The NavMeshBuilder asks it before a
// bake and hands it every new one; the World owns one, the app points it at the player's data.
// A file that is damaged, truncated or from another build of the baker is a miss and is written
// again; failing to write one only costs the next launch a bake. Meshes shipped with the content
// (baked offline by tools/bake-navmesh, one file per room as the level builds it) are read from a
// folder of their own before the player's, and never written; a bake while that folder is set
// means it holds no mesh for these shapes, and is counted (unshippedBakes) so it can be said.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/ContentHash.h"
#include "platform/base/Status.h"

namespace platform {

class NavMeshCache {
  public:
    // Meshes kept in memory; the oldest goes first.
    static constexpr std::size_t kKeptInMemory = 8;
    // Raised whenever what the baker makes of the same shapes changes (its Recast steps, the
    // tile layout), so that meshes baked by an older game are never used.
    static constexpr std::uint32_t kBakeFormat = 1;

    // The folder the mesh files go in (created when the first is written); empty: memory only.
    void SetFolder(std::string folder) { folder_ = std::move(folder); }
    const std::string& folder() const { return folder_; }

    // The folder of the meshes shipped with the content; empty: none.
    void SetShippedFolder(std::string folder) { shippedFolder_ = std::move(folder); }
    const std::string& shippedFolder() const { return shippedFolder_; }
    // How many meshes were baked while a shipped folder was set (none of them was shipped).
    int unshippedBakes() const { return unshippedBakes_; }

    // The tile data baked from `key`, from memory, else from its shipped file, else from its file
    // in the folder; false if none has it.
    bool Find(std::uint64_t key, std::vector<unsigned char>& data);
    // Keeps a new bake in memory and, with a folder, writes its file (replacing it whole).
    Status Keep(std::uint64_t key, const unsigned char* data, std::size_t size);

    // The file that holds the mesh baked from `key`.
    std::string FileFor(std::uint64_t key) const { return FileIn(folder_, key); }
    // The file in `folder` that holds the mesh baked from `key`.
    static std::string FileIn(const std::string& folder, std::uint64_t key);

  private:
    struct Entry {
        std::uint64_t key = 0;
        std::vector<unsigned char> data;
    };
    void KeepInMemory(std::uint64_t key, std::vector<unsigned char> data);

    std::string folder_;
    std::string shippedFolder_;
    int unshippedBakes_ = 0;
    std::vector<Entry> entries_;  // oldest first
};

// Builds the key of a bake (and the checksum of a kept file) from every input fed to it in order.
using NavMeshKey = ContentHash;

}  // namespace platform
