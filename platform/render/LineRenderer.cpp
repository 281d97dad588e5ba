/*
 * Edits a list of points and, when rendered, converts them to screen points, pixel widths and
 * tinted colours that DrawStrip turns into geometry.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Errors.h"
#include "platform/engine/Transform.h"
#include "platform/render/LineStrip.h"

namespace Platform {

void LineRenderer::SetPositionCount(int count) {
    // Checked before the cast, which would turn a negative count into a huge unsigned size.
    if (count < 0) throw OutOfRangeError("Position count cannot be negative");
    positions.resize(static_cast<size_t>(count));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    // An empty line refuses every index, since PositionCount() is then 0.
    if (index < 0 || index >= PositionCount())
        throw OutOfRangeError("Line position " + std::to_string(index) + " is outside 0.." +
                              std::to_string(PositionCount() - 1));
    positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount())
        throw OutOfRangeError("Line position " + std::to_string(index) + " is outside 0.." +
                              std::to_string(PositionCount() - 1));
    return positions[static_cast<size_t>(index)];
}

void LineRenderer::Render(const RenderContext& ctx) {
    size_t n = positions.size();
    if (n < 2) return;
    Transform* t = GetTransform();
    // World-space points skip this matrix; local points without a transform pass through the
    // identity unchanged.
    Matrix4x4 m = (!useWorldSpace && t) ? t->LocalToWorldMatrix() : Matrix4x4::Identity();
    MaterialLook look = Look(ctx.time);
    std::vector<Vector2> pts(n);
    std::vector<float> ws(n);
    std::vector<Color> cs(n);
    for (size_t i = 0; i < n; ++i) {
        // Follows the index, not the distance: with five points, index 1 gets 0.25 however far
        // apart they lie. The early return for fewer than two points keeps n - 1 above zero.
        float u = static_cast<float>(i) / static_cast<float>(n - 1);
        pts[i] = ctx.ToScreen(useWorldSpace ? positions[i] : m.MultiplyPoint(positions[i]));
        ws[i] = ctx.ToPixels(Mathf::Lerp(startWidth, endWidth, u));
        cs[i] = Color::Lerp(startColor, endColor, u) * look.tint;
    }
    DrawStrip(ctx.renderer, pts, ws, cs, loop);
}

}  // namespace Platform
