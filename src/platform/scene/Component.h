// The base of every behaviour attached to a scene object. The world calls the lifecycle hooks in
// this order:
//   Awake        once, when the object is first active in the hierarchy (after a level or template
//                is fully built and its references are set);
//   OnEnable     after Awake and whenever the component becomes enabled and active;
//   Start        once, at the beginning of the first frame in which it is enabled and active,
//   before
//                any of its FixedUpdate / Update / LateUpdate calls;
//   FixedUpdate  every physics step (0.02 s of game time by default), before the physics triggers;
//   Update       every frame; routines resume after all updates;
//   LateUpdate   every frame after the routines;
//   OnDisable    whenever it stops being enabled and active (also before OnDestroy);
//   OnDestroy    once, at the frame's destruction point, if it was awake.
// Trigger hooks run inside physics steps; OnPress when a pointer press begins and ends on the
// object's collider. Within one hook, components run by execution order (the static
// `ExecutionOrder` of the class, lower first), then in scene order (creation order).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/FieldRule.h"
#include "platform/scene/Routine.h"

namespace platform {

class Collider;
class GameObject;
class Input;
class Log;
class PrefsStore;
class Random;
class Time;
class Transform;
class World;

class Component {
  public:
    // Classes that must run before (negative) or after (positive) the others redeclare this.
    static constexpr int ExecutionOrder = 0;
    // Classes whose FixedUpdate, Update and LateUpdate only keep up what the eye sees, and do
    // nothing at all where nothing draws the world (World::drawn), redeclare this as true: while
    // the world is not drawn they are left out of those passes, and they come back in their places
    // when it is drawn again.
    static constexpr bool OnlyWhenDrawn = false;

    // Components of one size are allocated side by side (ComponentAllocator).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnPress() {}

    // Adds the preferences keys this component keeps its progress under that are made from object
    // names (a key shared on purpose, the same in every room, is not listed). Works from the names
    // alone, also before the component has woken; the level loader refuses a file that makes two
    // components list one key.
    virtual void CollectSaveKeys(std::vector<std::string>& /*keys*/) const {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    // Services of the world, for brevity in game code.
    const Time& time() const { return *time_; }
    Input& input() const;
    Log& log() const;
    Random& random() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // A component with nothing to do in its FixedUpdate, Update and LateUpdate for a while (an
    // empty pile, say) rests: it is left out of those passes, at no cost to them, until it stops
    // resting, and then comes back in its place (in the pass under way too, if its place lies
    // ahead). Nothing else changes: it stays enabled and hears every other hook.
    void SetResting(bool resting);
    bool resting() const { return resting_; }
    bool isActiveAndEnabled() const;
    // Scheduled for destruction at the end of the frame (with its object or alone).
    bool destroyed() const { return destroyed_; }

    // Starts a routine owned by this component: it stops when the object is deactivated or
    // destroyed. An object deactivated before the end of the frame in which the component started
    // (or before it started at all) holds its routines instead, and they run on, with the time
    // they had left, when it is active again: a room hidden on its first frame behaves, once it
    // is shown, as if it had been started then.
    RoutineHandle StartRoutine(Routine routine);
    // Stops a routine and clears the handle.
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    bool IsRunning(RoutineHandle handle) const;

    // The registered type name ("SaveableVariable"), as written in level files.
    const std::string& typeName() const;

  private:
    friend class Scene;
    friend class GameObject;
    friend class Physics;
    template <class>
    friend class Ref;

    // kTriggers: any of OnTriggerEnter, OnTriggerStay and OnTriggerExit; kOnlyWhenDrawn: the class
    // declares OnlyWhenDrawn.
    enum Hook : std::uint8_t {
        kFixedUpdate = 1,
        kUpdate = 2,
        kLateUpdate = 4,
        kTriggers = 8,
        kOnlyWhenDrawn = 16,
    };

    GameObject* owner_ = nullptr;
    const Time* time_ = nullptr;
    std::uint64_t sequence_ = 0;        // creation order
    std::uint32_t slot_ = 0;            // the Scene's slot, which Ref<T> handles name
    std::uint32_t slotGeneration_ = 0;  // the slot's generation while this component lives
    int order_ = 0;                     // execution order of the class
    std::uint8_t hooks_ = 0;            // which per-frame and trigger hooks the class overrides
    bool enabled_ = true;
    bool awake_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran and OnDisable is owed
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool ownsRoutines_ = false;  // has started a routine at some point
    bool routinesHeld_ = false;  // its routines are suspended while its object is inactive
    bool hooksParked_ = false;   // out of the passes while resting or not drawn
    bool resting_ = false;
    std::uint64_t startFrame_ = 0;  // the frame whose start ran Start
};

}  // namespace platform
