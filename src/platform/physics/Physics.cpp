#include "platform/physics/Physics.h"

#include <algorithm>
#include <cassert>

#include "platform/app/World.h"
#include "platform/physics/Body.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"

namespace platform {

Physics::Physics(World& world) : world_(world), finder_(*this) {}

Physics::~Physics() = default;

// --- Registration -------------------------------------------------------------------------------

void Physics::Register(Collider& c) {
    if (c.physicsId_ != 0)
        return;
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    assert(slot <= kSlotMask && "too many colliders");
    c.physicsId_ = (nextSerial_++ << kSlotBits) | slot;
    slots_[slot].collider = &c;
    slots_[slot].id = c.physicsId_;
    finder_.Track(slot, c, c.physicsId_);
    ++colliderCount_;
}

void Physics::Unregister(Collider& c) {
    const std::uint64_t id = c.physicsId_;
    if (id == 0)
        return;
    auto involves = [id](const Contact& k) { return k.zone == id || k.other == id; };

    // Its contacts end now, while the objects on both sides still exist.
    struct Leave {
        Contact contact;
        unsigned audiences = kEveryAudience;
    };
    std::vector<Leave> leaving;
    if (slots_[SlotOf(id)].contacts > 0) {
        for (const Contact& k : contacts_) {
            if (involves(k))
                leaving.push_back(Leave{k});
        }
        std::erase_if(contacts_, involves);
        for (const Leave& l : leaving)
            CountContact(l.contact, -1);
    }
    if (dispatching_) {
        // Gone during a step's reports: those about it still to come would be skipped, so they are
        // settled here. Whoever heard the enter hears the leave; nobody else does.
        for (std::size_t i = cursor_; i < events_.size(); ++i) {
            const Event& e = events_[i];
            if (!involves(e.contact))
                continue;
            // Of the report being made, the audiences up to the current one have heard it.
            const unsigned told = i == cursor_ ? (2u << audience_) - 1 : 0u;
            if (e.kind == Kind::Exit) {
                leaving.push_back(Leave{e.contact, kEveryAudience & ~told});
            } else if (e.kind == Kind::Enter) {
                for (Leave& l : leaving) {
                    if (l.contact == e.contact)
                        l.audiences = told;
                }
            }
        }
    }
    for (const Leave& l : leaving)
        Report(l.contact, Kind::Exit, l.audiences, false);

    slots_[SlotOf(id)] = Slot{};  // callbacks may have grown slots_: index again
    enabled_.Erase(SlotOf(id));
    finder_.Forget(SlotOf(id));
    freeSlots_.push_back(SlotOf(id));
    c.physicsId_ = 0;
    --colliderCount_;
    if (pressed_ == id)
        pressed_ = 0;
}

void Physics::RegisterBody(Body& b) {
    bodies_.emplace(&b.gameObject(), &b);
    ++bodyChanges_;
}

void Physics::UnregisterBody(Body& b) {
    auto [first, last] = bodies_.equal_range(&b.gameObject());
    for (auto it = first; it != last; ++it) {
        if (it->second == &b) {
            bodies_.erase(it);
            ++bodyChanges_;
            return;
        }
    }
}

void Physics::Enable(Collider& c) {
    if (c.physicsId_ != 0)
        enabled_.Insert(SlotOf(c.physicsId_));
}

void Physics::Disable(Collider& c) {
    if (c.physicsId_ != 0)
        enabled_.Erase(SlotOf(c.physicsId_));
}

Collider* Physics::Lookup(std::uint64_t id) const {
    const std::uint32_t slot = SlotOf(id);
    if (id == 0 || slot >= slots_.size() || slots_[slot].id != id)
        return nullptr;
    return slots_[slot].collider;
}

Body* Physics::FindBody(const GameObject& object) const {
    if (bodies_.empty())
        return nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        auto it = bodies_.find(o);
        if (it != bodies_.end())
            return it->second;
    }
    return nullptr;
}

// --- The step -----------------------------------------------------------------------------------

void Physics::Step() {
    if (dispatching_)
        return;
    // Which Body a collider belongs to changes only when an object moves to another parent or a
    // Body comes or goes.
    Diff(finder_.Find(enabled_, world_.structureVersion() + bodyChanges_));
    dispatching_ = true;
    for (cursor_ = 0; cursor_ < events_.size(); ++cursor_) {
        const Event e = events_[cursor_];
        Report(e.contact, e.kind, kEveryAudience, true);
    }
    dispatching_ = false;
}

void Physics::CountContact(const Contact& c, int delta) {
    slots_[SlotOf(c.zone)].contacts += delta;
    slots_[SlotOf(c.other)].contacts += delta;
}

void Physics::Diff(const std::vector<Contact>& found) {
    events_.clear();
    enters_.clear();
    stays_.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < contacts_.size() || j < found.size()) {
        if (j == found.size() || (i < contacts_.size() && contacts_[i] < found[j])) {
            events_.push_back(Event{Kind::Exit, contacts_[i]});
            CountContact(contacts_[i++], -1);
        } else if (i == contacts_.size() || found[j] < contacts_[i]) {
            enters_.push_back(Event{Kind::Enter, found[j]});
            CountContact(found[j++], +1);
        } else {
            stays_.push_back(Event{Kind::Stay, found[j]});
            ++i;
            ++j;
        }
    }
    events_.insert(events_.end(), enters_.begin(), enters_.end());
    events_.insert(events_.end(), stays_.begin(), stays_.end());
    contacts_.assign(found.begin(), found.end());
}

