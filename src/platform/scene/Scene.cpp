#include "platform/scene/Scene.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "platform/app/World.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

bool HookLess(int order, std::uint64_t sequence, int otherOrder, std::uint64_t otherSequence) {
    return order != otherOrder ? order < otherOrder : sequence < otherSequence;
}

}  // namespace

Scene::Scene(World& world) : world_(world) {}

Scene::~Scene() = default;

void Scene::DestroyAll() {
    for (auto& root : roots_)
        Destroy(root.get());
    FlushDestroyed();
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(world_, std::move(name));
    GameObject* raw = object.get();
    AcquireSlot(*raw);
    ++objectCount_;
    AdoptRoot(std::move(object));
    if (parent)
        raw->SetParent(parent, false);
    return raw;
}

void Scene::AcquireSlot(GameObject& object) {
    std::uint32_t index;
    if (!freeObjectSlots_.empty()) {
        index = freeObjectSlots_.back();
        freeObjectSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(objectSlots_.size());
        objectSlots_.emplace_back();
    }
    objectSlots_[index].object = &object;
    object.id_ = ObjectId{index, objectSlots_[index].generation};
}

void Scene::ReleaseSlot(GameObject& object) {
    ObjectSlot& slot = objectSlots_[object.id_.index];
    assert(slot.object == &object);
    if (slot.generation == object.id_.generation)
        NextGeneration(slot.generation);  // freed without being scheduled first
    slot.object = nullptr;
    freeObjectSlots_.push_back(object.id_.index);
}

void Scene::AcquireSlot(Component& c) {
    std::uint32_t index;
    if (!freeComponentSlots_.empty()) {
        index = freeComponentSlots_.back();
        freeComponentSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(componentGenerations_.size());
        componentGenerations_.push_back(1);
    }
    c.slot_ = index;
    c.slotGeneration_ = componentGenerations_[index];
}

void Scene::RetireSlot(Component& c) {
    NextGeneration(componentGenerations_[c.slot_]);
}

void Scene::ReleaseSlot(Component& c) {
    std::uint32_t& generation = componentGenerations_[c.slot_];
    if (generation == c.slotGeneration_)
        NextGeneration(generation);
    freeComponentSlots_.push_back(c.slot_);
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> object) {
    roots_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject& object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const std::unique_ptr<GameObject>& p) {
        return p.get() == &object;
    });
    assert(it != roots_.end());
    std::unique_ptr<GameObject> result = std::move(*it);
    roots_.erase(it);
    return result;
}

