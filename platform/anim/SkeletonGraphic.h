#pragma once
// SkeletonGraphic: draws the SkeletonAnimation on its own object inside the canvas, as a UI
// graphic (in the canvas's order, under the canvas groups' alpha), instead of through the world
// cameras. The skeleton keeps animating on the frame loop as usual.
//
// Fit: the skeleton's box of `skeletonHeight` units around `skeletonCenter` (skeleton space)
// fills the rectangle's height, centred in it; widths and radii scale with it. The colour
// multiplies the skeleton's. With clipToRect nothing is drawn outside the rectangle (a bust in a
// frame). Not a raycast target by default. Without a skeleton it draws
// nothing. Main thread only.
#include "platform/engine/Math.h"
#include "platform/ui/Graphic.h"

namespace Platform {

class Registry;
class SkeletonAnimation;

class SkeletonGraphic : public Graphic {
public:
    SkeletonGraphic() { raycastTarget = false; }

    SkeletonAnimation* Skeleton() const;
    // Where a skeleton point lands in the graphic's local space.
    Vector2 ToLocal(Vector2 skeletonPoint) const;

    void Draw(const UiDrawContext& context) const override;

    static void Register(Registry& registry);

    float skeletonHeight = 2.8f;
    Vector2 skeletonCenter{0, 0.22f};
    bool clipToRect = false;

protected:
    void Awake() override;
};

}  // namespace Platform
