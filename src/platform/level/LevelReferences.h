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
    // How many are recorded: what is recorded from now on comes after that many.
    std::size_t size() const { return references_.size(); }
    // Forgets what one field of one component referred to (the field is loading again), among
    // the references recorded after the first `from` (those of the object being built).
    void Drop(const void* target, std::string_view field, std::size_t from = 0);
    // Resolves and forgets every reference; throws a LevelError at the first that fails. With
    // `unfound`, a reference whose path finds no object goes there instead (its object may be
    // built later).
    void ResolveAll(const Scene& scene, std::vector<Reference>* unfound = nullptr);

    // The object `path` names, from `owner` (the object holding the component) and `root`
    // (where "~/" starts); null when it names none.
    static GameObject* Find(const Scene& scene, GameObject* owner, GameObject* root,
                            std::string_view path);

  private:
    static GameObject* Find(const Scene& scene, const Reference& reference);

    std::vector<Reference> references_;
};

}  // namespace platform
