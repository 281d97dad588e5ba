#pragma once
// Rigidbody2D: puts its object under the 2D physics simulation as one Box2D body.
//
// Lifetime: the body exists while the component is enabled on an active object (made in
// OnEnable at the object's world placement, removed in OnDisable). Colliders on the object
// and on descendants without a nearer Rigidbody2D attach to it.
//
// The public fields are the authoring values. They may be written at any time: a change
// applies before the next step and before any call on this component. Angles are degrees,
// angular velocities degrees per second.
//
// Sync: before each step a transform moved by code (tweens, drags, level scripts) teleports
// the body there; after the step the pose of an awake body is written back to the
// transform (world position x, y keeping z; world rotation about z), except for a still
// kinematic body whose transform moved meanwhile (its parent's body wrote its pose): that one
// follows its parent. Transforms whose Version() did not change since the last sync are not
// read again.
//
// MovePosition / MoveRotation reach the target in the next step (the body is given the
// velocity for it, then the velocity it had goes back for a dynamic body, zero for a
// kinematic one). A dynamic body with `turnFollowsJoints` set instead keeps the angle the step
// left it at (drag does not act on the turn), so its joints and contacts still turn it: a
// rag-doll whose bones are balanced this way can then hang by a hand. Forces added with
// ForceMode2D::Force act during the next step; impulses change the velocity at once. Calls on
// a component without a body (disabled, inactive) are ignored, and getters answer zero.
#include <box2d/b2_math.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/Physics2DTypes.h"

// Box2D by name only; the physics sources include all of it.
class b2Body;

namespace Platform {

class Physics2DSystem;

class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1.0f;
    // Total mass in kg; with useAutoMass the colliders' density decides instead.
    float mass = 1.0f;
    bool useAutoMass = false;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    int constraints = RigidbodyConstraints2D::None;
    CollisionDetectionMode2D collisionDetectionMode = CollisionDetectionMode2D::Discrete;
    // Whether the body may sleep when it comes to rest.
    bool canSleep = true;
    // A dynamic body's MoveRotation leaves it where its joints turned it (see above).
    bool turnFollowsJoints = false;
    std::shared_ptr<PhysicsMaterial2D> sharedMaterial;

    Vector2 Velocity() const;
    void SetVelocity(Vector2 v);
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // Body pose (world), as of the last step or teleport.
    Vector2 Position() const;
    float Rotation() const;
    // Teleports the body (and its transform) now.
    void SetPosition(Vector2 p);
    void SetRotation(float degrees);
    float Mass() const;
    float Inertia() const;
    Vector2 WorldCenterOfMass() const;

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint,
                            ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    void MovePosition(Vector2 target);
    void MoveRotation(float degrees);

    bool IsAwake() const;
    void WakeUp();
    void Sleep();
    bool IsKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }

    // Colliders attached now (after the pending attachments were made).
    std::vector<Collider2D*> AttachedColliders();
    // The Box2D body, or null while there is none.
    b2Body* Body() const { return body_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2DSystem;
    friend class Collider2D;
    friend class Joint2D;

    void ApplySettings();  // cheap when nothing changed
    void UpdateMass();
    bool KeepsJointTurn() const;
    void PullTransform(float dt);
    void PushTransform();
    // A dynamic body's transform moved by an ancestor's write-back in this step goes back to
    // the body's pose; true when it had moved.
    bool RestoreCarriedPose();
    // Writes the world pose into the transform, through the cached parent map when valid.
    void WritePose(Transform* tr, Vector3 position, float degrees);
    void DestroyBody();

    // Read or written on every step, kept together; the rest follows.
    b2Body* body_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, fixed for the component's life
    // Transform version at the last sync; anything else means it changed since.
    std::uint64_t seenVersion_ = ~std::uint64_t(0);
    struct Applied {
        RigidbodyType2D bodyType;
        float gravityScale, mass, drag, angularDrag;
        bool useAutoMass, canSleep;
        int constraints;
        CollisionDetectionMode2D mode;
    };
    Applied applied_{};
    // Pose last written to or read from the transform.
    Vector2 lastPos_;
    float lastAngle_ = 0;
    float z_ = 0;
    Vector2 eulerXY_;
    std::optional<Vector2> movePosition_;
    std::optional<float> moveRotation_;
    bool moved_ = false;
    // The parent's world-to-local map (and its z-only rotation) as of seenVersion_.
    bool parentMapValid_ = false;
    bool parentOnlyZ_ = false;
    float parentZ_ = 0;
    Matrix4x4 parentToLocal_;

    Physics2DSystem* system_ = nullptr;
    int systemIndex_ = -1;
    std::vector<Collider2D*> colliders_;
    b2Vec2 velocityBeforeMove_{0, 0};
    float angularBeforeMove_ = 0;
    b2Vec2 frozenPos_{0, 0};
    float frozenAngle_ = 0;
};

}  // namespace Platform
