#include "platform/physics/ContactFinder.h"

#include <algorithm>
#include <cstddef>

#include "platform/physics/Body.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

bool SameBox(const Aabb& a, const Aabb& b) {
    return a.min == b.min && a.max == b.max;
}

}  // namespace

void ContactFinder::SetCellSize(float meters) {
    grid_.SetCellSize(meters);
    gridStale_ = true;
}

void ContactFinder::Track(std::uint32_t slot, const Collider& collider, std::uint64_t id) {
    if (slot >= entries_.size())
        entries_.resize(slot + 1);
    entries_[slot] = Entry{};
    entries_[slot].collider = &collider;
    entries_[slot].id = id;
}

void ContactFinder::Forget(std::uint32_t slot) {
    entries_[slot] = Entry{};
}

const std::vector<ContactFinder::Contact>& ContactFinder::Find(const IndexSet& enabled,
                                                               std::uint64_t structure) {
    ++step_;
    Gather(enabled, structure);
    std::swap(runs_, previousRuns_);
    runs_.clear();
    for (const std::uint32_t m : movers_) {
        Entry& mover = entries_[m];
        const auto start = static_cast<std::uint32_t>(runs_.size());
        const bool moverIsZone = mover.collider->isTrigger;
        if (mover.runStep + 1 == step_ && mover.runZones == zonesSeen_ &&
            mover.runStructure == structure && mover.runRevision == mover.geometryRevision &&
            mover.runTrigger == moverIsZone) {
            // Nothing it met by has changed: it meets what it met.
            const auto first = previousRuns_.begin() + mover.runStart;
            runs_.insert(runs_.end(), first, first + mover.runCount);
        } else {
            Query(mover, moverIsZone);
            // A body meets few zones: sorting its own run keeps runs_ in order while the movers
            // are in id order, as they are unless slots have been reused.
            std::sort(runs_.begin() + start, runs_.end());
            mover.runZones = zonesSeen_;
            mover.runStructure = structure;
            mover.runRevision = mover.geometryRevision;
            mover.runTrigger = moverIsZone;
        }
        mover.runStep = step_;
        mover.runStart = start;
        mover.runCount = static_cast<std::uint32_t>(runs_.size()) - start;
    }
    if (std::is_sorted(runs_.begin(), runs_.end()))
        return runs_;
    sorted_.assign(runs_.begin(), runs_.end());
    std::sort(sorted_.begin(), sorted_.end());
    return sorted_;
}

void ContactFinder::Gather(const IndexSet& enabled, std::uint64_t structure) {
    movers_.clear();
    std::size_t zoneCount = 0;
    bool zonesChanged = false;
    bool boundsChanged = gridStale_;
    // Enabled colliders in slot order, as zones_ was last time.
    enabled.ForEach([&](std::uint32_t s) {
        Entry& e = entries_[s];
        const Collider& c = *e.collider;
        if (c.destroyed())
            return;
        if (e.bodyFound != structure) {
            e.body = physics_.FindBody(c.gameObject());
            e.bodyAbove = e.body && &e.body->gameObject() != &c.gameObject();
            e.bodyFound = structure;
        }
        if (!c.isTrigger && !e.body)
            return;  // neither a zone nor a body: its shape does not matter
        const ColliderGeometry& geometry = c.WorldGeometry();
        const bool reshaped = e.geometryRevision != c.geometryRevision();
        if (reshaped) {
            e.geometry = geometry;
            e.geometryRevision = c.geometryRevision();
        }
        if (c.isTrigger) {
            if (zoneCount == zones_.size()) {
                zones_.push_back(s);
                zoneBounds_.push_back(geometry.bounds);
                zonesChanged = boundsChanged = true;
            } else if (zones_[zoneCount] != s || reshaped) {
                zones_[zoneCount] = s;
                zonesChanged = true;
                if (!SameBox(zoneBounds_[zoneCount], geometry.bounds)) {
                    zoneBounds_[zoneCount] = geometry.bounds;
                    boundsChanged = true;
                }
            }
            ++zoneCount;
        }
        if (e.body)
            movers_.push_back(s);
    });
    if (zoneCount != zones_.size()) {
        zones_.resize(zoneCount);
        zoneBounds_.resize(zoneCount);
        zonesChanged = boundsChanged = true;
    }
    // The grid knows boxes, not colliders: the same boxes in the same order make the same grid,
    // whichever zones they now belong to.
    if (boundsChanged) {
        grid_.Build(zoneBounds_);
        gridStale_ = false;
    }
    if (zonesChanged || boundsChanged)
        ++zonesSeen_;
}

void ContactFinder::Query(const Entry& mover, bool moverIsZone) {
    grid_.Query(mover.geometry.bounds, [&](std::uint32_t i) {
        const Entry& zone = entries_[zones_[i]];
        if (zone.body == mover.body)
            return;  // its own body, or the collider itself
        // Two triggers on bodies meet from both sides: the older one is the zone.
        if (moverIsZone && zone.body && mover.id < zone.id)
            return;
        if (!ColliderGeometry::Overlap(zone.geometry, mover.geometry))
            return;
        runs_.push_back(Contact{mover.id, zone.id});
    });
}

}  // namespace platform
