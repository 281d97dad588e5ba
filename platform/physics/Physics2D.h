#pragma once
// Physics2D: the global 2D physics calls of the current application (see Physics2DSystem.h):
// layer-collision matrix, gravity and queries that answer components.
//
// Queries see triggers and build pending colliders first. Where several colliders match, they
// come in ascending world z of the collider's transform, then in the order the colliders first
// entered the world; raycast hits by distance, then that order. Masks are layer bit sets
// (LayerMask), all layers by default. Without an application every query answers nothing and
// the setters throw InvalidOperationError.
#include <cmath>
#include <vector>

#include "platform/engine/Layers.h"
#include "platform/engine/Math.h"
#include "platform/physics/Physics2DTypes.h"

namespace Platform {

struct Physics2D {
    static Vector2 Gravity();
    static void SetGravity(Vector2 g);

    // A change refilters the existing fixtures of both layers; contacts end or begin on the
    // next step. Layers outside 0..31 throw OutOfRangeError.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static LayerMask GetLayerCollisionMask(int layer);

    static Collider2D* OverlapPoint(Vector2 point, LayerMask mask = LayerMask::Everything());
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point,
                                                    LayerMask mask = LayerMask::Everything());
    static Collider2D* OverlapCircle(Vector2 centre, float radius,
                                     LayerMask mask = LayerMask::Everything());
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 centre, float radius,
                                                     LayerMask mask = LayerMask::Everything());
    // Fills at most `capacity` slots of results; returns how many were filled.
    static int OverlapCircleNonAlloc(Vector2 centre, float radius, Collider2D** results,
                                     int capacity, LayerMask mask = LayerMask::Everything());
    // A ray of `distance` (infinite by default) from origin; a collider holding the origin is
    // hit at distance 0. A zero direction asks what lies at the origin.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = INFINITY,
                                LayerMask mask = LayerMask::Everything());
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                                float distance = INFINITY,
                                                LayerMask mask = LayerMask::Everything());
};

}  // namespace Platform
