#pragma once
// TrailRenderer: a fading ribbon behind its moving object. While Emitting, the object's world
// position is recorded after each frame's late updates whenever it has moved at least
// MinVertexDistance; each point lives Time seconds of scaled time, its width and colour going
// from start (new) to end (old; give endColor alpha 0 to fade out). Turning emitting off
// stops new points; the old ones fade as usual. Clear() drops every point.
#include <deque>

#include "platform/render/Renderer.h"

namespace Platform {

class TrailRenderer : public Renderer {
public:
    bool Emitting() const { return emitting; }
    void SetEmitting(bool on) { emitting = on; }
    void Clear() { points_.clear(); }
    int PointCount() const { return static_cast<int>(points_.size()); }

    void Render(const RenderContext& context) override;

    // Fields (registered under these names).
    bool emitting = true;
    float time = 0.5f;
    float minVertexDistance = 0.05f;
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0);

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Point {
        Vector3 position;
        float born;
    };
    void Expire(float now);
    std::deque<Point> points_;
};

}  // namespace Platform
