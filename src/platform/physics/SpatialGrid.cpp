#include "platform/physics/SpatialGrid.h"

#include <algorithm>

namespace platform {
namespace {

// Boxes spanning more cells than this are kept out of the table and checked on every query.
constexpr std::int64_t kMaxCellsPerBox = 512;

}  // namespace

void SpatialGrid::SetCellSize(float size) {
    if (!(size > 0.0f))
        return;
    cellSize_ = size;
    inverseCell_ = 1.0f / size;
}

void SpatialGrid::Build(const std::vector<Aabb>& boxes) {
    boxes_ = &boxes;
    staging_.clear();
    oversized_.clear();
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        const Range range = RangeOf(boxes[i]);
        if (range.count() > kMaxCellsPerBox) {
            oversized_.push_back(i);
            continue;
        }
        for (std::int32_t z = range.lo.z; z <= range.hi.z; ++z) {
            for (std::int32_t y = range.lo.y; y <= range.hi.y; ++y) {
                for (std::int32_t x = range.lo.x; x <= range.hi.x; ++x) {
                    staging_.push_back(Entry{Cell{x, y, z}, i});
                }
            }
        }
    }

    // About two buckets per entry keeps chains short; a counting sort groups entries by bucket.
    std::uint32_t buckets = 16;
    while (buckets < 2 * staging_.size())
        buckets *= 2;
    bucketMask_ = buckets - 1;
    starts_.assign(buckets + 1, 0);
    for (const Entry& e : staging_)
        ++starts_[Bucket(e.cell) + 1];
    for (std::uint32_t b = 0; b < buckets; ++b)
        starts_[b + 1] += starts_[b];
    entries_.resize(staging_.size());
    // Fill each bucket from its end, using the next bucket's start as the cursor.
    for (const Entry& e : staging_) {
        const std::uint32_t b = Bucket(e.cell);
        entries_[--starts_[b + 1]] = e;
    }
    // The cursors have walked back to the bucket starts, shifted by one: restore them.
    std::rotate(starts_.begin(), starts_.begin() + 1, starts_.end());
    starts_[buckets] = static_cast<std::uint32_t>(entries_.size());
}

}  // namespace platform
