#pragma once
// CanvasScaler: how a Canvas on the same object maps canvas units to screen pixels.
// ConstantPixelSize: scaleFactor pixels per unit. ScaleWithScreenSize: the canvas is
// referenceResolution units big, scaled to the screen by matching its width (match 0), its
// height (match 1) or a blend in between (the logarithmic mean of the two scales), so a
// 1080x1920 layout fits a 540x960 screen at 0.5. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Platform {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
public:
    float MatchWidthOrHeight() const { return matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float v) { matchWidthOrHeight = Mathf::Clamp01(v); }
    // Pixels per canvas unit on a screen of that size.
    float ScaleFor(float screenWidth, float screenHeight) const;

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;
};

}  // namespace Platform
