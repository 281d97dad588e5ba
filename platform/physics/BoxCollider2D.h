#pragma once
// A box of `size` (full width and height) centred on `offset`, rotated with its transform.
// edgeRadius rounds the corners (the box grows by it).
#include "platform/physics/Collider2D.h"

namespace Platform {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1.0f, 1.0f};
    float edgeRadius = 0.0f;

protected:
    void BuildShapes(ShapeSink& sink) const override;
    bool ShapeChanged() const override { return size != builtSize_ || edgeRadius != builtEdge_; }
    void SnapshotShape() override {
        builtSize_ = size;
        builtEdge_ = edgeRadius;
    }

private:
    Vector2 builtSize_;
    float builtEdge_ = 0;
};

}  // namespace Platform
