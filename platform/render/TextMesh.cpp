/*
 * Turns a world-space label into a screen text draw: the line height becomes pixels, the text is
 * measured, then placed around the object's screen position.
 */
#include "platform/render/TextMesh.h"

#include <cmath>

#include "platform/engine/Transform.h"
#include "platform/render/RenderContext.h"

namespace Platform {

void TextMesh::Render(const RenderContext& context) {
    if (text.empty()) return;
    const float pixels = context.ToPixels(characterSize * std::abs(GetTransform()->LossyScale().y));
    if (pixels < 1) return;
    TextStyle style;
    style.size = pixels;
    style.color = color;
    // Measured at the drawing size; 100 by 20 around (200, 50) starts at (150, 40).
    Vector2 size = context.renderer.MeasureText(text, pixels);
    Vector2 centre = context.ToScreen(GetTransform()->Position());
    context.renderer.DrawText(text, {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f}, style);
}

}  // namespace Platform
