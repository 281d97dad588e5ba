#pragma once
// Object: the base of everything that lives in a scene (GameObject and every Component).
//
// Every live Object owns one slot of a global, main-thread handle table; destroying the object
// bumps the slot's generation, so every ObjectHandle / Handle<T> taken on it reports
// IsAlive() == false from then on (see Handle.h). Instance ids are unique for the run and are
// never reused.
//
// The static calls mirror the engine vocabulary the game uses:
// - Destroy(obj, delay): marks the object for destruction at the end of the frame in which the
//   delay (scaled seconds, 0 = this frame) has passed; it stays alive until then. Destroying a
//   Transform is refused (destroy its GameObject). Null and already-destroyed objects are
//   ignored.
// - DestroyImmediate(obj): destroys now (callbacks run at once). For teardown and tools; game
//   code uses Destroy.
// - DontDestroyOnLoad(obj): moves the object's root into the application's persistent scene,
//   which single-mode scene loads never unload.
// - Instantiate: see GameObject.h.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace Platform {

class GameObject;
class Transform;
class Component;
struct ObjectHandle;

class Object {
public:
    Object();
    // A copy is a new object (new slot, new instance id) with the same name.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    virtual const std::string& Name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    int GetInstanceID() const { return instanceId_; }
    ObjectHandle GetHandle() const;
    // True between Destroy() and the actual destruction at the end of the frame.
    bool IsDestroying() const { return destroying_; }

    static void Destroy(Object* obj, float delaySeconds = 0.0f);
    static void DestroyImmediate(Object* obj);
    static void DontDestroyOnLoad(Object* obj);

    // Copies of a GameObject tree; see GameObject.h. Null gives null.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                                   bool worldPositionStays = false);
    static GameObject* Instantiate(const GameObject* original, Vector3 position,
                                   Vector3 eulerAngles, Transform* parent = nullptr);
    // Copies the component's whole object; answers the copy's matching component.
    template <class T>
    requires std::derived_from<T, Component>
    static T* Instantiate(const T* original, Transform* parent = nullptr,
                          bool worldPositionStays = false);
    template <class T>
    requires std::derived_from<T, Component>
    static T* Instantiate(const T* original, Vector3 position, Vector3 eulerAngles,
                          Transform* parent = nullptr);

protected:
    std::string name_;

private:
    friend struct ObjectHandle;
    friend class GameObject;
    friend class Component;
    friend class Scene;
    friend class Application;
    friend class Transform;
    friend struct ComponentAccess;
    static Component* InstantiateComponent(const Component* original, GameObject* copy);

    std::uint32_t slot_ = 0;
    int instanceId_ = 0;
    bool destroying_ = false;
    bool dying_ = false;  // destruction with callbacks under way
};

// Handle table access (the implementation of Handle.h).
namespace Detail {
Object* ResolveSlot(std::uint32_t slot, std::uint32_t generation);
std::uint32_t SlotGeneration(std::uint32_t slot);
}  // namespace Detail

}  // namespace Platform
