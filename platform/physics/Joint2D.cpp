/*
 * Makes, updates and removes the Box2D joint behind a joint component. SyncForStep drives it:
 * NeedsBuild compares the fields with the last snapshot and checks that both bodies exist, then
 * Build resolves the anchors, lets the subclass fill a definition and hands it to the world. A
 * joint that needs no rebuild gets just its live settings and break limits. The proxy outlasts the
 * Box2D joint, so disabling and enabling reuse it.
 */
#include "platform/physics/Joint2D.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Physics2DSystem.h"
#include "platform/physics/Rigidbody2D.h"

namespace Platform {

// The broken flag, proxy and snapshots are not copied, so a copy of a broken joint starts whole
// and builds its own joint.
Joint2D::Joint2D(const Joint2D& o)
    : Component(o),
      connectedBody(o.connectedBody),
      enableCollision(o.enableCollision),
      breakForce(o.breakForce),
      breakTorque(o.breakTorque),
      anchor(o.anchor),
      connectedAnchor(o.connectedAnchor),
      autoConfigureConnectedAnchor(o.autoConfigureConnectedAnchor) {}

Joint2D::~Joint2D() {
    if (!system_) return;
    system_->World().DestroyJoint(proxy_);
    proxy_ = nullptr;
    system_->Remove(this);
}

void Joint2D::OnCloned(const CloneMap& map) {
    connectedBody = map.Remap(connectedBody);
}

void Joint2D::OnEnable() {
    if (!system_) {
        system_ = Physics2DSystem::Current();
        if (!system_) return;
        system_->Add(this);
    }
    dirty_ = true;
}

void Joint2D::OnDisable() {
    Remove();
}

void Joint2D::Remove() {
    // Only the Box2D joint goes; the proxy stays, and the next Build takes the ReplaceJoint path.
    if (system_ && proxy_) system_->World().RemoveJointFromWorld(proxy_);
}

Rigidbody2D* Joint2D::AttachedRigidbody() const {
    return GetComponent<Rigidbody2D>();
}

bool Joint2D::IsInWorld() const {
    return proxy_ && proxy_->joint;
}

b2Joint* Joint2D::Joint() const {
    return proxy_ ? proxy_->joint : nullptr;
}

Vector2 Joint2D::ReactionForce() const {
    if (!IsInWorld()) return {};
    // Box2D keeps the impulse of the last step, so the inverse of that step's duration is needed
    // to turn it into a force.
    b2Vec2 f = proxy_->joint->GetReactionForce(system_->lastInvDt_);
    return {f.x, f.y};
}

float Joint2D::ReactionTorque() const {
    return IsInWorld() ? proxy_->joint->GetReactionTorque(system_->lastInvDt_) : 0.0f;
}

// Null means the connected component exists but has no Box2D body, which is distinct from being
// tied to the world's ground body.
b2Body* Joint2D::ConnectedB2() const {
    // A connected body that is gone leaves the joint tied to the world.
    Rigidbody2D* c = connectedBody.Get();
    if (!c) return system_->World().GroundBody();
    return c->Body();
}

bool Joint2D::NeedsBuild() const {
    if (!system_ || broken_ || !IsActiveAndEnabled()) return false;
    // A live, undirtied joint rebuilds only on a changed field. Without one, or after an enable,
    // this object's body and the connected one must both be there, which Build relies on without
    // checking.
    if (IsInWorld() && !dirty_) {
        // Box2D drops the joint when either body goes, so a live joint still has its bodies.
        return connectedBody.Raw() != builtConnected_ || enableCollision != builtCollide_ ||
               anchor != builtAnchor_ || connectedAnchor != builtConnectedAnchor_ ||
               autoConfigureConnectedAnchor != builtAuto_ || SettingsChanged();
    }
    Rigidbody2D* rb = AttachedRigidbody();
    if (!rb || !rb->Body()) return false;
    return ConnectedB2() != nullptr;  // a disabled connected body: wait for it
}

void Joint2D::SyncForStep() {
    if (NeedsBuild()) {
        Build();
    } else if (IsInWorld()) {
        if (LiveChanged()) ApplyLive(proxy_->joint);
        proxy_->breakForce = breakForce;
        proxy_->breakTorque = breakTorque;
    }
}

void Joint2D::Build() {
    dirty_ = false;
    Rigidbody2D* rb = AttachedRigidbody();
    Frame f;
    f.a = ConnectedB2();
    f.b = rb->Body();
    bool toWorld = !connectedBody.Get();
    f.worldAnchorB = f.b->GetWorldPoint({anchor.x, anchor.y});
    // With anchor (1,0) on an unrotated body at (4,2) and the connected body unrotated at (3,0),
    // both anchors meet at world (5,2) and connectedAnchor becomes (2,2). Tied to the world, it
    // becomes (5,2) itself.
    if (autoConfigureConnectedAnchor) {
        f.worldAnchorA = f.worldAnchorB;
        b2Vec2 local = toWorld ? f.worldAnchorB : f.a->GetLocalPoint(f.worldAnchorB);
        connectedAnchor = {local.x, local.y};
    } else {
        b2Vec2 ca{connectedAnchor.x, connectedAnchor.y};
        f.worldAnchorA = toWorld ? ca : f.a->GetWorldPoint(ca);
    }
    DefPtr def = MakeDef(f);
    def->collideConnected = enableCollision;
    PhysicsWorld& world = system_->World();
    if (proxy_) {
        world.ReplaceJoint(proxy_, *def);
    } else {
        proxy_ = world.CreateJoint(this, *def);
    }
    proxy_->breakForce = breakForce;
    proxy_->breakTorque = breakTorque;
    builtA_ = f.a;
    builtB_ = f.b;
    // Snapshots follow MakeDef and the anchor resolution because both may write fields; taken
    // earlier, those writes would look like edits and rebuild the joint at the next step.
    builtConnected_ = connectedBody.Raw();
    builtCollide_ = enableCollision;
    builtAnchor_ = anchor;
    builtConnectedAnchor_ = connectedAnchor;
    builtAuto_ = autoConfigureConnectedAnchor;
    SnapshotSettings();
    // Limits and motor are not part of the hinge's definition, so a new joint has them only after
    // this call.
    ApplyLive(proxy_->joint);
}

}  // namespace Platform
