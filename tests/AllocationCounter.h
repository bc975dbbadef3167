// Counts the heap allocations made while a block runs, through AddressSanitizer's allocator hooks,
// so tests can check that steady per-frame paths allocate nothing. Only sanitizer builds can
// count; elsewhere GF_CAN_COUNT_ALLOCATIONS is not defined and such tests skip.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define GF_CAN_COUNT_ALLOCATIONS 1

#include <gtest/gtest.h>

#include <cstddef>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));

namespace gf::test {

inline bool countingAllocations = false;
inline int allocations = 0;

inline void CountAllocation(const volatile void*, std::size_t) {
    if (countingAllocations)
        ++allocations;
}
inline void IgnoreFree(const volatile void*) {}

// Installs the hooks once for the whole test binary: the sanitizer has only a few hook slots.
inline bool InstallAllocationHooks() {
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks(&CountAllocation, &IgnoreFree) != 0;
    return installed;
}

// The number of allocations `body` makes.
template <class Body>
int AllocationsIn(Body body) {
    EXPECT_TRUE(InstallAllocationHooks());
    allocations = 0;
    countingAllocations = true;
    body();
    countingAllocations = false;
    return allocations;
}

}  // namespace gf::test
#endif
