/*
 * Turns the collider's outline into Box2D polygon shapes and appends them to the sink. The points
 * are offset, mapped by the sink, thinned of near duplicates and wound counter-clockwise. An
 * outline that passes the convex test and fits Box2D's vertex limit becomes one polygon; others
 * are cut into triangles. Both routes go through AddPolygon, which drops tiny pieces, so the sink
 * may receive nothing.
 */
#include "platform/physics/PolygonCollider2D.h"

#include <box2d/box2d.h>

#include "platform/core/Console.h"
#include "platform/engine/GameObject.h"

namespace Platform {
namespace {

float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
    return b2Cross(a - o, b - o);
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so a vertex touching a
// candidate ear blocks it.
bool InTriangle(b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

void AddPolygon(std::vector<std::unique_ptr<b2Shape>>& out, const b2Vec2* v, int n) {
    // Box2D rejects slivers; skip pieces it would assert on.
    float area = 0;
    for (int i = 0; i < n; ++i) area += b2Cross(v[i], v[(i + 1) % n]);
    if (area * 0.5f <= b2_linearSlop * b2_linearSlop) return;
    auto shape = std::make_unique<b2PolygonShape>();
    shape->Set(v, n);
    out.push_back(std::move(shape));
}

}  // namespace

void PolygonCollider2D::BuildShapes(ShapeSink& sink) const {
    std::vector<b2Vec2> v;
    for (Vector2 p : points) {
        b2Vec2 q = sink.Map(p + offset);
        if (v.empty() || b2DistanceSquared(v.back(), q) > b2_linearSlop * b2_linearSlop) {
            v.push_back(q);
        }
    }
    // The outline closes implicitly, so a last point repeating the first would leave a near-zero
    // closing edge.
    while (v.size() > 1 &&
           b2DistanceSquared(v.front(), v.back()) <= b2_linearSlop * b2_linearSlop) {
        v.pop_back();
    }
    if (v.size() < 3) {
        Console::Warning("PolygonCollider2D on '" + GetGameObject()->Name() +
                         "' has fewer than 3 usable points; it has no shape.");
        return;
    }
    float area = 0;
    for (std::size_t i = 0; i < v.size(); ++i) area += b2Cross(v[i], v[(i + 1) % v.size()]);
    // The sum is twice the signed area: (0,0), (0,1), (1,1), (1,0) gives -2, which is clockwise.
    // The corner tests below read a positive cross product as convex, so such outlines are
    // reversed.
    if (area < 0) std::reverse(v.begin(), v.end());
    const int n = static_cast<int>(v.size());
    bool convex = true;
    for (int i = 0; i < n && convex; ++i) {
        convex = Cross(v[i], v[(i + 1) % n], v[(i + 2) % n]) >= 0;
    }
    if (convex && n <= b2_maxPolygonVertices) {
        AddPolygon(sink.shapes, v.data(), n);
        return;
    }
    // Ear clipping: triangles cover any simple outline.
    std::vector<b2Vec2> rest = v;
    int guard = 0;
    while (rest.size() > 3 && guard++ < 10000) {
        const int m = static_cast<int>(rest.size());
        bool clipped = false;
        for (int i = 0; i < m; ++i) {
            b2Vec2 a = rest[(i + m - 1) % m], b = rest[i], c = rest[(i + 1) % m];
            if (Cross(a, b, c) <= 0) continue;  // reflex corner
            bool empty = true;
            for (int k = 0; k < m && empty; ++k) {
                if (k == i || k == (i + m - 1) % m || k == (i + 1) % m) continue;
                empty = !InTriangle(rest[k], a, b, c);
            }
            if (!empty) continue;
            b2Vec2 tri[3] = {a, b, c};
            AddPolygon(sink.shapes, tri, 3);
            // Only b leaves the outline; a and c become neighbours, and the scan restarts with m -
            // 1 corners.
            rest.erase(rest.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) break;  // self-intersecting outline: keep what we have
    }
    if (rest.size() == 3) AddPolygon(sink.shapes, rest.data(), 3);
}

}  // namespace Platform
