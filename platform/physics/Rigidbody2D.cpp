/*
 * Keeps one Box2D body in step with its object's transform, in both directions. OnEnable creates
 * the body from the transform and the authoring fields, and DestroyBody removes it and releases
 * its colliders. PullTransform belongs before a physics step: it carries changed settings, outside
 * transform moves and pending move targets into the body. PushTransform belongs after the step and
 * writes the resulting pose back through WritePose. The two share `seenVersion_`, `lastPos_` and
 * `lastAngle_`, which let them tell the body's own writes from moves made by other code.
 */
#include "platform/physics/Rigidbody2D.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2DSystem.h"

namespace Platform {
namespace {

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}
Vector2 V(b2Vec2 v) {
    return {v.x, v.y};
}
b2Vec2 B(Vector2 v) {
    return {v.x, v.y};
}
// Pose comparisons after a write-back tolerate the round trip through Euler angles.
constexpr float kPosTolerance = 1e-5f;
// In degrees, unlike the body's own angle, because it is compared with transform Euler angles.
constexpr float kAngleTolerance = 1e-3f;

}  // namespace

// Copies only the authoring values. The body, the system registration, the attached colliders and
// any pending move keep their defaults, so a copy gets its own body in its own OnEnable.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : Component(o),
      bodyType(o.bodyType),
      gravityScale(o.gravityScale),
      mass(o.mass),
      useAutoMass(o.useAutoMass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      constraints(o.constraints),
      collisionDetectionMode(o.collisionDetectionMode),
      canSleep(o.canSleep),
      turnFollowsJoints(o.turnFollowsJoints),
      sharedMaterial(o.sharedMaterial) {}

// The body goes first, since DestroyBody reaches the world through `system_`. Registration ends
// only here: disabling the component leaves it in the system without a body.
Rigidbody2D::~Rigidbody2D() {
    DestroyBody();
    if (system_) system_->Remove(this);
}

void Rigidbody2D::OnEnable() {
    // Registers once and keeps `system_` across later disable and enable cycles. With no current
    // system no body is made, and the next OnEnable tries again.
    if (!system_) {
        system_ = Physics2DSystem::Current();
        if (!system_) return;
        system_->Add(this);
    }
    transform_ = GetTransform();
    Transform* tr = transform_;
    Vector3 p = tr->Position();
    Vector3 e = tr->EulerAngles();
    b2BodyDef def;
    def.type = ToB2(bodyType);
    def.position.Set(p.x, p.y);
    def.angle = e.z * Mathf::Deg2Rad;
    def.gravityScale = gravityScale;
    def.linearDamping = drag;
    def.angularDamping = angularDrag;
    def.fixedRotation = (constraints & FreezeRotation) != 0;
    def.bullet = collisionDetectionMode == CollisionDetectionMode2D::Continuous;
    def.allowSleep = canSleep;
    body_ = system_->World().CreateBody(def);
    // Records what the new body was built with, so the next ApplySettings finds no difference and
    // leaves it alone.
    applied_ = {bodyType,    gravityScale,          mass, drag, angularDrag, useAutoMass, canSleep,
                constraints, collisionDetectionMode};
    lastPos_ = {p.x, p.y};
    lastAngle_ = e.z;
    // The 2D body has no place for depth or for tilt about x and y, so they are kept here and
    // WritePose puts them back with each pose.
    z_ = p.z;
    eulerXY_ = {e.x, e.y};
    frozenPos_ = def.position;
    frozenAngle_ = def.angle;
    UpdateMass();
    // Colliders below that have no nearer body move onto this one.
    for (Collider2D* c : GetGameObject()->GetComponentsInChildren<Collider2D>()) {
        if (c->system_ && c->GetComponentInParent<Rigidbody2D>() == this) c->MarkDirty();
    }
}

void Rigidbody2D::OnDisable() {
    DestroyBody();
}

// Does nothing without a body, so OnDisable followed by the destructor is fine. The list is
// swapped out first, so `colliders_` is already empty while the colliders are marked dirty, and
// each one loses its body pointer before the body is destroyed. Pending moves are dropped too, so
// a body made later does not chase an old target.
void Rigidbody2D::DestroyBody() {
    if (!body_) return;
    std::vector<Collider2D*> attached;
    attached.swap(colliders_);
    for (Collider2D* c : attached) {
        c->body_ = nullptr;
        c->MarkDirty();
    }
    if (system_) system_->World().DestroyBody(body_);
    body_ = nullptr;
    movePosition_.reset();
    moveRotation_.reset();
    moved_ = false;
}

// Compares the public fields with the values last applied. The early return matters for more than
// speed: the end of this method wakes the body, so without it a resting body would be woken before
// every step.
void Rigidbody2D::ApplySettings() {
    if (!body_) return;
    const Applied& a = applied_;
    if (a.bodyType == bodyType && a.gravityScale == gravityScale && a.mass == mass &&
        a.drag == drag && a.angularDrag == angularDrag && a.useAutoMass == useAutoMass &&
        a.canSleep == canSleep && a.constraints == constraints &&
        a.mode == collisionDetectionMode) {
        return;
    }
    if (a.bodyType != bodyType) system_->World().SetBodyType(body_, ToB2(bodyType));
    body_->SetGravityScale(gravityScale);
    body_->SetLinearDamping(drag);
    body_->SetAngularDamping(angularDrag);
    body_->SetSleepingAllowed(canSleep);
    body_->SetFixedRotation((constraints & FreezeRotation) != 0);
    body_->SetBullet(collisionDetectionMode == CollisionDetectionMode2D::Continuous);
    // A newly frozen axis must hold where the body is now. If the body was created at x = 0 and
    // has travelled to x = 5 when FreezePositionX is set, the old value would make PushTransform
    // pull it back to 0.
    if (a.constraints != constraints) {
        frozenPos_ = body_->GetPosition();
        frozenAngle_ = body_->GetAngle();
    }
    // Constraints count as a mass change because Box2D recomputes mass from the shapes when fixed
    // rotation is switched, which discards the mass set by UpdateMass.
    bool massChanged = a.mass != mass || a.useAutoMass != useAutoMass || a.bodyType != bodyType ||
                       a.constraints != constraints;
    applied_ = {bodyType,    gravityScale,          mass, drag, angularDrag, useAutoMass, canSleep,
                constraints, collisionDetectionMode};
    if (massChanged) UpdateMass();
    body_->SetAwake(true);
}

// Starts from the mass the shapes give, so repeated calls scale from the same base and not from an
// earlier override. With `useAutoMass` that result stands.
void Rigidbody2D::UpdateMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    body_->ResetMassData();
    if (useAutoMass) return;
    b2MassData md;
    body_->GetMassData(&md);
    // Box2D takes a mass of zero or less as 1 kg, so such values are raised to a tiny positive
    // mass instead.
    float m = std::max(mass, 1e-4f);
    // Keep the shape's distribution, scaled to the wanted mass.
    float scale = md.mass > 0 ? m / md.mass : 0;
    b2Vec2 c = md.center;
    float iCentre = md.I - md.mass * b2Dot(c, c);
    md.mass = m;
    md.I = iCentre * scale + m * b2Dot(c, c);
    body_->SetMassData(&md);
}

