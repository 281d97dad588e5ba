/*
 * Builds the box as one Box2D polygon from its four corners, each mapped through the sink.
 */
#include "platform/physics/BoxCollider2D.h"

#include <box2d/box2d.h>

namespace Platform {

void BoxCollider2D::BuildShapes(ShapeSink& sink) const {
    Vector2 h = size * 0.5f;
    // Using fabs admits mirrored scales; the negated test also rejects NaN sizes.
    if (!(std::fabs(h.x * sink.scale.x) > b2_linearSlop &&
          std::fabs(h.y * sink.scale.y) > b2_linearSlop)) {
        return;  // degenerate box: no shape
    }
    b2Vec2 v[4] = {sink.Map(offset + Vector2(-h.x, -h.y)), sink.Map(offset + Vector2(h.x, -h.y)),
                   sink.Map(offset + Vector2(h.x, h.y)), sink.Map(offset + Vector2(-h.x, h.y))};
    auto shape = std::make_unique<b2PolygonShape>();
    shape->Set(v, 4);
    // Box2D's own polygon skin stays beneath the scaled edge radius.
    shape->m_radius = b2_polygonRadius + edgeRadius * sink.MaxScale();
    sink.shapes.push_back(std::move(shape));
}

}  // namespace Platform
