/*
 * Builds a ribbon of triangles around a polyline. Input is first filtered into pts, ws and cs,
 * which stay parallel; a loop then gets its first point repeated at the end. Each remaining point
 * yields two vertices, offset to either side along its normal, and neighbouring pairs are joined
 * into quads for a single DrawGeometry call.
 */
#include "platform/render/LineStrip.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Platform {

namespace {
// Unit vector perpendicular to the segment: direction (1, 0) gives (0, 1).
Vector2 Normal(Vector2 a, Vector2 b) {
    Vector2 d = (b - a).Normalized();
    return {-d.y, d.x};
}
}  // namespace

void DrawStrip(IRenderer& renderer, std::span<const Vector2> in, std::span<const float> widths,
               std::span<const Color> colors, bool loop) {
    // Drop repeated points: they have no direction.
    std::vector<Vector2> pts;
    std::vector<float> ws;
    std::vector<Color> cs;
    for (size_t i = 0; i < in.size(); ++i) {
        if (!pts.empty() && (in[i] - pts.back()).SqrMagnitude() < 1e-6f) continue;
        pts.push_back(in[i]);
        // Indexed by i, the input position, so widths stay matched after points are dropped. Lines
        // are at least one pixel wide, and missing widths count as 1.
        ws.push_back(std::max(1.0f, i < widths.size() ? widths[i] : 1.0f));
        cs.push_back(i < colors.size() ? colors[i] : Color::White());
    }
    if (loop && pts.size() > 2 && (pts.front() - pts.back()).SqrMagnitude() >= 1e-6f) {
        pts.push_back(pts.front());
        ws.push_back(ws.front());
        cs.push_back(cs.front());
    }
    size_t n = pts.size();
    if (n < 2) return;
    std::vector<RenderVertex> v;
    v.reserve(2 * n);
    // A closed loop needs three distinct points plus the repeated one, hence more than 3.
    bool closed = loop && n > 3;
    for (size_t i = 0; i < n; ++i) {
        Vector2 normal;
        float scale = 1;
        bool hasPrev = i > 0 || closed, hasNext = i + 1 < n || closed;
        // In a loop the first and last points coincide, so the neighbour across the seam is pts[n
        // - 2] or pts[1]; both ends then get the same joint.
        Vector2 prev = i > 0 ? pts[i - 1] : pts[n - 2];
        Vector2 next = i + 1 < n ? pts[i + 1] : pts[1];
        if (hasPrev && hasNext) {
            Vector2 n0 = Normal(prev, pts[i]), n1 = Normal(pts[i], next);
            Vector2 m = (n0 + n1).Normalized();
            float dot = Vector2::Dot(m, n1);
            // A right-angle turn has dot 0.707 and widens the offset 1.41 times. Below 0.5, a turn
            // beyond 120 degrees, the mitre would exceed twice the width, so the next segment's
            // normal is used.
            if (m.SqrMagnitude() < 1e-6f || dot < 0.5f) {
                m = n1;  // sharp turn: no mitre
                dot = 1;
            }
            normal = m;
            scale = 1.0f / dot;
        } else if (hasNext) {
            normal = Normal(pts[i], next);
        } else {
            normal = Normal(prev, pts[i]);
        }
        Vector2 off = normal * (ws[i] * 0.5f * scale);
        v.push_back({pts[i] + off, cs[i], {}});
        v.push_back({pts[i] - off, cs[i], {}});
    }
    std::vector<int> idx;
    idx.reserve(6 * (n - 1));
    for (int i = 0; i + 1 < static_cast<int>(n); ++i) {
        // a and b are the two sides of point i, c and d those of the next; both triangles share
        // the edge b-c.
        int a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        idx.insert(idx.end(), {a, b, c, b, d, c});
    }
    renderer.DrawGeometry(v, idx);
}

}  // namespace Platform
