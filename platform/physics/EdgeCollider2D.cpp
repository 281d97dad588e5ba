/*
 * Maps each neighbouring pair of points into body space as its own two-sided edge, leaving the
 * ends unjoined.
 */
#include "platform/physics/EdgeCollider2D.h"

#include <box2d/box2d.h>

namespace Platform {

void EdgeCollider2D::BuildShapes(ShapeSink& sink) const {
    for (std::size_t i = 1; i < points.size(); ++i) {
        b2Vec2 a = sink.Map(points[i - 1] + offset);
        b2Vec2 b = sink.Map(points[i] + offset);
        // Measured after scaling, so repeated points or a scale near zero add no degenerate edge.
        if (b2DistanceSquared(a, b) <= b2_linearSlop * b2_linearSlop) continue;
        auto shape = std::make_unique<b2EdgeShape>();
        shape->SetTwoSided(a, b);
        sink.shapes.push_back(std::move(shape));
    }
}

}  // namespace Platform
