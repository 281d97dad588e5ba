#pragma once
// LineRenderer: a polyline through its positions, in world space (default) or in the
// object's local space, with a width and colour from start to end (interpolated along the
// point index), optionally closed (loop). Widths are world units. SetPosition/GetPosition
// with an index outside 0..PositionCount()-1 throw OutOfRangeError; SetPositionCount keeps
// the first points and adds points at the origin.
#include <vector>

#include "platform/render/Renderer.h"

namespace Platform {

class LineRenderer : public Renderer {
public:
    int PositionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count);
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
    void SetWidth(float start, float end) { startWidth = start, endWidth = end; }
    void SetColors(Color start, Color end) { startColor = start, endColor = end; }

    void Render(const RenderContext& context) override;

    // Fields (registered under these names).
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
};

}  // namespace Platform