Vector2 Rigidbody2D::Velocity() const {
    return body_ ? V(body_->GetLinearVelocity()) : Vector2();
}
// Settings go in first because Box2D ignores a velocity given to a static body: a body just
// switched from static to dynamic must change type before this call can take effect.
void Rigidbody2D::SetVelocity(Vector2 v) {
    ApplySettings();
    if (body_) body_->SetLinearVelocity(B(v));
}
float Rigidbody2D::AngularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : 0.0f;
}
void Rigidbody2D::SetAngularVelocity(float dps) {
    ApplySettings();
    if (body_) body_->SetAngularVelocity(dps * Mathf::Deg2Rad);
}
Vector2 Rigidbody2D::Position() const {
    return body_ ? V(body_->GetPosition()) : Vector2();
}
float Rigidbody2D::Rotation() const {
    return body_ ? body_->GetAngle() * Mathf::Rad2Deg : 0.0f;
}

void Rigidbody2D::SetPosition(Vector2 p) {
    if (!body_) return;
    body_->SetTransform(B(p), body_->GetAngle());
    // Must precede PushTransform, which would otherwise return a frozen axis to its old position.
    frozenPos_ = B(p);
    body_->SetAwake(true);
    PushTransform();
}
void Rigidbody2D::SetRotation(float degrees) {
    if (!body_) return;
    body_->SetTransform(body_->GetPosition(), degrees * Mathf::Deg2Rad);
    frozenAngle_ = body_->GetAngle();
    body_->SetAwake(true);
    PushTransform();
}
float Rigidbody2D::Mass() const {
    return body_ ? body_->GetMass() : 0.0f;
}
float Rigidbody2D::Inertia() const {
    return body_ ? body_->GetInertia() : 0.0f;
}
Vector2 Rigidbody2D::WorldCenterOfMass() const {
    return body_ ? V(body_->GetWorldCenter()) : Vector2();
}

