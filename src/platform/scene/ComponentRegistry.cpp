/*
 * Answers lookups in the table of registered component types; a miss gives null or an empty
 * string, not an error.
 */
#include "platform/scene/ComponentRegistry.h"

#include <algorithm>

namespace platform {

// Created on the first call, so registrations during static initialisation find it constructed
// whatever order the source files initialise in.
ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentRegistry::Type* ComponentRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

const std::string& ComponentRegistry::NameOf(std::type_index type) const {
    static const std::string unnamed;
    auto it = names_.find(type);
    return it == names_.end() ? unnamed : it->second;
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> names;
    for (const auto& [name, type] : types_)
        names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform
