// A uniform grid of cubic cells over all of space, hashed into a flat table, that holds a set of
// boxes and answers which of them overlap a query box. The ContactFinder builds it from the trigger
// zones, again whenever they change; all storage is reused, so a rebuild allocates nothing once the
// buffers have grown.
// Each overlapping box is reported once per query, however many cells the two share.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/base/Math.h"

namespace platform {

class SpatialGrid {
  public:
    // Cell edge in metres (default 4). Takes effect at the next Build.
    void SetCellSize(float size);
    float cellSize() const { return cellSize_; }

    // Replaces the contents with `boxes`; queries report indices into it.
    void Build(const std::vector<Aabb>& boxes);

    // Calls visit(index) for every stored box that overlaps `box`.
    template <class Visit>
    void Query(const Aabb& box, Visit&& visit) const;

  private:
    struct Cell {
        std::int32_t x, y, z;
        bool operator==(const Cell&) const = default;
    };
    struct Entry {
        Cell cell;
        std::uint32_t item;
    };
    struct Range {
        Cell lo, hi;
        std::int64_t count() const {
            return (std::int64_t{hi.x} - lo.x + 1) * (std::int64_t{hi.y} - lo.y + 1) *
                   (std::int64_t{hi.z} - lo.z + 1);
        }
    };

    // Cell coordinates are kept far from the integer limits, so that positions of 1e30 or NaN
    // cannot overflow them.
    static constexpr float kCellLimit = 1.0e8f;

    static std::int32_t CellCoord(float scaled) {
        float c = std::floor(scaled);
        if (!(c >= -kCellLimit)) {
            c = -kCellLimit;  // also NaN
        } else if (c > kCellLimit) {
            c = kCellLimit;
        }
        return static_cast<std::int32_t>(c);
    }
    Cell CellOf(const Vec3& p) const {
        return Cell{CellCoord(p.x * inverseCell_), CellCoord(p.y * inverseCell_),
                    CellCoord(p.z * inverseCell_)};
    }
    Range RangeOf(const Aabb& box) const { return Range{CellOf(box.min), CellOf(box.max)}; }
    std::uint32_t Bucket(const Cell& c) const {
        const std::uint32_t h = static_cast<std::uint32_t>(c.x) * 73856093u ^
                                static_cast<std::uint32_t>(c.y) * 19349663u ^
                                static_cast<std::uint32_t>(c.z) * 83492791u;
        return h & bucketMask_;
    }

    float cellSize_ = 4.0f;
    float inverseCell_ = 0.25f;
    const std::vector<Aabb>* boxes_ = nullptr;
    std::vector<Entry> staging_;            // (cell, box) pairs before bucketing
    std::vector<Entry> entries_;            // the same, grouped by bucket
    std::vector<std::uint32_t> starts_;     // bucket b holds entries_[starts_[b], starts_[b + 1])
    std::vector<std::uint32_t> oversized_;  // boxes over too many cells, checked on every query
    std::uint32_t bucketMask_ = 0;
};

template <class Visit>
void SpatialGrid::Query(const Aabb& box, Visit&& visit) const {
    if (!boxes_)
        return;
    const std::vector<Aabb>& boxes = *boxes_;
    for (std::uint32_t i : oversized_) {
        if (boxes[i].Overlaps(box))
            visit(i);
    }
    if (entries_.empty())
        return;
    const Range range = RangeOf(box);
    if (range.count() > static_cast<std::int64_t>(entries_.size())) {
        // A query over more cells than the grid holds entries: scanning them is cheaper.
        for (const Entry& e : entries_) {
            const Aabb& b = boxes[e.item];
            if (b.Overlaps(box) && CellOf(glm::max(b.min, box.min)) == e.cell)
                visit(e.item);
        }
        return;
    }
    for (std::int32_t z = range.lo.z; z <= range.hi.z; ++z) {
        for (std::int32_t y = range.lo.y; y <= range.hi.y; ++y) {
            for (std::int32_t x = range.lo.x; x <= range.hi.x; ++x) {
                const Cell cell{x, y, z};
                const std::uint32_t bucket = Bucket(cell);
                for (std::uint32_t k = starts_[bucket]; k < starts_[bucket + 1]; ++k) {
                    const Entry& e = entries_[k];
                    if (!(e.cell == cell))
                        continue;
                    const Aabb& b = boxes[e.item];
                    // A pair sharing several cells is reported from the cell holding the low
                    // corner of their intersection only.
                    if (b.Overlaps(box) && CellOf(glm::max(b.min, box.min)) == cell)
                        visit(e.item);
                }
            }
        }
    }
}

}  // namespace platform
