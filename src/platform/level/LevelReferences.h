// The object references of one build, for the LevelBuilder: recorded while configuration fields
// load, resolved once the objects they may name exist. Knows the path forms of level files
// ("A/B", "/A/B", ".", "./X", "..", "../X", "~", "~/X"; see LevelLoader.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/FieldContext.h"

namespace platform {

class GameObject;
class Scene;

class LevelReferences {
  public:
    struct Reference {
        GameObject* owner;   // the object holding the component
        GameObject* root;    // where "~/" starts
        const void* target;  // the component, with `field` naming the field it went into
        std::string field;
        std::string path;
        FieldContext::Resolver resolve;
        std::string where;  // the message prefix: file, object and field
    };

    void Add(Reference reference) { references_.push_back(std::move(reference)); }
    // Forgets what one field of one component referred to (the field is loading again).
    void Drop(const void* target, std::string_view field);
    // Resolves and forgets every reference; throws a LevelError at the first that fails.
    void ResolveAll(const Scene& scene);

  private:
    static GameObject* Find(const Scene& scene, const Reference& reference);

    std::vector<Reference> references_;
};

}  // namespace platform
