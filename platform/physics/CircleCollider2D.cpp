/*
 * Builds one Box2D circle, scaled by the sink's MaxScale.
 */
#include "platform/physics/CircleCollider2D.h"

#include <box2d/box2d.h>

namespace Platform {

void CircleCollider2D::BuildShapes(ShapeSink& sink) const {
    float r = radius * sink.MaxScale();
    // Written negated so that NaN is rejected too.
    if (!(r > 0.0f)) return;
    auto shape = std::make_unique<b2CircleShape>();
    shape->m_p = sink.Map(offset);
    shape->m_radius = r;
    sink.shapes.push_back(std::move(shape));
}

}  // namespace Platform
