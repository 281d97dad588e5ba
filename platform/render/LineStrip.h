#pragma once
// DrawStrip: a polyline of screen points with a width and a colour per point, drawn as one
// geometry call (a quad per segment, joints mitred up to twice the width). Shared by the
// line and trail renderers. Fewer than two distinct points draw nothing.
#include <span>

#include "platform/render/IRenderer.h"

namespace Platform {

void DrawStrip(IRenderer& renderer, std::span<const Vector2> points, std::span<const float> widths,
               std::span<const Color> colors, bool loop = false);

}  // namespace Platform
