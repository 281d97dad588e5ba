#pragma once
// Small value types of the UI toolkit: padding (RectOffset), nine-way alignment (TextAnchor),
// axes, and the colours of a selectable's states (ColorBlock).
#include "platform/engine/Math.h"

namespace Platform {

enum class RectAxis { Horizontal = 0, Vertical = 1 };

// Padding in canvas units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    constexpr float Horizontal() const { return left + right; }
    constexpr float Vertical() const { return top + bottom; }
    constexpr bool operator==(const RectOffset&) const = default;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
// 0, 0.5 or 1 along x (left to right) and y (top to bottom) for an anchor.
constexpr float AnchorX(TextAnchor a) {
    return (static_cast<int>(a) % 3) * 0.5f;
}
constexpr float AnchorYFromTop(TextAnchor a) {
    return (static_cast<int>(a) / 3) * 0.5f;
}

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor = Color(0.96f, 0.96f, 0.96f, 1);
    Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
    float colorMultiplier = 1;
};

}  // namespace Platform
