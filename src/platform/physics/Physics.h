// Trigger physics of one world: colliders (boxes and spheres) on scene objects, trigger zones and
// moving bodies. Each physics step finds which body colliders overlap which trigger zones (through
// a ContactFinder) and reports enter, stay and leave to the components of both objects. Also casts
// rays and boxes against colliders, and turns pointer presses into OnPress on the pressed object.
// Colliders and Bodies register themselves (Awake to OnDestroy), colliders also say when they are
// enabled and disabled; the World calls Step and ProcessPresses. Steps and casts look at the
// enabled colliders only.
//
// Contacts. A zone is a trigger collider; a body collider is any collider that belongs to a Body.
// A zone and a body collider are in contact while both are active and enabled, the body collider
// is not on the zone's own Body, and their shapes overlap. Colliders without a Body are never
// detected, not even by a zone that has one. Two triggers that both belong to bodies are one
// contact, reported once. For each contact, the active and enabled components of each side's
// object (and of its Body's object, when the Body sits on an ancestor) hear:
//   OnTriggerEnter(other)  in the first step of the contact;
//   OnTriggerStay(other)   in every later step of it (not in the enter step);
//   OnTriggerExit(other)   in the first step without it. A collider destroyed in contact is
//                          reported at the destruction point instead, while its object still
//                          exists; a Body destroyed alone ends its colliders' contacts next step.
// Within a step all leaves go first, then enters, then stays. Callbacks may create, deactivate or
// destroy anything: the step's reports are computed before any of them runs, and each is skipped
// if either collider has gone away since. If one is freed in the middle of a step's reports,
// whoever heard the enter of one of its contacts hears the leave, and nobody else does.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/base/IndexSet.h"
#include "platform/base/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactFinder.h"

namespace platform {

class Body;
class GameObject;
class World;

struct RaycastHit {
    Collider* collider = nullptr;
    float distance = 0.0f;
    Vec3 point{0.0f};
};

class Physics {
  public:
    explicit Physics(World& world);
    ~Physics();

    // One physics step: contacts are updated and their callbacks run. Ignored if called from one
    // of its own callbacks.
    void Step();
    // Pointer pressed this frame: remembers the collider under it; released this frame: sends
    // OnPress to the object if the press began and ended on the same collider. Presses are cast
    // from the main camera, triggers included; a press that went down on a UI button is left alone.
    // A press the UI took (it went down over a button) never reaches a collider.
    void ProcessPresses(bool pointerOverUi);

    // The nearest collider hit by the ray within maxDistance whose layer is in layerMask.
    // Colliders the ray starts inside are not hit. A zero direction hits nothing. Casts see the
    // colliders as they are now and go through all the enabled ones: keep them to a few per frame.
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      std::uint32_t layerMask = ~0u, bool hitTriggers = true);
    // The nearest collider an axis-aligned box meets when swept from `center` along `direction`;
    // spheres count as their AABB, colliders the box already overlaps at the start are not hit.
    // `distance` is how far the box travelled, `point` the nearest point of the collider's AABB
    // to the box's centre there.
    std::optional<RaycastHit> BoxCast(const Vec3& center, const Vec3& halfExtents,
                                      const Vec3& direction, float maxDistance,
                                      std::uint32_t layerMask = ~0u, bool hitTriggers = false);

    // Edge of the contact grid's cells in metres (default 4); about the size of a typical zone.
    void SetCellSize(float meters) { finder_.SetCellSize(meters); }
    float cellSize() const { return finder_.cellSize(); }
    // Zone-body contacts as of the last step (less those whose collider has gone since).
    std::size_t contactCount() const { return contacts_.size(); }
    std::size_t colliderCount() const { return colliderCount_; }

    // The Body on `object` or its nearest ancestor, or nullptr.
    Body* FindBody(const GameObject& object) const;

  private:
    friend class Collider;
    friend class Body;

    enum class Kind : std::uint8_t { Exit, Enter, Stay };
    using Contact = ContactFinder::Contact;
    struct Event {
        Kind kind;
        Contact contact;
    };
    // A collider id is its registration serial above its slot's index, so ids never repeat and
    // sort in registration order.
    static constexpr int kSlotBits = 24;
    static constexpr std::uint64_t kSlotMask = (std::uint64_t{1} << kSlotBits) - 1;
    struct Slot {
        Collider* collider = nullptr;
        std::uint64_t id = 0;
        std::uint32_t contacts = 0;  // how many entries of contacts_ name it
    };

    // Called by colliders and bodies from Awake and OnDestroy.
    void Register(Collider& c);
    void Unregister(Collider& c);
    void RegisterBody(Body& b);
    void UnregisterBody(Body& b);
    // Called by colliders from OnEnable and OnDisable.
    void Enable(Collider& c);
    void Disable(Collider& c);

    Collider* Lookup(std::uint64_t id) const;
    static std::uint32_t SlotOf(std::uint64_t id) {
        return static_cast<std::uint32_t>(id & kSlotMask);
    }
    void Diff(const std::vector<Contact>& found);
    void CountContact(const Contact& c, int delta);
    // A report goes to up to four audiences, in this order: the zone's object, the object of the
    // zone's Body above it, the other collider's object, the object of its Body above it.
    static constexpr unsigned kEveryAudience = 0b1111;
    void Report(const Contact& contact, Kind kind, unsigned audiences, bool tracked);
    void TellObject(GameObject& object, std::uint64_t selfId, Kind kind, std::uint64_t otherId);
    std::optional<RaycastHit> Cast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                   const Vec3* halfExtents, std::uint32_t layerMask,
                                   bool hitTriggers);

    World& world_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t colliderCount_ = 0;
    std::uint64_t nextSerial_ = 1;
    std::unordered_multimap<const GameObject*, Body*> bodies_;
    // Counts Bodies registered and unregistered, from 1: with the hierarchy's version it makes
    // the structure count the ContactFinder is given, which is thus never 0.
    std::uint64_t bodyChanges_ = 1;
    IndexSet enabled_;  // slots of the colliders between OnEnable and OnDisable
    ContactFinder finder_;

    // Per-step buffers, reused.
    std::vector<Contact> contacts_;  // the reported contacts, sorted
    std::vector<Event> events_;      // this step's reports, in dispatch order
    std::vector<Event> enters_;
    std::vector<Event> stays_;
    bool dispatching_ = false;
    std::size_t cursor_ = 0;  // the report being made
    int audience_ = 0;        // the audience of that report being told

    std::uint64_t pressed_ = 0;  // the collider under the pointer when it went down
};

}  // namespace platform
