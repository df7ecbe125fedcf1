#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/type_cast.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace engine {

class Scene;
class World;

// A scene object: a transform, an active flag, a layer, a tag and its components.
class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    // Creates an object in the current runtime's target scene (the scene being built, else the
    // active scene).
    static GameObject* Create(std::string name = "GameObject");
    // First active object of that name, or nullptr.
    static GameObject* Find(std::string_view name);

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // Components. Creation hooks (Awake, OnEnable) of an added component run before this returns,
    // unless a creation batch is open (templates and scene builders), which runs them at its end.
    // On a destroyed object AddComponent logs an error and returns null. Nothing wakes on an object
    // whose destruction has begun.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    // Components in the order added. One destroyed this frame stays listed (IsDestroyed) until the
    // end of the frame, so a walk over the list is never shifted by a hook.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Whether a component that hears trigger messages is attached (a destroyed one counts until the
    // end of its frame).
    bool hearsTriggers() const { return triggerHearers_ > 0; }

private:
    friend class World;
    friend class SceneManager;
    friend class Transform;
    Component* Attach(std::unique_ptr<Component> component, bool hearsTriggers);

    World* world_;
    Transform transform_;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    uint32_t triggerHearers_ = 0;  // components listed whose type hears trigger messages
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;              // its destruction hooks are running
    bool hasDestroyedComponents_ = false;  // queued for the world's component sweep
    size_t worldIndex_ = 0;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...), HearsTriggers<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : components_)
        if (!component->IsDestroyed())
            if (T* typed = FastCast<T>(component.get())) return typed;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& component : components_)
        if (!component->IsDestroyed())
            if (T* typed = FastCast<T>(component.get())) out.push_back(typed);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_.children())
        if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (Transform* child : transform_.children())
        child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* found = t->gameObject().GetComponent<T>()) return found;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace engine