// Applying settings first makes an impulse act on the current mass: with `mass` just changed from
// 1 to 2, an impulse of 4 adds a speed of 2, not 4.
void Rigidbody2D::AddForce(Vector2 f, ForceMode2D mode) {
    ApplySettings();
    if (!body_) return;
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyLinearImpulseToCenter(B(f), true);
    } else {
        body_->ApplyForceToCenter(B(f), true);
    }
}
void Rigidbody2D::AddForceAtPosition(Vector2 f, Vector2 p, ForceMode2D mode) {
    ApplySettings();
    if (!body_) return;
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyLinearImpulse(B(f), B(p), true);
    } else {
        body_->ApplyForce(B(f), B(p), true);
    }
}
void Rigidbody2D::AddTorque(float t, ForceMode2D mode) {
    ApplySettings();
    if (!body_) return;
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyAngularImpulse(t, true);
    } else {
        body_->ApplyTorque(t, true);
    }
}
// Only stores the target; PullTransform turns it into a velocity. A second call before the step
// replaces the first.
void Rigidbody2D::MovePosition(Vector2 target) {
    if (body_) movePosition_ = target;
}
void Rigidbody2D::MoveRotation(float degrees) {
    if (body_) moveRotation_ = degrees;
}

bool Rigidbody2D::IsAwake() const {
    return body_ && body_->IsAwake();
}
void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}
// Box2D also clears the velocities and accumulated forces of a body put to sleep, so WakeUp does
// not resume its earlier motion.
void Rigidbody2D::Sleep() {
    if (body_) body_->SetAwake(false);
}

std::vector<Collider2D*> Rigidbody2D::AttachedColliders() {
    if (system_) system_->Flush();
    return colliders_;
}

// Asked both before and after the step: PullTransform switches angular damping off on this
// condition and PushTransform switches it back on.
bool Rigidbody2D::KeepsJointTurn() const {
    return turnFollowsJoints && body_ && body_->GetType() == b2_dynamicBody;
}

