// Finds, at each physics step, which body colliders overlap which trigger zones, for Physics: the
// zones' boxes go into a spatial grid, each body collider's box is looked up in it. What it learns
// of a collider (its Body, through Physics::FindBody; its geometry; the zones a body met) is kept
// while it still holds, so colliders that stay as they were cost little.
#pragma once

#include <compare>
#include <cstdint>
#include <vector>

#include "platform/base/IndexSet.h"
#include "platform/base/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SpatialGrid.h"

namespace platform {

class Body;
class Physics;

class ContactFinder {
  public:
    // A zone and a body collider in contact, by collider ids, ordered by the body collider, then
    // the zone. Between two triggers on bodies the older one is the zone.
    struct Contact {
        std::uint64_t other;
        std::uint64_t zone;
        auto operator<=>(const Contact&) const = default;
    };

    explicit ContactFinder(const Physics& physics) : physics_(physics) {}

    // Edge of the grid's cells in metres.
    void SetCellSize(float meters);
    float cellSize() const { return grid_.cellSize(); }

    // A collider registered in `slot` (an index Physics reuses once freed) under `id`; the slot
    // freed.
    void Track(std::uint32_t slot, const Collider& collider, std::uint64_t id);
    void Forget(std::uint32_t slot);

    // The contacts, sorted, among the colliders whose slots are in `enabled` (those being
    // destroyed left out), as they are now; valid until the next call. `structure` must have
    // changed whenever the Body of a collider may have: an object moved to another parent, a Body
    // came or went.
    const std::vector<Contact>& Find(const IndexSet& enabled, std::uint64_t structure);

    // Whether the collider's Body sits on an ancestor, as of the last Find that saw it enabled.
    bool bodyAbove(std::uint32_t slot) const { return entries_[slot].bodyAbove; }

  private:
    struct Entry {
        const Collider* collider = nullptr;
        std::uint64_t id = 0;
        // As of the last step that saw the collider enabled:
        Body* body = nullptr;
        bool bodyAbove = false;              // the body sits on an ancestor
        std::uint64_t bodyFound = 0;         // the structure count `body` was found at; 0: never
        ColliderGeometry geometry;           // zones and body colliders only
        std::uint32_t geometryRevision = 0;  // the collider's, when `geometry` was copied
        // A body collider's contacts at step `runStep`, runs_[runStart, runStart + runCount) then,
        // and what they were found from.
        std::uint64_t runStep = 0;
        std::uint64_t runZones = 0;  // zonesSeen_
        std::uint64_t runStructure = 0;
        std::uint32_t runRevision = 0;
        bool runTrigger = false;
        std::uint32_t runStart = 0;
        std::uint32_t runCount = 0;
    };

    void Gather(const IndexSet& enabled, std::uint64_t structure);
    void Query(const Entry& mover, bool moverIsZone);

    const Physics& physics_;
    std::vector<Entry> entries_;   // by slot
    SpatialGrid grid_;             // over zoneBounds_
    bool gridStale_ = true;        // rebuild the grid whatever the zones
    std::uint64_t step_ = 0;       // counts Find
    std::uint64_t zonesSeen_ = 1;  // moves on whenever anything about the zones may have changed

    // Per-step buffers, reused.
    std::vector<std::uint32_t> zones_;   // slots of this step's zones, parallel to zoneBounds_
    std::vector<Aabb> zoneBounds_;       // what the grid holds, until it is rebuilt
    std::vector<std::uint32_t> movers_;  // slots of this step's body colliders
    std::vector<Contact> runs_;          // this step's contacts, body collider by body collider
    std::vector<Contact> previousRuns_;  // those of the step before
    std::vector<Contact> sorted_;        // runs_ sorted, when they are not already
};

}  // namespace platform
