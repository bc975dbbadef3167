#include "platform/physics/SpatialGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {
namespace {

// The grid against the obvious answer, for boxes and queries from much smaller than a cell to far
// larger than the whole set.
TEST(SpatialGridTest, ReportsEveryOverlappingBoxExactlyOnce) {
    std::vector<Aabb> boxes;
    for (int i = 0; i < 200; ++i) {
        const Vec3 at((i * 37) % 101 - 50.0f, (i * 11) % 7 - 3.0f, (i * 53) % 89 - 44.0f);
        const float size = 0.1f + float((i * 29) % 40);  // up to 40 m: some go oversized
        boxes.push_back(Aabb{at, at + Vec3(size, 0.5f * size, 0.1f * size)});
    }
    for (const float cell : {0.5f, 4.0f, 64.0f}) {
        SpatialGrid grid;
        grid.SetCellSize(cell);
        grid.Build(boxes);
        for (const float size : {0.0f, 0.7f, 9.0f, 300.0f}) {
            for (int q = 0; q < 25; ++q) {
                const Vec3 at((q * 17) % 100 - 50.0f, (q % 5) - 2.0f, (q * 41) % 90 - 45.0f);
                const Aabb query{at, at + Vec3(size)};
                std::vector<std::uint32_t> found;
                grid.Query(query, [&](std::uint32_t i) { found.push_back(i); });
                std::sort(found.begin(), found.end());
                std::vector<std::uint32_t> expected;
                for (std::uint32_t i = 0; i < boxes.size(); ++i) {
                    if (boxes[i].Overlaps(query))
                        expected.push_back(i);
                }
                ASSERT_EQ(found, expected) << "cell " << cell << ", query " << q << " of " << size;
            }
        }
    }
}
}  // namespace
}  // namespace platform
