/*
 * Answers global physics calls by forwarding them to the current system's world and translating
 * its proxies back into components. Queries go through Ready, which flushes pending colliders
 * first and yields null without a system, giving an empty answer. Settings and layer lookups go
 * through Required, which throws instead. The single-result calls run the matching All query and
 * take its first entry, so both forms agree on order.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>

#include "platform/core/Errors.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2DSystem.h"

namespace Platform {
namespace {

Physics2DSystem& Required() {
    Physics2DSystem* s = Physics2DSystem::Current();
    if (!s) throw InvalidOperationError("Physics2D needs a running Application.");
    return *s;
}

// Ready for a query: pending shapes built, depth of each collider taken from its transform.
Physics2DSystem* Ready() {
    Physics2DSystem* s = Physics2DSystem::Current();
    // Without the flush, a collider enabled or edited since the last step would be missed or
    // tested with its old shape.
    if (s) s->Flush();
    return s;
}

// Takes the list by value because it is reordered. Depth is read into each proxy once, so the
// comparison need not fetch transforms repeatedly. Proxies (z 0, id 7), (z 0, id 3) and (z -1, id
// 9) come out as ids 9, 3, 7.
std::vector<Collider2D*> ToColliders(Physics2DSystem& s, std::vector<ColliderProxy*> proxies) {
    for (ColliderProxy* p : proxies) {
        p->z = s.ColliderOf(p)->GetTransform()->Position().z;
    }
    std::stable_sort(proxies.begin(), proxies.end(),
                     [](const ColliderProxy* a, const ColliderProxy* b) {
                         return a->z != b->z ? a->z < b->z : a->id < b->id;
                     });
    std::vector<Collider2D*> out;
    out.reserve(proxies.size());
    for (ColliderProxy* p : proxies) out.push_back(s.ColliderOf(p));
    return out;
}

RaycastHit2D ToHit(Physics2DSystem& s, const RaycastHitInfo& h) {
    RaycastHit2D r;
    r.collider = s.ColliderOf(h.collider);
    // This lookup refreshes the collider first, so the body is the one its current shapes hang on.
    r.rigidbody = r.collider->AttachedRigidbody();
    r.transform = r.collider->GetTransform();
    r.point = h.point;
    r.normal = h.normal;
    r.distance = h.distance;
    r.fraction = h.fraction;
    return r;
}

}  // namespace

Vector2 Physics2D::Gravity() {
    Physics2DSystem* s = Physics2DSystem::Current();
    // Reading gravity works without a system and then answers the default of 9.81 downwards,
    // whereas setting it throws.
    return s ? s->World().Gravity() : Vector2(0.0f, -9.81f);
}

void Physics2D::SetGravity(Vector2 g) {
    Required().World().SetGravity(g);
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    Required().World().IgnoreLayerCollision(a, b, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    return Required().World().GetIgnoreLayerCollision(a, b);
}

LayerMask Physics2D::GetLayerCollisionMask(int layer) {
    return {Required().World().GetLayerCollisionMask(layer)};
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, LayerMask mask) {
    Physics2DSystem* s = Ready();
    if (!s) return {};
    return ToColliders(*s, s->World().OverlapPointAll(point, mask.value));
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, LayerMask mask) {
    auto all = OverlapPointAll(point, mask);
    // The list is sorted by depth, so the front is the match with the lowest world z; null means
    // no match.
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 centre, float radius, LayerMask mask) {
    Physics2DSystem* s = Ready();
    if (!s) return {};
    return ToColliders(*s, s->World().OverlapCircleAll(centre, radius, mask.value));
}

Collider2D* Physics2D::OverlapCircle(Vector2 centre, float radius, LayerMask mask) {
    auto all = OverlapCircleAll(centre, radius, mask);
    return all.empty() ? nullptr : all.front();
}

int Physics2D::OverlapCircleNonAlloc(Vector2 centre, float radius, Collider2D** results,
                                     int capacity, LayerMask mask) {
    if (!results || capacity <= 0) return 0;
    auto all = OverlapCircleAll(centre, radius, mask);
    // The complete sorted result is cut to the capacity: 5 matches with room for 3 store the three
    // lowest in z and return 3. Slots past the returned count are left untouched.
    int n = std::min(capacity, static_cast<int>(all.size()));
    std::copy_n(all.begin(), n, results);
    return n;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                LayerMask mask) {
    Physics2DSystem* s = Ready();
    if (!s) return {};
    std::vector<RaycastHit2D> out;
    // Hits keep the order the world returns them in; unlike the overlap queries they are not
    // sorted by depth here.
    for (const RaycastHitInfo& h : s->World().RaycastAll(origin, direction, distance, mask.value)) {
        out.push_back(ToHit(*s, h));
    }
    return out;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
    auto all = RaycastAll(origin, direction, distance, mask);
    // A miss gives a default RaycastHit2D, so callers need to test the hit before using its
    // collider.
    return all.empty() ? RaycastHit2D{} : all.front();
}

}  // namespace Platform
