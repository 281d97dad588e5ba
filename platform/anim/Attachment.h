#pragma once
// Attachment: what a slot shows, a list of simple shapes (or sprites) in the bone's space.
//
// Bone space: x runs along the bone from its origin, y across it, units are skeleton units
// (world units at scale 1). Shapes draw in list order; colours multiply the slot's, the
// skeleton's and the component's colour. Attachments are immutable once loaded and shared
// between skins through std::shared_ptr.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace Platform {

enum class ShapeType {
    Circle,    // centre `offset`, `radius`; an outline of `width` when not filled
    Box,       // centre `offset`, `size`, turned by `rotation` degrees
    Line,      // `points[0]` to `points[1]`, `width`, round caps
    Polyline,  // open path through `points`, `width`, round joints
    Polygon,   // convex, filled, through `points`
    Sprite,    // content key `sprite`, centre `offset`, `size` in units, `rotation`
};

struct AttachmentShape {
    ShapeType type = ShapeType::Circle;
    Color color = Color::White();
    Vector2 offset;
    Vector2 size{1, 1};
    float radius = 0.5f;
    float rotation = 0;
    float width = 0.05f;
    bool filled = true;
    std::vector<Vector2> points;
    std::string sprite;
};

struct Attachment {
    std::string name;
    std::vector<AttachmentShape> shapes;
};

using AttachmentPtr = std::shared_ptr<const Attachment>;

}  // namespace Platform
