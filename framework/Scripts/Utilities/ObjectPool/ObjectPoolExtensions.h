/*
 * Offers static shortcuts that turn a template, given as an object or as one of its components,
 * into a call on the current pool manager. Manager() supplies the target and ObjectOf reduces a
 * component to its scene object, so most templated calls reach the manager as plain object calls.
 * Spawn and Recycle for components are the exceptions: they pass the component itself on, which
 * lets Spawn return the matching component type. No state is kept here.
 */
#pragma once
// ObjectPoolExtensions: the pool operations on a template (a scene object or a component of
// class T) without holding the manager; each forwards to ObjectPoolManager::Instance() with
// the same arguments (ObjectPoolManager.h has the semantics). A missing `appendList` is false
// and a missing list is none. CleaUpAll is spelled as the callers know it. Without a manager
// every call throws InvalidOperationError. Main thread only.
#include <concepts>
#include <vector>

#include "framework/Scripts/Utilities/ObjectPool/ObjectPoolManager.h"
#include "platform/core/Errors.h"

namespace Tovarin::Scripts::Utilities::ObjectPool {

struct ObjectPoolExtensions {
    using GameObject = Platform::GameObject;
    using Transform = Platform::Transform;
    using Vector3 = Platform::Vector3;

    // Looks the instance up on every call, so a manager created later is picked up; do not store
    // the reference beyond the manager's lifetime.
    static ObjectPoolManager& Manager() {
        ObjectPoolManager* manager = ObjectPoolManager::Instance();
        if (manager == nullptr)
            throw Platform::InvalidOperationError("No ObjectPoolManager exists");
        return *manager;
    }
    template <class T>
    static GameObject* ObjectOf(T* item) {
        // Decided at compile time, so a GameObject needs no GetGameObject(), and any other T must
        // have one.
        if constexpr (std::same_as<T, GameObject>) {
            return item;
        } else {
            // A null component becomes a null object, leaving the manager to deal with it just as
            // with a null template.
            return item ? item->GetGameObject() : nullptr;
        }
    }

    template <class T>
    static ObjectPool* CreatePool(T* templateObject, Transform* root = nullptr) {
        // This overload takes no size and asks for 0 initial instances.
        return Manager().CreatePool(ObjectOf(templateObject), 0, root);
    }
    // A literal 0 as the second argument selects this overload, since int is an exact match;
    // nullptr selects the one taking a root.
    template <class T>
    static ObjectPool* CreatePool(T* templateObject, int initialPoolSize,
                                  Transform* root = nullptr) {
        return Manager().CreatePool(ObjectOf(templateObject), initialPoolSize, root);
    }

    // The object overloads forward only the arguments they were given, so the manager's matching
    // overload decides the placement for whatever is omitted.
    static GameObject* Spawn(GameObject* templateObject, Transform* parent, Vector3 position,
                             Vector3 rotation) {
        return Manager().Spawn(templateObject, parent, position, rotation);
    }
    static GameObject* Spawn(GameObject* templateObject, Transform* parent, Vector3 position) {
        return Manager().Spawn(templateObject, parent, position);
    }
    static GameObject* Spawn(GameObject* templateObject, Vector3 position, Vector3 rotation) {
        return Manager().Spawn(templateObject, position, rotation);
    }
    static GameObject* Spawn(GameObject* templateObject, Vector3 position) {
        return Manager().Spawn(templateObject, position);
    }
    static GameObject* Spawn(GameObject* templateObject, Transform* parent = nullptr) {
        return Manager().Spawn(templateObject, parent);
    }
    // Unlike the object overloads, this one passes all four arguments every time, with a
    // value-initialised Vector3 for an omitted position or rotation. There is no form without a
    // parent before the position: pass nullptr to give a position alone.
    template <std::derived_from<Platform::Component> T>
    static T* Spawn(T* templateComponent, Transform* parent = nullptr, Vector3 position = {},
                    Vector3 rotation = {}) {
        return Manager().Spawn(templateComponent, parent, position, rotation);
    }

    static void Recycle(GameObject* obj, Transform* parent = nullptr) {
        Manager().Recycle(obj, parent);
    }
    // Takes no parent, unlike the object form; to name one, recycle the component's GameObject
    // instead.
    template <std::derived_from<Platform::Component> T>
    static void Recycle(T* component) {
        Manager().Recycle(component);
    }
    template <class T>
    static void RecycleAll(T* templateObject) {
        Manager().RecycleAll(ObjectOf(templateObject));
    }

    // The counts and lists below accept either kind of template: a component and its own
    // GameObject lead to the same manager call.
    template <class T>
    static int CountPooled(T* templateObject) {
        return Manager().CountPooled(ObjectOf(templateObject));
    }
    template <class T>
    static int CountSpawned(T* templateObject) {
        return Manager().CountSpawned(ObjectOf(templateObject));
    }

    // The result comes back by value even when a list is supplied; list and appendList go to the
    // manager untouched.
    template <class T>
    static std::vector<GameObject*> GetSpawned(T* templateObject,
                                               std::vector<GameObject*>* list = nullptr,
                                               bool appendList = false) {
        return Manager().GetSpawned(ObjectOf(templateObject), list, appendList);
    }
    template <class T>
    static std::vector<GameObject*> GetPooled(T* templateObject,
                                              std::vector<GameObject*>* list = nullptr,
                                              bool appendList = false) {
        return Manager().GetPooled(ObjectOf(templateObject), list, appendList);
    }

    template <class T>
    static void CleanUpPooled(T* templateObject) {
        Manager().CleanUpPooled(ObjectOf(templateObject));
    }
    // Only the name differs from the manager's CleanUpAll, which does the work.
    template <class T>
    static void CleaUpAll(T* templateObject) {
        Manager().CleanUpAll(ObjectOf(templateObject));
    }
    template <class T>
    static void DestroyPool(T* templateObject) {
        Manager().DestroyPool(ObjectOf(templateObject));
    }
};

}  // namespace Tovarin::Scripts::Utilities::ObjectPool
