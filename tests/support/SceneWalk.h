// Walks over a scene's object tree for the tests that survey a loaded level: every object under a
// root, and the components of one type found there.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/scene/GameObject.h"

namespace gf::test {

// Calls `visit` on `root` and on every object below it, parents before their children.
inline void WalkTree(const platform::GameObject& root,
                     const std::function<void(platform::GameObject&)>& visit) {
    visit(const_cast<platform::GameObject&>(root));
    for (std::size_t i = 0; i < root.childCount(); ++i)
        WalkTree(root.child(i), visit);
}

enum class Shown { Any, Only };

// The components of type T on `root` and below it, in tree order; with Shown::Only just those of
// objects active in the hierarchy.
template <class T>
std::vector<T*> ComponentsUnder(const platform::GameObject& root, Shown shown = Shown::Any) {
    std::vector<T*> found;
    WalkTree(root, [&](platform::GameObject& o) {
        if (shown == Shown::Only && !o.activeInHierarchy())
            return;
        for (std::size_t i = 0; i < o.componentCount(); ++i) {
            if (auto* t = dynamic_cast<T*>(&o.component(i)))
                found.push_back(t);
        }
    });
    return found;
}

}  // namespace gf::test
