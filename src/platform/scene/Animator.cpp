/*
 * Keeps four separate tables keyed by name, so one name can hold a bool, an integer, a float and a
 * trigger at once. Setters go through Slot, which creates a missing entry, while getters go
 * through Read, which leaves the tables as they are. A trigger passes from SetTrigger to
 * ConsumeTrigger through its pending flag.
 */
#include "platform/scene/Animator.h"

#include "platform/scene/ComponentRegistry.h"

namespace platform {
namespace {

// The entry for `name`, added on first use (later calls find it without allocating).
template <class Table>
auto& Slot(Table& table, std::string_view name) {
    auto it = table.find(name);
    if (it == table.end())
        it = table.emplace(std::string(name), typename Table::mapped_type{}).first;
    return it->second;
}

// Returns a copy or a value-initialised default, so asking for an unknown name adds nothing to the
// table.
template <class Table>
typename Table::mapped_type Read(const Table& table, std::string_view name) {
    auto it = table.find(name);
    return it == table.end() ? typename Table::mapped_type{} : it->second;
}

}  // namespace

void Animator::SetBool(std::string_view name, bool value) {
    Slot(bools_, name) = value;
}
bool Animator::GetBool(std::string_view name) const {
    return Read(bools_, name);
}
void Animator::SetInteger(std::string_view name, int value) {
    Slot(ints_, name) = value;
}
int Animator::GetInteger(std::string_view name) const {
    return Read(ints_, name);
}
void Animator::SetFloat(std::string_view name, float value) {
    Slot(floats_, name) = value;
}
float Animator::GetFloat(std::string_view name) const {
    return Read(floats_, name);
}

// Firing twice before a consume leaves count at 2 but pending only once, so a single
// ConsumeTrigger returns true.
void Animator::SetTrigger(std::string_view name) {
    Trigger& t = Slot(triggers_, name);
    t.pending = true;
    ++t.count;
}

// The count survives a reset, and an unknown name gets no entry.
void Animator::ResetTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it != triggers_.end())
        it->second.pending = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return Read(triggers_, name).pending;
}

bool Animator::ConsumeTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it == triggers_.end() || !it->second.pending)
        return false;
    it->second.pending = false;
    return true;
}

int Animator::TriggerCount(std::string_view name) const {
    return Read(triggers_, name).count;
}

GF_REGISTER_COMPONENT(Animator);

}  // namespace platform
