// The object tree of a world and the lifecycle of its components: creation, activation, the
// per-frame hook lists (kept in execution order, then creation order) and deferred destruction.
// The World runs the frame and calls the Run* passes in its documented order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/ObjectId.h"

namespace platform {

class Component;
class GameObject;
class World;
template <class T>
class Ref;

class Scene {
  public:
    explicit Scene(World& world);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // A new active object at the top level or under `parent`, at the parent's origin.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Schedules destruction at the end of the frame (children go too).
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Runs the destruction point now: what was scheduled is disabled, told, and freed. Not to be
    // called from the callbacks it runs.
    void FlushDestroyed();
    // Destroys every object, with the usual callbacks, and flushes.
    void DestroyAll();

    // What an object id or a component handle names while it lives; nullptr from the moment its
    // destruction is scheduled, and after its slot went to another. O(1), no allocation.
    GameObject* Resolve(ObjectId id) const {
        if (id.index >= objectSlots_.size())
            return nullptr;
        const ObjectSlot& slot = objectSlots_[id.index];
        return id.generation != 0 && slot.generation == id.generation ? slot.object : nullptr;
    }
    template <class T>
    T* Resolve(const Ref<T>& ref) const {
        return ref.Get(*this);
    }
    // For Ref<T>: the component slot still holds the generation the handle was made with.
    bool IsComponentLive(std::uint32_t index, std::uint32_t generation) const {
        return generation != 0 && index < componentGenerations_.size() &&
               componentGenerations_[index] == generation;
    }

    // An object by absolute path ("Room1/Machine"), or nullptr.
    GameObject* Find(std::string_view path) const;
    std::size_t rootCount() const { return roots_.size(); }
    GameObject& root(std::size_t i) const { return *roots_[i]; }
    std::size_t objectCount() const { return objectCount_; }
    std::size_t componentCount() const { return componentCount_; }
    // Changes whenever an object moves to another parent or a component joins or leaves an object,
    // so that what was found by walking the tree (a parent's component, say) can be kept until
    // then.
    std::uint64_t structureVersion() const { return structureVersion_; }

    // While building (a level or a template), components are attached without Awake; EndBuild
    // wakes them all, in execution order then creation order, once references are set. Builds nest.
    void BeginBuild() { ++building_; }
    void EndBuild();

    // The frame passes, called by the World. RunStarts costs one test in a frame where no component
    // waits for its first one.
    void RunStarts() {
        if (!startQueue_.empty())
            StartQueued();
    }
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();

  protected:
    // Whether the world is drawn, for the classes that declare OnlyWhenDrawn: while it is not,
    // their enabled components wait outside the per-frame passes. Called by the World.
    void SetDrawnPasses(bool drawn);

  private:
    friend class GameObject;
    friend class Component;

    // The enabled components with one per-frame hook, in execution order then creation order.
    // The pass walks only `items`; `keys` keep the order for insertion and removal.
    struct HookList {
        std::vector<std::pair<int, std::uint64_t>> keys;
        std::vector<Component*> items;  // nullptr once destroyed, until compaction
    };

    // Called by GameObject and Component.
    void OnAttached(Component& c);
    void OnActiveChanged(GameObject& object);
    void OnEnabledChanged(Component& c);
    void OnRestingChanged(Component& c);
    void AdoptRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> ReleaseRoot(GameObject& object);

    void Wake(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);
    void QueueStart(Component& c);
    void StartQueued();
    void StructureChanged() { ++structureVersion_; }
    void AddToHookLists(Component& c);
    void RemoveFromHookLists(Component& c);
    // Out of the passes (resting, or only for the eye while not drawn): its entries are emptied
    // and it waits in parked_.
    bool KeptOut(const Component& c) const;
    void Park(Component& c);
    void EmptyEntries(Component& c);
    // Scheduled for destruction: it is called no more.
    void LeavePasses(Component& c);
    void MarkDestroyed(GameObject& object);
    void DisableTree(GameObject& object);
    void DestroyTree(GameObject& object);
    void DestroyNow(Component& c);
    void Forget(Component& c);
    static bool ComponentLess(const Component* a, const Component* b);
    void CollectTree(GameObject& object, std::vector<Component*>& out);
    template <class Call>
    void RunHook(HookList& list, Call call);

    // Slots of objects and components, named by ObjectId and Ref<T>. A slot's generation moves on
    // when destruction is scheduled (old handles stop resolving at once); the slot is reused only
    // once the object or component is freed.
    struct ObjectSlot {
        GameObject* object = nullptr;
        std::uint32_t generation = 1;
    };
    static void NextGeneration(std::uint32_t& generation) {
        if (++generation == 0)
            generation = 1;
    }
    void AcquireSlot(GameObject& object);
    void ReleaseSlot(GameObject& object);
    void AcquireSlot(Component& c);
    void RetireSlot(Component& c);
    void ReleaseSlot(Component& c);

    World& world_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    HookList fixedUpdates_;
    HookList updates_;
    HookList lateUpdates_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> starting_;
    std::vector<Component*> built_;
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    std::vector<Component*> scratch_;
    std::vector<Component*> parked_;  // started components kept out of the passes
    bool drawnPasses_ = true;
    std::vector<ObjectSlot> objectSlots_;
    std::vector<std::uint32_t> freeObjectSlots_;
    std::vector<std::uint32_t> componentGenerations_;
    std::vector<std::uint32_t> freeComponentSlots_;
    std::uint64_t nextSequence_ = 1;
    std::size_t objectCount_ = 0;
    std::size_t componentCount_ = 0;
    int building_ = 0;
    std::uint64_t structureVersion_ = 0;
    bool hooksDirty_ = false;
    HookList* passing_ = nullptr;  // the list a pass walks, and where it is in it
    std::size_t passIndex_ = 0;
    bool passGrown_ = false;  // something was put into the list the pass walks
    bool flushing_ = false;   // in FlushDestroyed
};

}  // namespace platform
