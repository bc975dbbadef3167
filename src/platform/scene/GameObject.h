// A scene object: a name, an active flag, a transform, a place in the hierarchy (it owns its
// children) and the components attached to it. Objects are created and destroyed through the World;
// destruction is deferred to the end of the frame and takes the children along.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ObjectId.h"
#include "platform/scene/Transform.h"

namespace platform {

class World;

class GameObject {
  public:
    GameObject(World& world, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // "Root/Child/Object": the names from the top of the hierarchy.
    std::string Path() const;

    World& world() const { return world_; }
    // What to keep of this object across a frame or a wait (Scene::Resolve gives it back).
    ObjectId id() const { return id_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Survives scene loads (the run-wide singletons).
    bool persistent() const { return persistent_; }
    void SetPersistent(bool persistent) { persistent_ = persistent; }
    // Scheduled for destruction at the end of the frame, itself or through an ancestor.
    bool destroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject& child(std::size_t i) const { return *children_[i]; }
    // Moves this object under `parent` (nullptr: the top level). With keepWorld the world position
    // and rotation stay, otherwise the local ones.
    void SetParent(GameObject* parent, bool keepWorld = true);
    // Moves this object to place `index` among its parent's children (the top level's objects
    // keep their order); an index past the end puts it last.
    void SetSiblingIndex(std::size_t index);
    // A descendant by relative path ("Child/Grandchild"), or nullptr.
    GameObject* Find(std::string_view path) const;
    GameObject* FindChild(std::string_view name) const;

    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>();
        T* raw = component.get();
        Attach(std::move(component), T::ExecutionOrder, HooksOf<T>());
        return raw;
    }

    // The first component that is a T (a class or an interface), or nullptr.
    template <class T>
    T* GetComponent() const {
        if constexpr (std::is_final_v<T>) {
            // No class derives from T: comparing the exact type is enough, and much cheaper.
            for (const auto& c : components_) {
                const Component& component = *c;
                if (typeid(component) == typeid(T))
                    return static_cast<T*>(c.get());
            }
        } else {
            for (const auto& c : components_) {
                if (auto* t = dynamic_cast<T*>(c.get()))
                    return t;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        }
    }
    // Searches this object, then its descendants depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (const auto& child : children_) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }
    // Searches this object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (T* t = o->GetComponent<T>())
                return t;
        }
        return nullptr;
    }

    std::size_t componentCount() const { return components_.size(); }
    Component& component(std::size_t i) const { return *components_[i]; }

    // Used by the component registry to attach a component built from its type name.
    void Attach(std::unique_ptr<Component> component, int order, std::uint8_t hooks);

    // The per-frame and trigger hooks a class overrides, so the world calls only those.
    template <class T>
    static constexpr std::uint8_t HooksOf() {
        std::uint8_t h = 0;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>)
            h |= Component::kFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>)
            h |= Component::kUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>)
            h |= Component::kLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter),
                                      decltype(&Component::OnTriggerEnter)> ||
                      !std::is_same_v<decltype(&T::OnTriggerStay),
                                      decltype(&Component::OnTriggerStay)> ||
                      !std::is_same_v<decltype(&T::OnTriggerExit),
                                      decltype(&Component::OnTriggerExit)>)
            h |= Component::kTriggers;
        if constexpr (T::OnlyWhenDrawn)
            h |= Component::kOnlyWhenDrawn;
        return h;
    }

  private:
    friend class Scene;

    // Recomputes activeInHierarchy for this subtree and runs the hooks of what changed.
    void RefreshActive();

    World& world_;
    ObjectId id_;
    std::string name_;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    bool destroyed_ = false;
};

}  // namespace platform
