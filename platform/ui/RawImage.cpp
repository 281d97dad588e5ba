/*
 * Draws the texture, tinted, over the whole rectangle, and nothing when the object has no
 * RectTransform.
 */
#include "platform/ui/RawImage.h"

#include "platform/ui/RectTransform.h"

namespace Platform {

void RawImage::Draw(const UiDrawContext& ctx) const {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    ctx.DrawQuad(rt->GetRect(), DrawColor(ctx.alpha), texture_.get(), uvRect);
}

}  // namespace Platform