GameObject* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->name() != first || root->destroyed())
            continue;
        if (slash == std::string_view::npos)
            return root.get();
        if (GameObject* found = root->Find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

void Scene::OnAttached(Component& c) {
    c.sequence_ = nextSequence_++;
    AcquireSlot(c);
    ++componentCount_;
    StructureChanged();
    if (building_ > 0) {
        built_.push_back(&c);
        return;
    }
    if (c.owner_->activeInHierarchy())
        Wake(c);
}

void Scene::EndBuild() {
    assert(building_ > 0);
    if (--building_ > 0)
        return;
    std::vector<Component*> built;
    built.swap(built_);
    std::stable_sort(built.begin(), built.end(), ComponentLess);
    for (Component* c : built) {
        if (!c->destroyed_ && !c->awake_ && c->owner_->activeInHierarchy())
            Wake(*c);
    }
}

void Scene::Wake(Component& c) {
    c.awake_ = true;
    c.Awake();
    if (c.enabled_ && !c.destroyed_ && c.owner_->activeInHierarchy())
        Enable(c);
}

void Scene::Enable(Component& c) {
    if (c.onEnableCalled_ || c.destroyed_)
        return;
    c.onEnableCalled_ = true;
    c.OnEnable();
    if (c.started_ && c.onEnableCalled_ && !c.destroyed_)
        AddToHookLists(c);  // back in its place, before its first frame is over or after
    QueueStart(c);
}

void Scene::Disable(Component& c) {
    if (!c.onEnableCalled_)
        return;
    c.onEnableCalled_ = false;
    c.OnDisable();
    // A component switched off costs the passes nothing until it is switched on again.
    if (!c.onEnableCalled_)
        RemoveFromHookLists(c);
}

void Scene::QueueStart(Component& c) {
    if (c.started_ || c.startQueued_)
        return;
    c.startQueued_ = true;
    startQueue_.push_back(&c);
}

void Scene::OnEnabledChanged(Component& c) {
    if (building_ > 0 || !c.awake_ || !c.owner_->activeInHierarchy())
        return;
    if (c.enabled_) {
        Enable(c);
    } else {
        Disable(c);
    }
}

void Scene::CollectTree(GameObject& object, std::vector<Component*>& out) {
    for (auto& c : object.components_)
        out.push_back(c.get());
    for (auto& child : object.children_)
        CollectTree(*child, out);
}

void Scene::OnActiveChanged(GameObject& object) {
    if (building_ > 0)
        return;
    // Hooks may change the tree: collect first, then call.
    std::vector<Component*> affected;
    CollectTree(object, affected);
    for (Component* c : affected) {
        if (c->destroyed_)
            continue;
        const bool active = c->owner_->activeInHierarchy();
        if (active) {
            if (!c->awake_) {
                Wake(*c);
            } else if (c->enabled_) {
                Enable(*c);
            }
            if (c->routinesHeld_ && !c->destroyed_) {
                c->routinesHeld_ = false;
                world_.routines().ResumeAllOf(c);
            }
        } else {
            Disable(*c);
            if (!c->ownsRoutines_ || c->routinesHeld_)
                continue;
            // Not through its first frame: it is held as it stands, to go on when it is shown.
            const bool firstFrame = !c->started_ || c->startFrame_ == world_.time().frameCount();
            if (firstFrame) {
                c->routinesHeld_ = true;
                world_.routines().SuspendAllOf(c);
            } else {
                world_.routines().StopAllOf(c);
            }
        }
    }
}

void Scene::SetDrawnPasses(bool drawn) {
    if (drawn == drawnPasses_)
        return;
    drawnPasses_ = drawn;
    if (!drawn) {
        // Their entries are left empty, as for a component switched off, until the next
        // compaction; a pass under way skips them from now on.
        for (HookList* list : {&fixedUpdates_, &updates_, &lateUpdates_}) {
            for (Component*& c : list->items) {
                if (!c || !(c->hooks_ & Component::kOnlyWhenDrawn))
                    continue;
                Park(*c);
                c = nullptr;
                hooksDirty_ = true;
            }
        }
        return;
    }
    std::vector<Component*> parked;
    parked.swap(parked_);
    for (Component* c : parked) {
        c->hooksParked_ = false;
        AddToHookLists(*c);  // parked again if it rests
    }
}

bool Scene::KeptOut(const Component& c) const {
    return c.resting_ || ((c.hooks_ & Component::kOnlyWhenDrawn) && !drawnPasses_);
}

void Scene::Park(Component& c) {
    if (c.hooksParked_)
        return;
    c.hooksParked_ = true;
    parked_.push_back(&c);
}

void Scene::OnRestingChanged(Component& c) {
    // Only a started, enabled and active component is in the passes; the others are put in or
    // kept out as they start or are enabled.
    if (!c.started_ || !c.onEnableCalled_ || c.destroyed_)
        return;
    if (c.resting_) {
        if (!c.hooksParked_) {
            EmptyEntries(c);
            Park(c);
        }
    } else if (c.hooksParked_ && !KeptOut(c)) {
        c.hooksParked_ = false;
        std::erase(parked_, &c);
        AddToHookLists(c);
    }
}

void Scene::AddToHookLists(Component& c) {
    if (c.destroyed_ || !c.onEnableCalled_)
        return;  // gone, or switched off, while it was kept out
    if (KeptOut(c)) {
        Park(c);
        return;
    }
    auto insert = [&](HookList& list) {
        const std::pair<int, std::uint64_t> key{c.order_, c.sequence_};
        auto it = std::lower_bound(list.keys.begin(), list.keys.end(), key);
        const std::size_t at = static_cast<std::size_t>(it - list.keys.begin());
        if (it != list.keys.end() && *it == key) {
            list.items[at] = &c;  // left out since the last compaction: its place is kept
            return;
        }
        list.items.insert(list.items.begin() + static_cast<std::ptrdiff_t>(at), &c);
        list.keys.insert(it, key);
        // Put in before the component a pass is at: the pass goes on from that one still.
        if (&list == passing_) {
            passGrown_ = true;
            if (at <= passIndex_)
                ++passIndex_;
        }
    };
    if (c.hooks_ & Component::kFixedUpdate)
        insert(fixedUpdates_);
    if (c.hooks_ & Component::kUpdate)
        insert(updates_);
    if (c.hooks_ & Component::kLateUpdate)
        insert(lateUpdates_);
}

void Scene::RemoveFromHookLists(Component& c) {
    if (!c.started_)
        return;
    if (c.hooksParked_) {
        c.hooksParked_ = false;
        std::erase(parked_, &c);
        return;  // its entries were emptied when it was parked
    }
    EmptyEntries(c);
}

void Scene::LeavePasses(Component& c) {
    if (c.started_ && !c.hooksParked_)
        EmptyEntries(c);
}

void Scene::EmptyEntries(Component& c) {
    auto remove = [&](HookList& list) {
        const std::pair<int, std::uint64_t> key{c.order_, c.sequence_};
        auto it = std::lower_bound(list.keys.begin(), list.keys.end(), key);
        if (it != list.keys.end() && *it == key) {
            list.items[it - list.keys.begin()] = nullptr;
            hooksDirty_ = true;
        }
    };
    if (c.hooks_ & Component::kFixedUpdate)
        remove(fixedUpdates_);
    if (c.hooks_ & Component::kUpdate)
        remove(updates_);
    if (c.hooks_ & Component::kLateUpdate)
        remove(lateUpdates_);
}

void Scene::StartQueued() {
    while (!startQueue_.empty()) {
        starting_.clear();
        starting_.swap(startQueue_);
        std::stable_sort(starting_.begin(), starting_.end(), ComponentLess);
        for (Component* c : starting_) {
            c->startQueued_ = false;
            // Not enabled and active any more: it is queued again when it is.
            if (c->destroyed_ || !c->onEnableCalled_ || c->started_)
                continue;
            c->started_ = true;
            c->startFrame_ = world_.time().frameCount();
            c->Start();
            if (c->onEnableCalled_ && !c->destroyed_)
                AddToHookLists(*c);
        }
    }
}

template <class Call>
void Scene::RunHook(HookList& list, Call call) {
    // Entries are compacted only at the destruction point. A component switched on during the
    // pass comes in at its place (called in this pass if that lies ahead), one switched off is
    // left out where it stands, so the pass calls what the whole list in order would.
    assert(passing_ == nullptr && "a pass run from inside a pass");
    passing_ = &list;
    std::size_t n = list.items.size();
    Component* const* items = list.items.data();
    for (std::size_t i = 0; i < n; ++i) {
        // Switched off, scheduled for destruction or kept out, a component leaves its entry empty
        // at once.
        Component* c = items[i];
        if (!c)
            continue;
        assert(c->onEnableCalled_ && !c->destroyed_);
        passIndex_ = i;
        call(*c);
        if (passGrown_) {
            passGrown_ = false;
            i = passIndex_;
            n = list.items.size();
            items = list.items.data();
        }
    }
    passing_ = nullptr;
}

void Scene::RunFixedUpdate() {
    RunHook(fixedUpdates_, [](Component& c) { c.FixedUpdate(); });
}
void Scene::RunUpdate() {
    RunHook(updates_, [](Component& c) { c.Update(); });
}
void Scene::RunLateUpdate() {
    RunHook(lateUpdates_, [](Component& c) { c.LateUpdate(); });
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->destroyed_)
        return;
    MarkDestroyed(*object);
    destroyObjects_.push_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyed_)
        return;
    component->destroyed_ = true;
    LeavePasses(*component);
    RetireSlot(*component);
    destroyComponents_.push_back(component);
}

void Scene::MarkDestroyed(GameObject& object) {
    if (!object.destroyed_)
        NextGeneration(objectSlots_[object.id_.index].generation);
    object.destroyed_ = true;
    for (auto& c : object.components_) {
        if (!c->destroyed_) {
            RetireSlot(*c);
            c->destroyed_ = true;
            LeavePasses(*c);
        }
    }
    for (auto& child : object.children_)
        MarkDestroyed(*child);
}

void Scene::DisableTree(GameObject& object) {
    for (auto& c : object.components_)
        Disable(*c);
    for (auto& child : object.children_)
        DisableTree(*child);
}

void Scene::Forget(Component& c) {
    if (c.ownsRoutines_)
        world_.routines().StopAllOf(&c);
    RemoveFromHookLists(c);
    if (c.startQueued_)
        std::erase(startQueue_, &c);
    if (building_ > 0)
        std::erase(built_, &c);  // freed before the build ends: EndBuild skips it
    ReleaseSlot(c);
    --componentCount_;
}

void Scene::DestroyTree(GameObject& object) {
    for (auto& c : object.components_) {
        if (c->awake_)
            c->OnDestroy();
        Forget(*c);
    }
    for (auto& child : object.children_)
        DestroyTree(*child);
    ReleaseSlot(object);
    --objectCount_;
}

