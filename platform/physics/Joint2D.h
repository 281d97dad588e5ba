#pragma once
// Joint2D: the base of the 2D joints (hinge, distance, fixed). A joint sits on an object with a
// Rigidbody2D and ties that body to `connectedBody`, or to a fixed point of the world when
// there is none (then `connectedAnchor` is a world point).
//
// Lifetime: the Box2D joint exists while the component is enabled on an active object and
// both bodies exist; it is (re)made before the next step after it was enabled, after a field
// changed, or after one of the bodies was made again. Disabling the component removes it.
//
// Breaking: with a finite breakForce (N) or breakTorque (N m), the joint's reaction after each
// step is compared with it; above it the joint breaks: it leaves the world at once,
// OnJointBreak2D reaches the listeners of its object in the FixedCallbacks stage, and the
// component is destroyed at the end of the frame. Anchors are in the local space of their
// bodies; angles are degrees.
#include <box2d/b2_joint.h>

#include <cmath>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/physics/Physics2DTypes.h"

namespace Platform {

class Physics2DSystem;
struct JointProxy;

class Joint2D : public Component {
public:
    Joint2D() = default;
    Joint2D(const Joint2D& other);
    ~Joint2D() override;

    Handle<Rigidbody2D> connectedBody;
    bool enableCollision = false;
    float breakForce = INFINITY;
    float breakTorque = INFINITY;

    Vector2 anchor;
    Vector2 connectedAnchor;
    // Sets connectedAnchor so both anchors meet where `anchor` is when the joint is made.
    bool autoConfigureConnectedAnchor = true;

    Rigidbody2D* AttachedRigidbody() const;
    bool IsBroken() const { return broken_; }
    // Whether the Box2D joint exists now.
    bool IsInWorld() const;
    // Reaction at the last step (N and N m); zero without a joint.
    Vector2 ReactionForce() const;
    float ReactionTorque() const;
    b2Joint* Joint() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

    // Fills the definition for the two bodies (a = connected or the world, b = this body);
    // anchors are already resolved into world points.
    struct Frame {
        b2Body* a;
        b2Body* b;
        b2Vec2 worldAnchorA;
        b2Vec2 worldAnchorB;
    };
    // Box2D's definitions have no virtual destructor: each is deleted as its own type.
    using DefPtr = std::unique_ptr<b2JointDef, void (*)(b2JointDef*)>;
    template <class D>
    static std::pair<D*, DefPtr> NewDef() {
        D* d = new D();
        return {d, DefPtr(d, [](b2JointDef* p) { delete static_cast<D*>(p); })};
    }
    virtual DefPtr MakeDef(const Frame& frame) = 0;
    virtual bool SettingsChanged() const = 0;
    virtual void SnapshotSettings() = 0;
    // Applies settings a joint can take without being made again; false to rebuild instead.
    virtual bool ApplyLive(b2Joint* /*joint*/) { return false; }
    // Whether a setting ApplyLive takes differs from what it last applied (checked each step).
    virtual bool LiveChanged() const { return false; }

private:
    friend class Physics2DSystem;

    void Build();
    void Remove();
    // The per-step pass: (re)build when needed, else live settings and break limits.
    void SyncForStep();
    bool NeedsBuild() const;
    b2Body* ConnectedB2() const;

    Physics2DSystem* system_ = nullptr;
    int systemIndex_ = -1;
    JointProxy* proxy_ = nullptr;
    bool broken_ = false;
    bool dirty_ = true;
    b2Body* builtA_ = nullptr;
    b2Body* builtB_ = nullptr;
    ObjectHandle builtConnected_;
    bool builtCollide_ = false;
    Vector2 builtAnchor_, builtConnectedAnchor_;
    bool builtAuto_ = true;
};

}  // namespace Platform
