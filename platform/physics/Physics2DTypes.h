#pragma once
// Plain types of the 2D physics components: body types, force modes, constraints, the
// material, contact data and the listener interface that receives contact callbacks.
//
// Contact callbacks (IContactListener2D) reach every component that implements the interface
// on the collider's object and, when the collider sits on a child of its rigid body, on the
// body's object too. They come in the FixedCallbacks stage after each physics step, never
// while Box2D steps, so a handler may destroy objects, change body types or add colliders.
// References inside an event are valid during the call only; hold Handle<T> beyond it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace Platform {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;
class Joint2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };
// Continuous turns on Box2D's bullet mode (fast bodies do not tunnel through others).
enum class CollisionDetectionMode2D { Discrete, Continuous };

// Bit flags; FreezeRotation keeps the angle, FreezePositionX/Y keep a coordinate.
enum RigidbodyConstraints2D : int {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};

// Friction and bounciness shared by every collider that uses it (the collider's own
// material, else its body's). Changing the values of a material in use applies before the
// next step.
struct PhysicsMaterial2D {
    std::string name;
    float friction = 0.4f;
    float bounciness = 0.0f;
};

struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;  // points from the other collider towards this one
};

// One collision as seen by one side: `collider` is the other collider, `otherCollider` this
// side's own. On an exit whose other collider was destroyed meanwhile, `collider`,
// `rigidbody`, `gameObject` and `transform` are null.
struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;       // the other collider's body (null for none)
    Rigidbody2D* otherRigidbody = nullptr;  // this side's body
    GameObject* gameObject = nullptr;       // the other collider's object
    Transform* transform = nullptr;
    std::vector<ContactPoint2D> contacts;  // empty on exit
    Vector2 relativeVelocity;              // other body's velocity minus this side's
    const std::string& Name() const;       // the other object's name ("" when gone)
    const std::string& Tag() const;        // the other object's tag ("" when gone)
};

class IContactListener2D {
public:
    virtual ~IContactListener2D() = default;
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
    // other is null on an exit whose other collider was destroyed meanwhile.
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
    // The joint on this object broke (it is destroyed at the end of the frame).
    virtual void OnJointBreak2D(Joint2D* /*joint*/) {}
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Transform* transform = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace Platform
