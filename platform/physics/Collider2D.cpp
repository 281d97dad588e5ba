/*
 * Turns a collider component and its transform into Box2D fixtures, placed on an attached rigid
 * body or on a static body of its own, and keeps them in step with later changes. Field edits are
 * found by comparing them with the built* snapshots; SyncForStep and Refresh do so and call Build,
 * which detaches, asks the subclass for shapes and takes a new snapshot. Friction and layer
 * changes are patched onto the existing fixtures instead. The proxy made on enabling lives until
 * the destructor, while fixtures and the own body come and go.
 */
#include "platform/physics/Collider2D.h"

#include <box2d/box2d.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Physics2DSystem.h"
#include "platform/physics/Rigidbody2D.h"

namespace Platform {
namespace {

const PhysicsMaterial2D kDefaultMaterial{"Default", 0.4f, 0.0f};
constexpr float kPosTolerance = 1e-5f;
constexpr float kAngleTolerance = 1e-3f;

// Changes whenever a component is added (new last id) or removed (new count).
std::uint64_t ComponentsKey(const GameObject* go) {
    // The count fills the high 32 bits and the last id the low ones: 3 components ending in id 57
    // give (3 << 32) ^ 57. The cast to 32 bits keeps a negative id from spilling into the count.
    if (!go) return 0;
    const auto& c = go->Components();
    if (c.empty()) return 0;
    return (std::uint64_t(c.size()) << 32) ^ std::uint32_t(c.back()->GetInstanceID());
}

bool AnyListener(const GameObject* go) {
    if (!go) return false;
    for (const auto& c : go->Components()) {
        if (dynamic_cast<IContactListener2D*>(c.get())) return true;
    }
    return false;
}

}  // namespace

// Copies the settings only. System, proxy and body pointers keep their null defaults, so the copy
// registers itself when enabled instead of sharing the source's fixtures.
Collider2D::Collider2D(const Collider2D& o)
    : Component(o),
      isTrigger(o.isTrigger),
      offset(o.offset),
      density(o.density),
      sharedMaterial(o.sharedMaterial) {}

// Detach runs first because it still needs the proxy to clear the fixtures and the body to update
// its mass. Without a system nothing was ever created.
Collider2D::~Collider2D() {
    if (!system_) return;
    Detach();
    system_->World().DestroyCollider(proxy_);
    proxy_ = nullptr;
    system_->Remove(this);
}

void Collider2D::OnEnable() {
    // Enabling again reuses the registration and proxy of the first time. With no current system
    // the collider stays unregistered, and the next enable tries again.
    if (!system_) {
        system_ = Physics2DSystem::Current();
        if (!system_) return;
        system_->Add(this);
        proxy_ = system_->World().CreateCollider(this, GetGameObject()->Layer(), isTrigger);
    }
    MarkDirty();
}

void Collider2D::OnDisable() {
    if (!system_) return;
    Detach();
    // Sets the flag without queueing, since a disabled collider must not be built; OnEnable queues
    // it through MarkDirty.
    dirty_ = true;
}

bool Collider2D::IsInWorld() const {
    return proxy_ && !proxy_->fixtures.empty();
}

Rigidbody2D* Collider2D::AttachedRigidbody() {
    Refresh();
    return body_;
}

bool Collider2D::OverlapPoint(Vector2 p) {
    Refresh();
    if (!proxy_) return false;
    for (b2Fixture* f : proxy_->fixtures) {
        if (f->TestPoint({p.x, p.y})) return true;
    }
    return false;
}

void Collider2D::Refresh() {
    if (system_ && NeedsRebuild()) Build();
}

void Collider2D::MarkDirty() {
    dirty_ = true;
    if (system_ && !pending_) system_->MarkPending(this);
}

bool Collider2D::NeedsRebuild() const {
    if (!IsActiveAndEnabled()) return false;
    // Density matters only while the attached body derives its mass from its colliders, so other
    // density edits cause no rebuild. World scale is left to ScaleChanged.
    return dirty_ || builtTrigger_ != isTrigger || builtOffset_ != offset || ShapeChanged() ||
           (body_ && body_->useAutoMass && builtDensity_ != density);
}

const PhysicsMaterial2D& Collider2D::EffectiveMaterial() const {
    if (sharedMaterial) return *sharedMaterial;
    if (body_ && body_->sharedMaterial) return *body_->sharedMaterial;
    return kDefaultMaterial;
}

// Fixtures are cleared before the own body is destroyed, because Box2D frees a body's fixtures
// with it and the proxy would keep dangling pointers. The attached body recomputes its mass once
// this collider is off its list.
void Collider2D::Detach() {
    if (!system_) return;
    PhysicsWorld& world = system_->World();
    if (proxy_) world.ClearFixtures(proxy_);
    if (body_) {
        std::erase(body_->colliders_, this);
        body_->UpdateMass();
        body_ = nullptr;
    }
    if (ownBody_) {
        world.DestroyBody(ownBody_);
        ownBody_ = nullptr;
    }
}

void Collider2D::Build() {
    dirty_ = false;
    Rigidbody2D* rb = GetComponentInParent<Rigidbody2D>();
    // A Rigidbody2D that has no Box2D body at the moment counts as absent, so the collider gets a
    // static body of its own.
    if (rb && !rb->Body()) rb = nullptr;
    Detach();
    PhysicsWorld& world = system_->World();
    Transform* tr = GetTransform();
    Vector3 p = tr->Position();
    float angle = tr->EulerAngles().z;
    Vector3 s = tr->LossyScale();
    ShapeSink sink;
    sink.scale = {s.x, s.y};
    builtScale_ = sink.scale;
    scaleSeenVersion_ = tr->Version();
    b2Body* target;
    if (rb) {
        target = rb->Body();
        // Collider placement relative to the body.
        b2Transform bodyXf = target->GetTransform();
        b2Transform colXf({p.x, p.y}, b2Rot(angle * Mathf::Deg2Rad));
        // b2MulT applies the inverse of the body's transform to the collider's. With the body at
        // (2,0) and the collider at (2,3), both turned 90 degrees, the result is the offset (3,0)
        // with no rotation.
        sink.xf = b2MulT(bodyXf, colXf);
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(p.x, p.y);
        def.angle = angle * Mathf::Deg2Rad;
        ownBody_ = world.CreateBody(def);
        ownPos_ = {p.x, p.y};
        ownAngle_ = angle;
        ownSeenVersion_ = tr->Version();
        target = ownBody_;
        // The own body stands exactly at the collider's pose, so the shapes need no further
        // mapping and PullOwnBody can move them by moving the body alone.
        sink.xf.SetIdentity();
    }
    BuildShapes(sink);
    SnapshotShape();
    builtTrigger_ = isTrigger;
    builtOffset_ = offset;
    builtDensity_ = density;
    const PhysicsMaterial2D& m = EffectiveMaterial();
    builtMaterial_ = &m;
    builtFriction_ = m.friction;
    builtBounciness_ = m.bounciness;
    proxy_->trigger = isTrigger;
    world.SetColliderLayer(proxy_, GetGameObject()->Layer());
    std::vector<const b2Shape*> shapes;
    for (auto& sh : sink.shapes) shapes.push_back(sh.get());
    world.SetFixtures(proxy_, target, shapes, m.friction, m.bounciness, density);
    // Attached last, so the mass is recomputed with the new fixtures on the body and this collider
    // in its list.
    if (rb) {
        body_ = rb;
        rb->colliders_.push_back(this);
        rb->UpdateMass();
    }
}

void Collider2D::SyncForStep(bool pullOwnBody) {
    if (pullOwnBody) PullOwnBody();
    // NeedsRebuild is asked first; when it is true ScaleChanged is skipped, as Build records the
    // scale and its version itself.
    if (NeedsRebuild() || (proxy_ && IsActiveAndEnabled() && ScaleChanged())) {
        Build();
    } else {
        SyncMaterialAndLayer();
    }
    // Runs after a possible Build, which may have moved the collider to another body whose object
    // also counts for listeners.
    if (proxy_) proxy_->listens = Listens();
}

// A true result must be followed by Build: the transform version is already marked as seen, so
// asking again would answer false. Plain movement updates the version but leaves the shapes alone.
bool Collider2D::ScaleChanged() {
    Transform* tr = GetTransform();
    if (tr->Version() == scaleSeenVersion_) return false;
    scaleSeenVersion_ = tr->Version();
    Vector3 s = tr->LossyScale();
    return s.x != builtScale_.x || s.y != builtScale_.y;
}

void Collider2D::SyncMaterialAndLayer() {
    if (!proxy_) return;
    int layer = GetGameObject()->Layer();
    if (layer != proxy_->layer) system_->World().SetColliderLayer(proxy_, layer);
    const PhysicsMaterial2D& m = EffectiveMaterial();
    // Comparing the address catches a swapped material; comparing the values catches an edit made
    // inside a material that is still shared.
    if (&m != builtMaterial_ || m.friction != builtFriction_ || m.bounciness != builtBounciness_) {
        builtMaterial_ = &m;
        builtFriction_ = m.friction;
        builtBounciness_ = m.bounciness;
        system_->World().SetFriction(proxy_, m.friction, m.bounciness);
    }
}

void Collider2D::PullOwnBody() {
    if (!ownBody_) return;
    Transform* tr = GetTransform();
    if (tr->Version() == ownSeenVersion_) return;
    ownSeenVersion_ = tr->Version();
    Vector3 p = tr->Position();
    float angle = tr->EulerAngles().z;
    // The stored pose changes only when the body moves, so small drifts add up: three steps of
    // 4e-6 along x exceed the tolerance on the third. DeltaAngle handles the wrap, so 359.5 to 0.5
    // counts as 1 degree.
    if (std::fabs(p.x - ownPos_.x) > kPosTolerance || std::fabs(p.y - ownPos_.y) > kPosTolerance ||
        std::fabs(Mathf::DeltaAngle(ownAngle_, angle)) > kAngleTolerance) {
        ownBody_->SetTransform({p.x, p.y}, angle * Mathf::Deg2Rad);
        ownPos_ = {p.x, p.y};
        ownAngle_ = angle;
    }
}

}  // namespace Platform

namespace Platform {

bool Collider2D::Listens() {
    GameObject* go = GetGameObject();
    GameObject* bodyGo = body_ ? body_->GetGameObject() : nullptr;
    // A body on the collider's own object is dropped here to avoid scanning the same components
    // twice. The cached keys start as all ones, which makes the first call scan.
    if (bodyGo == go) bodyGo = nullptr;
    std::uint64_t k0 = ComponentsKey(go), k1 = bodyGo ? ComponentsKey(bodyGo) ^ 1 : 0;
    if (k0 != listenKey_[0] || k1 != listenKey_[1]) {
        listenKey_[0] = k0;
        listenKey_[1] = k1;
        listens_ = AnyListener(go) || AnyListener(bodyGo);
    }
    return listens_;
}

}  // namespace Platform
