/*
 * Draws the skeleton of a SkeletonAnimation on the same object into a UI rectangle: Draw sends
 * each skeleton point through ToLocal and then the context's ToScreen, and leaves the slots
 * themselves to DrawSlots. The SkeletonAnimation is looked up again on each call instead of being
 * stored, so it may be added after this graphic. One scale, the rectangle's height over
 * skeletonHeight, sizes the whole figure.
 */
#include "platform/anim/SkeletonGraphic.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

void SkeletonGraphic::Awake() {
    Graphic::Awake();
    if (SkeletonAnimation* skeleton = Skeleton()) skeleton->SetDrawnInWorld(false);
}

SkeletonAnimation* SkeletonGraphic::Skeleton() const {
    GameObject* go = GetGameObject();
    return go ? go->GetComponent<SkeletonAnimation>() : nullptr;
}

// With a rectangle 280 high and skeletonHeight 2.8, k is 100, so a point 0.5 above skeletonCenter
// lands 50 above the rectangle's centre. A skeletonHeight of zero or less gives k = 0, which puts
// every point on the centre instead of dividing by zero.
Vector2 SkeletonGraphic::ToLocal(Vector2 p) const {
    RectTransform* rt = GetRectTransform();
    const Rect rect = rt ? rt->GetRect() : Rect();
    const float k = skeletonHeight > 0 ? rect.height / skeletonHeight : 0;
    const Vector2 c = rect.Center();
    return {c.x + (p.x - skeletonCenter.x) * k, c.y + (p.y - skeletonCenter.y) * k};
}

void SkeletonGraphic::Draw(const UiDrawContext& ctx) const {
    SkeletonAnimation* skeleton = Skeleton();
    if (!skeleton || !skeleton->GetSkeleton()) return;
    // A skeleton added after this graphic woke stays off the world cameras too.
    skeleton->SetDrawnInWorld(false);
    RectTransform* rt = GetRectTransform();
    const float height = rt ? rt->GetRect().height : 0;
    // A missing RectTransform was given height 0 above, so this return also makes it valid to
    // dereference rt below.
    if (height <= 0 || skeletonHeight <= 0) return;
    const float k = height / skeletonHeight;
    const Color base = skeleton->GetSkeleton()->color * skeleton->GetColor() * DrawColor(ctx.alpha);
    if (clipToRect) {
        const Rect r = rt->GetRect();
        // Opposite corners are converted, then min and fabs rebuild the rectangle, so its size
        // stays positive whichever way the screen's y axis runs.
        const Vector2 a = ctx.ToScreen({r.XMin(), r.YMax()});
        const Vector2 b = ctx.ToScreen({r.XMax(), r.YMin()});
        ctx.renderer.PushClipRect(Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                                       std::fabs(b.y - a.y)));
    }
    // The callback scales positions only; lengths such as line widths need the same factor passed
    // separately, in pixels.
    skeleton->DrawSlots(
        ctx.renderer, [&](Vector2 p) { return ctx.ToScreen(ToLocal(p)); }, k * ctx.PixelsPerUnit(),
        0, base);
    if (clipToRect) ctx.renderer.PopClipRect();
}

void SkeletonGraphic::Register(Registry& registry) {
    registry.Add<SkeletonGraphic>("SkeletonGraphic", "Platform.SkeletonGraphic")
        .Base<Graphic>()
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Field("skeletonHeight", &SkeletonGraphic::skeletonHeight)
        .Field("skeletonCenter", &SkeletonGraphic::skeletonCenter)
        .Field("clipToRect", &SkeletonGraphic::clipToRect);
}

}  // namespace Platform