void Scene::DestroyNow(Component& c) {
    Disable(c);
    if (c.awake_)
        c.OnDestroy();
    Forget(c);
    auto& list = c.owner_->components_;
    list.erase(std::find_if(list.begin(), list.end(),
                            [&](const std::unique_ptr<Component>& p) { return p.get() == &c; }));
    StructureChanged();
}

void Scene::FlushDestroyed() {
    // Callbacks of the objects going may schedule more destruction, which this loop takes in; one
    // calling the destruction point itself would free objects the loop still holds.
    assert(!flushing_ && "FlushDestroyed called from a callback of the destruction point");
    flushing_ = true;
    // Hooks may schedule more destruction: repeat until nothing is left.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        std::vector<Component*> components;
        components.swap(destroyComponents_);
        for (Component* c : components) {
            if (!c->owner_->destroyed_)
                DestroyNow(*c);  // else it goes with its object
        }

        std::vector<GameObject*> objects;
        objects.swap(destroyObjects_);
        // Only the top of each destroyed subtree is handled; its descendants go with it.
        std::erase_if(objects, [](GameObject* o) { return o->parent_ && o->parent_->destroyed_; });
        for (GameObject* o : objects)
            DisableTree(*o);
        for (GameObject* o : objects)
            DestroyTree(*o);
        if (objects.size() == 1) {
            GameObject* o = objects.front();
            if (o->parent_) {
                auto& siblings = o->parent_->children_;
                siblings.erase(std::find_if(
                    siblings.begin(), siblings.end(),
                    [&](const std::unique_ptr<GameObject>& p) { return p.get() == o; }));
            } else {
                ReleaseRoot(*o).reset();
            }
        } else if (!objects.empty()) {
            // Many at once (a level torn down): one pass over each list they sit in, rather than
            // a search and an erase per object, which grows with the square of their number.
            const std::unordered_set<const GameObject*> gone(objects.begin(), objects.end());
            const auto isGone = [&gone](const std::unique_ptr<GameObject>& p) {
                return gone.contains(p.get());
            };
            std::vector<GameObject*> parents;
            for (GameObject* o : objects) {
                if (o->parent_)
                    parents.push_back(o->parent_);
            }
            std::sort(parents.begin(), parents.end());
            parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
            for (GameObject* parent : parents)
                std::erase_if(parent->children_, isGone);
            std::erase_if(roots_, isGone);
        }
        if (!objects.empty())
            StructureChanged();
    }
    if (hooksDirty_) {
        for (HookList* list : {&fixedUpdates_, &updates_, &lateUpdates_}) {
            std::size_t kept = 0;
            for (std::size_t i = 0; i < list->items.size(); ++i) {
                if (!list->items[i])
                    continue;
                list->items[kept] = list->items[i];
                list->keys[kept] = list->keys[i];
                ++kept;
            }
            list->items.resize(kept);
            list->keys.resize(kept);
        }
        hooksDirty_ = false;
    }
    flushing_ = false;
}

bool Scene::ComponentLess(const Component* a, const Component* b) {
    return HookLess(a->order_, a->sequence_, b->order_, b->sequence_);
}

}  // namespace platform
