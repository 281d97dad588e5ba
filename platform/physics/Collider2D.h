#pragma once
// Collider2D: the base of the 2D colliders (box, circle, polygon, edge).
//
// Attachment: the collider's shapes go on the body of the nearest Rigidbody2D on its object or
// an ancestor; with none, the collider gets a static body of its own that follows its
// transform. Shapes take the collider's placement relative to that body and its world scale
// at the time they are built; a change of that world scale (a scale tween on the collider or
// an ancestor) rebuilds them before the next step.
//
// Lifetime: while the component is enabled on an active object the collider is in the world;
// disabling it (or its object) ends its contacts (exit callbacks follow with the next
// delivery) and enabling it again starts fresh ones. The shapes are (re)built lazily: before
// the next step or query after the collider was enabled, moved to another body, or had a field
// changed. Fields may be written directly at any time.
//
// Layer: the object's layer (read before each step and each query). Triggers take part in
// contacts as triggers and are seen by every query.
#include <box2d/b2_math.h>
#include <box2d/b2_shape.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/physics/Physics2DTypes.h"

class b2Body;

namespace Platform {

class Physics2DSystem;
struct ColliderProxy;

class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(const Collider2D& other);
    ~Collider2D() override;

    bool isTrigger = false;
    Vector2 offset;
    // Used when the body has useAutoMass.
    float density = 1.0f;
    // Overrides the body's material when set.
    std::shared_ptr<PhysicsMaterial2D> sharedMaterial;

    // The body the collider is attached to (null for a collider with its own static body).
    Rigidbody2D* AttachedRigidbody();
    // Whether the world point lies inside the collider.
    bool OverlapPoint(Vector2 worldPoint);
    // Builds pending shapes now (normally done before the next step or query).
    void Refresh();
    // Whether the collider has shapes in the world now.
    bool IsInWorld() const;
    ColliderProxy* Proxy() const { return proxy_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

    // Adds the collider's shapes, given the map from collider space (offset not applied yet)
    // into body space.
    struct ShapeSink {
        b2Transform xf;  // collider space -> body space (rotation and translation)
        Vector2 scale;   // world scale of the collider's transform
        std::vector<std::unique_ptr<b2Shape>> shapes;
        b2Vec2 Map(Vector2 p) const { return b2Mul(xf, b2Vec2(p.x * scale.x, p.y * scale.y)); }
        float MaxScale() const { return std::max(std::fabs(scale.x), std::fabs(scale.y)); }
    };
    virtual void BuildShapes(ShapeSink& sink) const = 0;
    // Whether a shape field differs from what was last built; Snapshot records it.
    virtual bool ShapeChanged() const = 0;
    virtual void SnapshotShape() = 0;

private:
    friend class Physics2DSystem;
    friend class Rigidbody2D;

    void Build();
    void Detach();  // removes the shapes and the own body
    void MarkDirty();
    bool NeedsRebuild() const;
    bool ScaleChanged();  // reads the world scale only when the transform changed
    void SyncMaterialAndLayer();
    void PullOwnBody();  // static own body follows the transform
    // The per-step pass: own body, pending rebuild or material and layer, listener flag.
    void SyncForStep(bool pullOwnBody);
    // Whether a contact listener sits on the object or its body's object; cached until a
    // component is added to or removed from either.
    bool Listens();
    const PhysicsMaterial2D& EffectiveMaterial() const;

    Physics2DSystem* system_ = nullptr;
    int systemIndex_ = -1;
    ColliderProxy* proxy_ = nullptr;
    Rigidbody2D* body_ = nullptr;  // attached rigid body
    b2Body* ownBody_ = nullptr;    // static body when there is no rigid body
    bool dirty_ = true;
    bool pending_ = false;
    // What the current fixtures were built from.
    bool builtTrigger_ = false;
    Vector2 builtOffset_;
    const PhysicsMaterial2D* builtMaterial_ = nullptr;
    float builtFriction_ = 0, builtBounciness_ = 0, builtDensity_ = 1;
    std::uint64_t listenKey_[2] = {~0ull, ~0ull};
    bool listens_ = true;
    Vector2 ownPos_;
    float ownAngle_ = 0;
    std::uint64_t ownSeenVersion_ = ~std::uint64_t(0);  // transform version the own body follows
    Vector2 builtScale_{1, 1};
    std::uint64_t scaleSeenVersion_ = ~std::uint64_t(0);  // transform version of that scale
};

}  // namespace Platform
