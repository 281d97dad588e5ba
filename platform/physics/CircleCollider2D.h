#pragma once
// A circle of `radius` around `offset`; the radius scales with the larger world scale axis.
#include "platform/physics/Collider2D.h"

namespace Platform {

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

protected:
    void BuildShapes(ShapeSink& sink) const override;
    bool ShapeChanged() const override { return radius != builtRadius_; }
    void SnapshotShape() override { builtRadius_ = radius; }

private:
    float builtRadius_ = 0;
};

}  // namespace Platform
