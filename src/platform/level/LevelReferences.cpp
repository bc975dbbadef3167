/*
 * Holds references as paths until their objects exist, then looks each one up in the scene and
 * hands the object to the reference's resolver, which answers with an empty string or the reason
 * it refused.
 */
#include "platform/level/LevelReferences.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace platform {

void LevelReferences::Drop(const void* target, std::string_view field, std::size_t from) {
    const auto begin = references_.begin() + static_cast<std::ptrdiff_t>(from);
    // The references kept stay in order; `from` must not exceed size().
    references_.erase(
        std::remove_if(begin, references_.end(),
                       [&](const Reference& r) { return r.target == target && r.field == field; }),
        references_.end());
}

void LevelReferences::ResolveAll(const Scene& scene, std::vector<Reference>* unfound) {
    // Taking the list out first leaves the member empty even if a resolver fails, and a reference
    // added meanwhile waits for the next call.
    std::vector<Reference> references;
    references.swap(references_);
    for (Reference& ref : references) {
        GameObject* found = Find(scene, ref);
        if (!found && unfound) {
            unfound->push_back(std::move(ref));
            continue;
        }
        if (!found)
            throw LevelError(ref.where + ": no object at \"" + ref.path + "\"");
        const std::string reason = ref.resolve(*found);
        if (!reason.empty())
            throw LevelError(ref.where + ": \"" + ref.path + "\": " + reason);
    }
}

GameObject* LevelReferences::Find(const Scene& scene, const Reference& ref) {
    return Find(scene, ref.owner, ref.root, ref.path);
}

GameObject* LevelReferences::Find(const Scene& scene, GameObject* owner, GameObject* root,
                                  std::string_view path) {
    if (path == "~")
        return root;
    // "~/A/B" asks the root for "A/B"; without a root it names nothing.
    if (path.starts_with("~/"))
        return root ? root->Find(path.substr(2)) : nullptr;
    if (path == "." || path == ".." || path.starts_with("./") || path.starts_with("../")) {
        return owner ? owner->Find(path) : nullptr;
    }
    if (path.starts_with('/'))
        path.remove_prefix(1);
    // A lone "/" is empty by now and names nothing.
    return path.empty() ? nullptr : scene.Find(path);
}

}  // namespace platform
