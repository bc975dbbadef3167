#include "platform/SpatialGrid.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Boxes spanning more cells than this are kept out of the table and checked on every query.
constexpr std::int64_t kMaxCellsPerBox = 512;
// Cell coordinates are kept far from the integer limits (positions of 1e30 or NaN do not overflow).
constexpr float kCellLimit = 1.0e8f;

}  // namespace

std::int64_t SpatialGrid::Range::count() const {
    return (std::int64_t{hi.x} - lo.x + 1) * (std::int64_t{hi.y} - lo.y + 1) *
           (std::int64_t{hi.z} - lo.z + 1);
}

void SpatialGrid::SetCellSize(float size) {
    if (!(size > 0.0f)) return;
    cellSize_ = size;
    inverseCell_ = 1.0f / size;
}

SpatialGrid::Cell SpatialGrid::CellOf(const Vec3& p) const {
    auto coord = [this](float v) {
        const float c = std::floor(v * inverseCell_);
        return static_cast<std::int32_t>(std::fmax(-kCellLimit, std::fmin(kCellLimit, c)));
    };
    return Cell{coord(p.x), coord(p.y), coord(p.z)};
}

SpatialGrid::Range SpatialGrid::RangeOf(const Aabb& box) const {
    return Range{CellOf(box.min), CellOf(box.max)};
}

std::uint32_t SpatialGrid::Bucket(const Cell& c) const {
    const std::uint32_t h = static_cast<std::uint32_t>(c.x) * 73856093u ^
                            static_cast<std::uint32_t>(c.y) * 19349663u ^
                            static_cast<std::uint32_t>(c.z) * 83492791u;
    return h & bucketMask_;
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
    while (buckets < 2 * staging_.size()) buckets *= 2;
    bucketMask_ = buckets - 1;
    starts_.assign(buckets + 1, 0);
    for (const Entry& e : staging_) ++starts_[Bucket(e.cell) + 1];
    for (std::uint32_t b = 0; b < buckets; ++b) starts_[b + 1] += starts_[b];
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
