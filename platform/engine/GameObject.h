#pragma once
// GameObject: a named node of a scene with a Transform, a tag, a layer, an active flag and an
// ordered list of components (the Transform is always first).
//
// Lifetime: objects are made by GameObject::Create or Instantiate and live until destroyed
// (Object::Destroy at the end of the frame, DestroyImmediate at once) or until their scene is
// unloaded. Destroying an object destroys its whole subtree (OnDisable of the subtree first,
// then OnDestroy, children before their parent); hold Handle<GameObject> past a frame, never
// a raw pointer. Every object
// exposes DestroyToken(), an owner token that is cancelled when it is destroyed (tasks,
// tweens and subscriptions that belong to it end with it).
//
// Activity: ActiveInHierarchy() is ActiveSelf() of the object and all its ancestors, and the
// scene being live (a scene held before activation, and the template scene, are dormant:
// nothing in them awakes or updates). SetActive(false) on a parent stops the callbacks of the
// whole subtree (OnDisable in each), SetActive(true) resumes them (Awake where due, OnEnable).
//
// Queries: GetComponent<T> (first of class T, interfaces included), GetComponentInChildren<T>
// (itself first, then the subtree depth-first in child order; inactive objects only with
// includeInactive), GetComponentInParent<T> (itself, then ancestors). Find(name) finds an
// active object by name in the loaded scenes (and the persistent scene), scene by scene in
// load order, each depth-first.
//
// Instantiate (static on Object, so components call it unqualified):
// - Instantiate(t): a copy as a new root of the active scene with t's local values.
// - Instantiate(t, parent): under parent, keeping t's local placement (worldPositionStays
//   false); Instantiate(t, parent, true) keeps t's world placement instead.
// - Instantiate(t, position, eulerAngles, parent = nullptr): at that world placement.
// The copy holds copies of every component of the subtree (Component::Clone), the same
// names, tags, layers and active flags, and references inside the tree are remapped to the
// copies (Component::OnCloned). The copy's components awake at once when it is active.
// Instantiate of a component copies its whole object and answers the matching component.
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/CancellationSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace Platform {

class Scene;

class GameObject final : public Object {
public:
    // A new active object at the origin: a root of the active scene, or the last child of
    // parent. Needs a running Application (InvalidOperationError otherwise).
    static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);
    // A new root object of that scene (e.g. the template scene of the SceneManager).
    static GameObject* Create(std::string name, Scene* scene);

    ~GameObject() override;

    Transform* GetTransform() const { return transform_; }
    Scene* GetScene() const;

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);  // OutOfRangeError outside 0..31

    // Adds a new T (constructed from args). Awake/OnEnable run at once when the object is
    // active. Adding a second Transform throws InvalidOperationError.
    template <class T, class... Args>
    requires std::derived_from<T, Component> T* AddComponent(Args&&... args);
    // Adds a component by registered class name. Throws KeyNotFoundError for an unknown name,
    // InvalidCastError when the class is no component.
    Component* AddComponent(std::string_view registeredTypeName);
    template <class T>
    T* GetOrAddComponent();

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Owner cancellation: cancelled when this object is destroyed (before OnDestroy runs).
    CancellationToken DestroyToken() const;

    // Every component, the Transform first, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Active object by name in the loaded scenes; nullptr when none.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Path of names from the root, joined by "/".
    std::string Path() const;

    // Walks this object and its subtree depth-first in child order (pre-order).
    void ForEachInHierarchy(const std::function<void(GameObject*)>& fn,
                            bool includeInactive = true);

private:
    friend class Object;
    friend class Component;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Application;
    friend struct ComponentAccess;

    explicit GameObject(std::string name);
    Component* Attach(std::unique_ptr<Component> c);
    Component* FindComponent(bool (*match)(const Component*)) const;
    void CollectComponents(bool (*match)(const Component*), std::vector<Component*>& out) const;
    Component* FindInChildren(bool (*match)(const Component*), bool includeInactive) const;
    void CollectInChildren(bool (*match)(const Component*), bool includeInactive,
                           std::vector<Component*>& out) const;
    Component* FindInParent(bool (*match)(const Component*), bool includeInactive) const;
    // Re-evaluates every component of the subtree after an activity change.
    void RefreshHierarchy();

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only; children use their root's
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    mutable std::optional<CancellationSource> destroySource_;  // made on first use
};

namespace Detail {
template <class T>
bool IsA(const Component* c) {
    return dynamic_cast<const T*>(c) != nullptr;
}
template <class T>
std::vector<T*> CastAll(const std::vector<Component*>& in) {
    std::vector<T*> out;
    out.reserve(in.size());
    for (Component* c : in) out.push_back(dynamic_cast<T*>(c));
    return out;
}
template <class T>
std::unique_ptr<Component> CopyConstruct(const Component& c) {
    return std::make_unique<T>(static_cast<const T&>(c));
}
}  // namespace Detail

template <class T, class... Args>
requires std::derived_from<T, Component> T* GameObject::AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>)
        c->cloner_ = &Detail::CopyConstruct<T>;
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
}

template <class T>
T* GameObject::GetOrAddComponent() {
    if (T* c = GetComponent<T>()) return c;
    return AddComponent<T>();
}

template <class T>
T* GameObject::GetComponent() const {
    return dynamic_cast<T*>(FindComponent(&Detail::IsA<T>));
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<Component*> found;
    CollectComponents(&Detail::IsA<T>, found);
    return Detail::CastAll<T>(found);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    return dynamic_cast<T*>(FindInChildren(&Detail::IsA<T>, includeInactive));
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> found;
    CollectInChildren(&Detail::IsA<T>, includeInactive, found);
    return Detail::CastAll<T>(found);
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    return dynamic_cast<T*>(FindInParent(&Detail::IsA<T>, includeInactive));
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_ ? gameObject_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive)
                       : std::vector<T*>{};
}

template <class T>
requires std::derived_from<T, Component> T* Object::Instantiate(const T* original,
                                                                Transform* parent,
                                                                bool worldPositionStays) {
    if (!original) return nullptr;
    return dynamic_cast<T*>(InstantiateComponent(
        original, Instantiate(original->GetGameObject(), parent, worldPositionStays)));
}

template <class T>
requires std::derived_from<T, Component> T* Object::Instantiate(const T* original, Vector3 position,
                                                                Vector3 eulerAngles,
                                                                Transform* parent) {
    if (!original) return nullptr;
    return dynamic_cast<T*>(InstantiateComponent(
        original, Instantiate(original->GetGameObject(), position, eulerAngles, parent)));
}

}  // namespace Platform
