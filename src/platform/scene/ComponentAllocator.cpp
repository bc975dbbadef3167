/*
 * Serves component memory from pools, one per size class, carving blocks out of larger slabs.
 * Allocate takes the most recently freed block of the class first, then advances the cursor, and
 * starts a new slab when the current one can't fit the block. Sizes of zero or above kMaxPooled go
 * to the global heap, as does everything when pooling is off.
 */
#include "platform/scene/ComponentAllocator.h"

#include <array>
#include <new>

namespace platform {

ComponentAllocator::SizeClass& ComponentAllocator::ClassOf(std::size_t size) {
    static std::array<SizeClass, kMaxPooled / kGranule> classes;
    // Sizes 1 to kGranule share class 0, and kGranule + 1 starts class 1; zero would wrap around,
    // so callers filter it out first.
    return classes[(size - 1) / kGranule];
}

std::vector<std::unique_ptr<std::byte[]>>& ComponentAllocator::Slabs() {
    static std::vector<std::unique_ptr<std::byte[]>> slabs;
    return slabs;
}

namespace {

// Under AddressSanitizer every component gets its own heap block, so use-after-free is caught.
// GCC says so with __SANITIZE_ADDRESS__, clang with __has_feature.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif
#else
constexpr bool kPooling = true;
#endif

}  // namespace

void* ComponentAllocator::Allocate(std::size_t size) {
    if (!kPooling || size == 0 || size > kMaxPooled)
        return ::operator new(size);
    SizeClass& c = ClassOf(size);
    if (c.free) {
        FreeNode* node = c.free;
        c.free = node->next;
        return node;
    }
    const std::size_t block = ((size - 1) / kGranule + 1) * kGranule;
    if (c.cursor == nullptr || c.cursor + block > c.end) {
        auto& slab = Slabs().emplace_back(new std::byte[kSlabBytes]);
        c.cursor = slab.get();
        c.end = c.cursor + kSlabBytes;
    }
    void* p = c.cursor;
    c.cursor += block;
    return p;
}

// The size must match the one allocated, as it alone picks the heap or the pool.
void ComponentAllocator::Free(void* p, std::size_t size) {
    if (!p)
        return;
    if (!kPooling || size == 0 || size > kMaxPooled) {
        ::operator delete(p);
        return;
    }
    SizeClass& c = ClassOf(size);
    // The free list lives inside the freed blocks themselves, overwriting their first bytes.
    auto* node = static_cast<FreeNode*>(p);
    node->next = c.free;
    c.free = node;
}

}  // namespace platform
