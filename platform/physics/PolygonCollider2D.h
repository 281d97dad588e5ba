#pragma once
// A polygon given by its outline `points` (collider space, either winding, `offset` added).
// A convex outline of up to 8 points is one Box2D polygon; anything else is split into
// triangles (ear clipping), so concave outlines work. Fewer than 3 usable points make no
// shape (a warning is logged); the collider then collides with nothing.
#include <vector>

#include "platform/physics/Collider2D.h"

namespace Platform {

class PolygonCollider2D : public Collider2D {
public:
    // Defaults to a unit square, as a new polygon collider has.
    std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

protected:
    void BuildShapes(ShapeSink& sink) const override;
    bool ShapeChanged() const override { return points != builtPoints_; }
    void SnapshotShape() override { builtPoints_ = points; }

private:
    std::vector<Vector2> builtPoints_;
};

}  // namespace Platform
