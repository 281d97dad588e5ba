#pragma once
// An open line through `points` (collider space, `offset` added), one two-sided Box2D edge per
// segment. Edges have no inside: point queries never hit them, rays and circles do. Fewer than 2
// points make no shape.
#include <vector>

#include "platform/physics/Collider2D.h"

namespace Platform {

class EdgeCollider2D : public Collider2D {
public:
    std::vector<Vector2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};

protected:
    void BuildShapes(ShapeSink& sink) const override;
    bool ShapeChanged() const override { return points != builtPoints_; }
    void SnapshotShape() override { builtPoints_ = points; }

private:
    std::vector<Vector2> builtPoints_;
};

}  // namespace Platform
