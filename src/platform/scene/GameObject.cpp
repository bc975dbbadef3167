/*
 * Moves objects within the scene tree, switches them on and off, finds them by path and attaches
 * components. A parent owns its children through unique_ptr, while an object with no parent is
 * handed to and from the Scene, so each move passes ownership from one holder to another. Changes
 * of the active flag or of the parent go through RefreshActive, which derives the effective state
 * from the ancestors and tells the Scene only when it differs.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cassert>

#include "platform/app/World.h"

namespace platform {

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    RefreshActive();
}

// The parent's activeInHierarchy_ already sums up all ancestors, so one level is enough to look
// at. Switching on a child of an inactive parent changes activeSelf_ alone: nowActive stays false
// and no hook runs.
void GameObject::RefreshActive() {
    const bool nowActive = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (nowActive == activeInHierarchy_)
        return;
    // Update the whole subtree's flags first, then run the hooks.
    struct Propagate {
        static void Run(GameObject& o, bool parentActive) {
            o.activeInHierarchy_ = o.activeSelf_ && parentActive;
            for (auto& c : o.children_)
                Run(*c, o.activeInHierarchy_);
        }
    };
    Propagate::Run(*this, !parent_ || parent_->activeInHierarchy_);
    static_cast<Scene&>(world_).OnActiveChanged(*this);
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_)
        return;
    for (GameObject* p = parent; p; p = p->parent_) {
        assert(p != this && "an object cannot become its own descendant");
    }
    // Read before parent_ changes, since the world pose depends on the chain of parents.
    const Vec3 worldPosition = transform_.position();
    const Quat worldRotation = transform_.rotation();

    // Owns the object between its two holders; erasing the entry without moving it out first would
    // destroy the object.
    std::unique_ptr<GameObject> self;
    Scene& scene = world_;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it =
            std::find_if(siblings.begin(), siblings.end(),
                         [&](const std::unique_ptr<GameObject>& p) { return p.get() == this; });
        self = std::move(*it);
        siblings.erase(it);
    } else {
        self = scene.ReleaseRoot(*this);
    }
    parent_ = parent;
    scene.StructureChanged();
    transform_.Changed();
    if (parent) {
        parent->children_.push_back(std::move(self));
    } else {
        scene.AdoptRoot(std::move(self));
    }
    if (keepWorld) {
        transform_.SetPosition(worldPosition);
        transform_.SetRotation(worldRotation);
    }

    RefreshActive();
}

void GameObject::SetSiblingIndex(std::size_t index) {
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    const auto it =
        std::find_if(siblings.begin(), siblings.end(),
                     [&](const std::unique_ptr<GameObject>& p) { return p.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    // The size is taken after the removal: in A, B, C, moving A to 1 gives B, A, C, and index 9 is
    // cut to 2, the end.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    Scene& scene = world_;
    scene.StructureChanged();
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (const auto& c : children_) {
        // A child awaiting destruction is passed over, so another of the same name can be found in
        // the same frame.
        if (c->name_ == name && !c->destroyed_)
            return c.get();
    }
    return nullptr;
}

// An empty path answers this object. Empty segments and "." are skipped, so "A//B" finds what
// "A/B" does, and ".." above the top gives nullptr.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (part == "..") {
            current = current->parent_;
        } else if (part != "." && !part.empty()) {
            current = current->FindChild(part);
        }
        if (!current)
            return nullptr;
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

void GameObject::Attach(std::unique_ptr<Component> component, int order, std::uint8_t hooks) {
    Component& c = *component;
    c.owner_ = this;
    c.time_ = &world_.time();
    c.order_ = order;
    c.hooks_ = hooks;
    components_.push_back(std::move(component));
    static_cast<Scene&>(world_).OnAttached(c);
}

}  // namespace platform
