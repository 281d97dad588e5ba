/*
 * Records where the object has been and draws those points as a strip that ages away. LateUpdate
 * appends at the back and Expire removes from the front, so points_ stays ordered oldest first.
 * Render walks it backwards and derives width and colour from age.
 */
#include "platform/render/TrailRenderer.h"

#include <vector>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/LineStrip.h"

namespace Platform {

void TrailRenderer::OnEnable() {
    points_.clear();
}

void TrailRenderer::Expire(float now) {
    while (!points_.empty() && now - points_.front().born > time) points_.pop_front();
}

void TrailRenderer::LateUpdate() {
    float now = Time::TimeSinceStart();
    Expire(now);
    if (!emitting || !GetTransform()) return;
    Vector3 p = GetTransform()->Position();
    // Measured from the last recorded point, not the last frame, so slow movement adds up until it
    // counts.
    if (points_.empty() || Vector3::Distance(points_.back().position, p) >= minVertexDistance)
        points_.push_back({p, now});
}

void TrailRenderer::Render(const RenderContext& ctx) {
    float now = Time::TimeSinceStart();
    Expire(now);
    if (points_.empty() || time <= 0) return;
    MaterialLook look = Look(ctx.time);
    std::vector<Vector2> pts;
    std::vector<float> ws;
    std::vector<Color> cs;
    auto add = [&](Vector3 world, float age) {
        // With time 0.5, an age of 0.125 gives u = 0.25, and a width going from 0.2 to 0 is then
        // 0.15.
        float u = Mathf::Clamp01(age / time);
        pts.push_back(ctx.ToScreen(world));
        ws.push_back(ctx.ToPixels(Mathf::Lerp(startWidth, endWidth, u)));
        cs.push_back(Color::Lerp(startColor, endColor, u) * look.tint);
    };
    // Newest first, so the head is where the object is now.
    if (emitting && GetTransform()) add(GetTransform()->Position(), 0);
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) add(it->position, now - it->born);
    DrawStrip(ctx.renderer, pts, ws, cs);
}

}  // namespace Platform
