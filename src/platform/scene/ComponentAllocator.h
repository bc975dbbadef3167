// Keeps components close together in memory: sizes up to a limit come from slabs per size class,
// so components created one after another sit side by side and a frame's update pass walks
// memory in order instead of jumping across the heap. Component's operator new/delete use it.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

class ComponentAllocator {
  public:
    static void* Allocate(std::size_t size);
    static void Free(void* p, std::size_t size);

  private:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kMaxPooled = 1024;
    static constexpr std::size_t kSlabBytes = 64 * 1024;

    struct FreeNode {
        FreeNode* next;
    };
    struct SizeClass {
        FreeNode* free = nullptr;
        std::byte* cursor = nullptr;  // next unused block of the newest slab
        std::byte* end = nullptr;
    };

    static SizeClass& ClassOf(std::size_t size);
    // Slabs are kept for the whole run; freed blocks go back to their class.
    static std::vector<std::unique_ptr<std::byte[]>>& Slabs();
};

}  // namespace platform