void Physics::Report(const Contact& contact, Kind kind, unsigned audiences, bool tracked) {
    for (int audience = 0; audience < 4; ++audience) {
        if (!(audiences & (1u << audience)))
            continue;
        if (tracked)
            audience_ = audience;
        const bool zoneSide = audience < 2;
        const std::uint64_t selfId = zoneSide ? contact.zone : contact.other;
        const std::uint64_t otherId = zoneSide ? contact.other : contact.zone;
        // Earlier callbacks may have freed either collider.
        const Collider* self = Lookup(selfId);
        if (!self || !Lookup(otherId))
            return;
        GameObject& object = self->gameObject();
        if (audience % 2 == 0) {
            TellObject(object, selfId, kind, otherId);
        } else if (finder_.bodyAbove(SlotOf(selfId))) {
            // The Body's object hears about its colliders on descendants too.
            if (Body* body = FindBody(object); body && &body->gameObject() != &object)
                TellObject(body->gameObject(), selfId, kind, otherId);
        }
    }
}

void Physics::TellObject(GameObject& object, std::uint64_t selfId, Kind kind,
                         std::uint64_t otherId) {
    // Both colliders are registered on entry. Callbacks may add components, or free either
    // collider and with it this object: index, and re-check both after every call.
    Collider* other = Lookup(otherId);
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component& c = object.component(i);
        // A component whose class hears no trigger hook has nothing to be told.
        if (!(c.hooks_ & Component::kTriggers) || !c.isActiveAndEnabled())
            continue;
        switch (kind) {
            case Kind::Enter:
                c.OnTriggerEnter(*other);
                break;
            case Kind::Stay:
                c.OnTriggerStay(*other);
                break;
            case Kind::Exit:
                c.OnTriggerExit(*other);
                break;
        }
        other = Lookup(otherId);
        if (!other || !Lookup(selfId))
            return;
    }
}

// --- Casts and presses --------------------------------------------------------------------------

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction,
                                           float maxDistance, std::uint32_t layerMask,
                                           bool hitTriggers) {
    return Cast(origin, direction, maxDistance, nullptr, layerMask, hitTriggers);
}

std::optional<RaycastHit> Physics::BoxCast(const Vec3& center, const Vec3& halfExtents,
                                           const Vec3& direction, float maxDistance,
                                           std::uint32_t layerMask, bool hitTriggers) {
    const Vec3 half = glm::abs(halfExtents);
    std::optional<RaycastHit> hit =
        Cast(center, direction, maxDistance, &half, layerMask, hitTriggers);
    if (hit) {
        const Aabb bounds = hit->collider->WorldBounds();
        hit->point = glm::clamp(hit->point, bounds.min, bounds.max);
    }
    return hit;
}

std::optional<RaycastHit> Physics::Cast(const Vec3& origin, const Vec3& direction,
                                        float maxDistance, const Vec3* halfExtents,
                                        std::uint32_t layerMask, bool hitTriggers) {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance >= 0.0f))
        return std::nullopt;
    const Vec3 unit = direction / length;
    std::optional<RaycastHit> best;
    // Casts see every collider as it is now, so they scan the enabled ones rather than the grid of
    // the last step, in slot order: of two hits at one distance the first stays.
    enabled_.ForEach([&](std::uint32_t s) {
        // Most colliders are zones, which most casts pass through: that is looked at first.
        const Collider* c = slots_[s].collider;
        if ((c->isTrigger && !hitTriggers) || !(layerMask & c->layerBit()) || c->destroyed())
            return;
        ColliderGeometry g = c->WorldGeometry();
        if (halfExtents) {
            // Sweeping a box against a shape is a ray against the shape grown by the box.
            g.sphere = false;
            g.bounds.min -= *halfExtents;
            g.bounds.max += *halfExtents;
        }
        const float limit = best ? best->distance : maxDistance;
        if (const std::optional<float> t = g.Raycast(origin, unit, limit);
            t && (!best || *t < best->distance)) {
            best = RaycastHit{slots_[s].collider, *t, origin + unit * *t};
        }
    });
    return best;
}

void Physics::ProcessPresses(bool pointerOverUi) {
    const Input& input = world_.input();
    if (!input.GetPointerDown() && !input.GetPointerUp())
        return;
    Camera* camera = world_.mainCamera();
    // A press that went down on a button belongs to the UI.
    if (!camera || !camera->isActiveAndEnabled() || pointerOverUi) {
        pressed_ = 0;
        return;
    }
    Vec3 origin;
    Vec3 direction;
    camera->ScreenPointToRay(input.PointerPosition(), origin, direction);
    const std::optional<RaycastHit> hit = Raycast(origin, direction, camera->farClip);
    const std::uint64_t under = hit ? hit->collider->physicsId_ : 0;
    if (input.GetPointerDown())
        pressed_ = under;
    if (!input.GetPointerUp())
        return;
    const std::uint64_t began = pressed_;
    pressed_ = 0;
    if (under == 0 || under != began)
        return;
    GameObject& object = hit->collider->gameObject();
    for (std::size_t i = 0; Lookup(under) && i < object.componentCount(); ++i) {
        Component& c = object.component(i);
        if (c.isActiveAndEnabled())
            c.OnPress();
    }
}

}  // namespace platform
