/*
 * Links a component to its surroundings: services are reached through the owner's world, memory
 * comes from ComponentAllocator, and routines are handed to the world's routine runner. Since
 * everything goes through owner_, these calls need the owner to be set first.
 */
#include "platform/scene/Component.h"

#include "platform/app/World.h"
#include "platform/scene/ComponentAllocator.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace platform {

void* Component::operator new(std::size_t size) {
    return ComponentAllocator::Allocate(size);
}
// The virtual destructor makes size that of the most derived class, so the block returns to the
// size class it came from.
void Component::operator delete(void* p, std::size_t size) {
    ComponentAllocator::Free(p, size);
}

Transform& Component::transform() const {
    return owner_->transform();
}
World& Component::world() const {
    return owner_->world();
}
Input& Component::input() const {
    return world().input();
}
Log& Component::log() const {
    return world().log();
}
Random& Component::random() const {
    return world().random();
}

// The flag changes before the scene is told, and setting the same value again tells it nothing.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    static_cast<Scene&>(world()).OnEnabledChanged(*this);
}

void Component::SetResting(bool resting) {
    if (resting_ == resting)
        return;
    resting_ = resting;
    static_cast<Scene&>(world()).OnRestingChanged(*this);
}

// Follows whether OnEnable has been called with OnDisable still owed, not the enabled_ flag alone.
bool Component::isActiveAndEnabled() const {
    return onEnableCalled_ && !destroyed_;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    ownsRoutines_ = true;
    return world().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle& handle) {
    world().routines().Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() {
    world().routines().StopAllOf(this);
}

bool Component::IsRunning(RoutineHandle handle) const {
    return world().routines().IsRunning(handle);
}

const std::string& Component::typeName() const {
    return ComponentRegistry::Instance().NameOf(typeid(*this));
}

}  // namespace platform
