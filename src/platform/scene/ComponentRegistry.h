// Every component type the level files can name: its type name, how to attach it to an object and
// its configuration fields. Classes register themselves once in their source file:
//
//     GF_REGISTER_COMPONENT(SaveableVariable);
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"

namespace platform {

class ComponentRegistry {
  public:
    struct Type {
        std::string name;
        std::function<Component*(GameObject&)> add;
        std::vector<FieldInfo> fields;
        // The run-wide objects it cannot work without.
        std::vector<RunWideNeed> needs;
        // Whether a loaded one has anything to check: a field with a rule or a need.
        bool hasRules = false;
    };

    static ComponentRegistry& Instance();

    template <class T>
    bool Register(std::string name) {
        FieldList<T> list;
        if constexpr (DeclaresFields<T>)
            T::Fields(list);
        Type type{name,
                  [](GameObject& o) -> Component* {
                      auto c = std::make_unique<T>();
                      T* raw = c.get();
                      o.Attach(std::move(c), T::ExecutionOrder, GameObject::HooksOf<T>());
                      return raw;
                  },
                  std::move(list.fields()), std::move(list.needs())};
        type.hasRules = !type.needs.empty() ||
                        std::any_of(type.fields.begin(), type.fields.end(),
                                    [](const FieldInfo& field) { return bool(field.check); });
        names_[std::type_index(typeid(T))] = name;
        types_[std::move(name)] = std::move(type);
        return true;
    }

    const Type* Find(std::string_view name) const;
    // The registered name of a type, or an empty string.
    const std::string& NameOf(std::type_index type) const;
    // Every registered name, in order.
    std::vector<std::string> TypeNames() const;

  private:
    // Looked up by a string_view of the name, without making a string of it.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    // Hashed: a level load looks a type up for every component it builds.
    std::unordered_map<std::string, Type, NameHash, std::equal_to<>> types_;
    std::unordered_map<std::type_index, std::string> names_;
};

}  // namespace platform

#define GF_REGISTER_COMPONENT(T)                         \
    [[maybe_unused]] static const bool gfRegistered##T = \
        ::platform::ComponentRegistry::Instance().Register<T>(#T)
