#pragma once
// Component: behaviour attached to a GameObject.
//
// Lifecycle (all on the main thread, driven by the Application's frame loop):
// - Awake: once, when the component first finds its object active in the hierarchy (at
//   AddComponent if it is already active, else at the first activation).
// - OnEnable / OnDisable: each time the component becomes / stops being enabled on an object
//   that is active in the hierarchy. OnEnable always follows Awake; a component that is
//   destroyed while enabled gets OnDisable before OnDestroy.
// - Start: once, before the component's first FixedUpdate or Update, at the next start pass
//   (start of the fixed-hooks and update stages) while it is enabled and active. A component
//   added during an update is started at the next pass, so it never runs Update in the frame
//   it was added without Start first.
// - FixedUpdate (each fixed step), Update (each frame), LateUpdate (each frame, after tasks
//   and tweens): only while enabled and active and after Start. Components run in the order
//   in which they were enabled.
// - OnDestroy: once, when the component or its object is really destroyed (end of frame for
//   Destroy, at once for DestroyImmediate), only if Awake ran.
// - OnApplicationPause / OnApplicationFocus / OnApplicationQuit: forwarded from the
//   Application to every enabled, active component.
// An exception escaping a callback is written to the console and the frame goes on.
//
// Copies for Instantiate: Clone() makes the new component. The default uses the copy
// constructor of the concrete class captured by AddComponent<T>() (when T is copy
// constructible), else the registry fields of the class (a component added by type name).
// Override Clone() for anything else. After a whole tree is copied, OnCloned(map) runs on each
// copy so references into the copied tree can be pointed at the copies (CloneMap::Remap).
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/async/CancellationSource.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

namespace Platform {

class GameObject;
class Transform;
class Component;

// Originals -> copies for one Instantiate call.
class CloneMap {
public:
    void Add(const Object* original, Object* copy) { map_[original->GetInstanceID()] = copy; }
    // The copy of an object inside the copied tree; objects outside the tree map to themselves.
    Object* Find(const Object* original) const {
        if (!original) return nullptr;
        auto it = map_.find(original->GetInstanceID());
        return it == map_.end() ? const_cast<Object*>(original) : it->second;
    }
    template <class T>
    T* Remap(T* original) const {
        if (!original) return nullptr;
        Object* o;
        if constexpr (std::derived_from<T, Object>)
            o = Find(static_cast<const Object*>(original));
        else
            o = Find(dynamic_cast<const Object*>(original));
        return dynamic_cast<T*>(o);
    }
    template <class T>
    Handle<T> Remap(const Handle<T>& original) const {
        return Handle<T>(Remap(original.Get()));
    }

private:
    std::unordered_map<int, Object*> map_;
};

class Component : public Object {
public:
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    Component() = default;
    // Copies the settings (enabled flag, name, cloner); the copy is not attached to any object.
    Component(const Component& other);
    ~Component() override;

    GameObject* GetGameObject() const { return gameObject_; }
    Transform* GetTransform() const;
    const std::string& Name() const override;  // the object's name
    void SetName(std::string name) override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and awake.
    bool IsActiveAndEnabled() const { return enabledCalled_; }
    bool HasStarted() const { return started_; }

    // Owner cancellation: cancelled when this component (or its object) is destroyed, before
    // its OnDestroy. Tasks and tweens started by the component take it as their token.
    CancellationToken DestroyToken() const;

    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // The new, unattached copy used by Instantiate. See the header comment.
    virtual std::unique_ptr<Component> Clone() const;
    // Registered type name for components created by name (empty otherwise).
    const std::string& TypeName() const { return typeName_; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // After Instantiate copied the whole tree; map holds originals -> copies.
    virtual void OnCloned(const CloneMap& /*map*/) {}

private:
    friend class GameObject;
    friend class Application;
    friend class Transform;
    friend struct ComponentAccess;

    // Moves between enabled-and-active states; calls Awake/OnEnable/OnDisable as due.
    void Refresh();

    GameObject* gameObject_ = nullptr;
    Cloner cloner_ = nullptr;
    std::string typeName_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool destroyed_ = false;
    bool pendingStart_ = false;
    bool isTransform_ = false;  // set by Transform: refreshing the hierarchy asks it per component
    int liveIndex_ = -1;
    mutable std::optional<CancellationSource> destroySource_;  // made on first use
};

}  // namespace Platform

#include "platform/engine/GameObject.h"  // the templates above are defined there
