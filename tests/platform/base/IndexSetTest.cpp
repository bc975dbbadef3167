/*
 * Checks a set of unsigned indices through inserts, erases, lookups and a full visit, including a
 * repeated insert and indices beyond the largest one held.
 */
#include "platform/base/IndexSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace platform {
namespace {

TEST(IndexSetTest, HoldsEachIndexOnceAndVisitsThemInIncreasingOrder) {
    IndexSet set;
    // 130 comes twice, so seven inserts leave six indices, and erasing 7 leaves five.
    for (const std::uint32_t i : {130u, 0u, 63u, 64u, 7u, 130u, 1000u})
        set.Insert(i);
    set.Erase(7);
    set.Erase(500);  // never there, and past the end
    EXPECT_EQ(set.size(), 5u);
    EXPECT_TRUE(set.Contains(64));
    EXPECT_FALSE(set.Contains(7));
    EXPECT_FALSE(set.Contains(5000));
    std::vector<std::uint32_t> visited;
    set.ForEach([&](std::uint32_t i) { visited.push_back(i); });
    EXPECT_EQ(visited, (std::vector<std::uint32_t>{0, 63, 64, 130, 1000}));
}

}  // namespace
}  // namespace platform