// `dt` must be above zero, since move targets are divided by it. Outside transform moves are taken
// in before the targets, so the velocity towards a target is measured from the teleported pose.
void Rigidbody2D::PullTransform(float dt) {
    if (!body_) return;
    ApplySettings();
    Transform* tr = transform_;
    bool moved = false;
    if (tr->Version() != seenVersion_) {
        seenVersion_ = tr->Version();
        // Taking over the new version would hide a parent change from WritePose, which compares
        // versions, so the cached map is dropped here.
        parentMapValid_ = false;
        Vector3 p = tr->Position();
        Vector3 e = tr->EulerAngles();
        z_ = p.z;
        eulerXY_ = {e.x, e.y};
        // A new version alone does not prove a move: a change in depth or scale bumps it as well.
        // Only a real difference teleports and wakes the body. DeltaAngle is needed because the
        // body's angle keeps growing past a full turn: 370 and a transform reading of 10 are the
        // same rotation.
        moved = std::fabs(p.x - lastPos_.x) > kPosTolerance ||
                std::fabs(p.y - lastPos_.y) > kPosTolerance ||
                std::fabs(Mathf::DeltaAngle(lastAngle_, e.z)) > kAngleTolerance;
        if (moved) {
            body_->SetTransform({p.x, p.y}, e.z * Mathf::Deg2Rad);
            body_->SetAwake(true);
            lastPos_ = {p.x, p.y};
            lastAngle_ = e.z;
            frozenPos_ = body_->GetPosition();
            frozenAngle_ = body_->GetAngle();
        }
    }
    moved_ = false;
    if ((movePosition_ || moveRotation_) && body_->GetType() != b2_staticBody) {
        // Saved before being overwritten, so PushTransform can give a dynamic body its own motion
        // back.
        velocityBeforeMove_ = body_->GetLinearVelocity();
        angularBeforeMove_ = body_->GetAngularVelocity();
        float inv = 1.0f / dt;
        if (movePosition_) {
            // Covers the whole distance in one step: a target 0.5 away with dt = 0.02 gives a
            // speed of 25.
            body_->SetLinearVelocity(inv * (B(*movePosition_) - body_->GetPosition()));
        }
        if (moveRotation_) {
            // Takes the shorter way round: from 350 to 10 degrees the turn is +20, not -340.
            float delta = Mathf::DeltaAngle(body_->GetAngle() * Mathf::Rad2Deg, *moveRotation_);
            body_->SetAngularVelocity(delta * Mathf::Deg2Rad * inv);
            // That turn is not snapped afterwards, so drag must not shorten it.
            if (KeepsJointTurn()) body_->SetAngularDamping(0);
        }
        body_->SetAwake(true);
        moved_ = true;
    }
    // Frozen axes enter the step without speed. Contacts and forces can still shift them during
    // the step, which PushTransform undoes.
    if (body_->GetType() == b2_dynamicBody && (constraints & FreezePosition)) {
        b2Vec2 v = body_->GetLinearVelocity();
        if (constraints & FreezePositionX) v.x = 0;
        if (constraints & FreezePositionY) v.y = 0;
        body_->SetLinearVelocity(v);
    }
}

void Rigidbody2D::PushTransform() {
    if (!body_) return;
    // A still kinematic body whose transform moved during the step (an ancestor's body wrote
    // its pose) keeps the new placement and its body goes there: writing its unmoved pose
    // back would pin it in the world instead of following its parent.
    if (!moved_ && body_->GetType() == b2_kinematicBody && transform_->Version() != seenVersion_ &&
        body_->GetLinearVelocity() == b2Vec2(0, 0) && body_->GetAngularVelocity() == 0.0f) {
        Vector3 p = transform_->Position();
        float deg = transform_->EulerAngles().z;
        body_->SetTransform({p.x, p.y}, deg * Mathf::Deg2Rad);
        lastPos_ = {p.x, p.y};
        lastAngle_ = deg;
        seenVersion_ = transform_->Version();
        parentMapValid_ = false;
        return;
    }
    if (moved_) {
        // Exactly on target, then back to the body's own motion. A body that keeps its
        // joints' turn is not snapped: that would undo their corrections, and a figure hung
        // by a hand would tear at its joints.
        bool dynamic = body_->GetType() == b2_dynamicBody;
        bool keepTurn = KeepsJointTurn();
        b2Vec2 pos = movePosition_ ? B(*movePosition_) : body_->GetPosition();
        float angle =
            moveRotation_ && !keepTurn ? *moveRotation_ * Mathf::Deg2Rad : body_->GetAngle();
        body_->SetTransform(pos, angle);
        if (movePosition_) body_->SetLinearVelocity(dynamic ? velocityBeforeMove_ : b2Vec2(0, 0));
        if (moveRotation_) {
            body_->SetAngularVelocity(dynamic ? angularBeforeMove_ : 0.0f);
            if (keepTurn) body_->SetAngularDamping(angularDrag);
        }
        // The freeze reference follows the move, so later steps hold the body at its new place.
        frozenPos_ = pos;
        frozenAngle_ = angle;
        movePosition_.reset();
        moveRotation_.reset();
        moved_ = false;
    } else if (body_->GetType() == b2_dynamicBody && (constraints & FreezePosition)) {
        b2Vec2 p = body_->GetPosition();
        b2Vec2 v = body_->GetLinearVelocity();
        // Undoes drift on the frozen axis only: with a frozen x of 3, a step ending at (3.02, 7)
        // becomes (3, 7). Rotation needs no such repair because Box2D's fixed rotation handles it.
        if (constraints & FreezePositionX) p.x = frozenPos_.x, v.x = 0;
        if (constraints & FreezePositionY) p.y = frozenPos_.y, v.y = 0;
        body_->SetTransform(p, body_->GetAngle());
        body_->SetLinearVelocity(v);
    }
    b2Vec2 p = body_->GetPosition();
    float deg = body_->GetAngle() * Mathf::Rad2Deg;
    WritePose(transform_, {p.x, p.y, z_}, deg);
    // Together with the version stored by WritePose, this keeps the next PullTransform from taking
    // this write for a move by other code.
    lastPos_ = {p.x, p.y};
    lastAngle_ = deg;
}

// Relies on `seenVersion_` from this body's last sync: a different version now means the transform
// was moved since. The body stays untouched and only the transform is rewritten.
bool Rigidbody2D::RestoreCarriedPose() {
    if (!body_ || transform_->Version() == seenVersion_ || body_->GetType() != b2_dynamicBody)
        return false;
    b2Vec2 p = body_->GetPosition();
    float deg = body_->GetAngle() * Mathf::Rad2Deg;
    WritePose(transform_, {p.x, p.y, z_}, deg);
    lastPos_ = {p.x, p.y};
    lastAngle_ = deg;
    return true;
}

void Rigidbody2D::WritePose(Transform* tr, Vector3 position, float degrees) {
    Vector3 euler{eulerXY_.x, eulerXY_.y, degrees};
    Transform* parent = tr->Parent();
    // Without a parent, world and local pose are the same, and with tilt about x or y the z-only
    // shortcut below does not hold, so the transform does the full conversion.
    if (!parent || euler.x != 0.0f || euler.y != 0.0f) {
        tr->SetPositionAndRotation(position, euler);
        seenVersion_ = tr->Version();
        return;
    }
    // Every change above this transform bumps its version, so an unchanged version means
    // the parent map is still the one the transform itself would compute.
    if (!parentMapValid_ || tr->Version() != seenVersion_) {
        parentToLocal_ = parent->WorldToLocalMatrix();
        parentOnlyZ_ = true;
        parentZ_ = 0;
        // Rotations about z alone simply add up, so the local angle is the world angle minus the
        // ancestors' sum: with ancestors at 30 and 15, a world angle of 60 needs a local 15. One
        // tilted ancestor breaks this and sends the rotation through SetEulerAngles.
        for (const Transform* t = parent; t; t = t->Parent()) {
            Vector3 e = t->LocalEulerAngles();
            if (e.x != 0.0f || e.y != 0.0f) parentOnlyZ_ = false;
            parentZ_ += e.z;
        }
        parentMapValid_ = true;
    }
    tr->SetLocalPosition(parentToLocal_.MultiplyPoint(position));
    if (parentOnlyZ_) {
        tr->SetLocalEulerAngles({0, 0, degrees - parentZ_});
    } else {
        tr->SetEulerAngles(euler);
    }
    // Read after the setters, which change the version themselves. The match also keeps the parent
    // map usable for the next write.
    seenVersion_ = tr->Version();
}

}  // namespace Platform
