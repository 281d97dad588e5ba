/*
 * Turns a screen size into pixels per canvas unit, falling back to scaleFactor, or 1, when a ratio
 * or its logarithm would be unusable.
 */
#include "platform/ui/CanvasScaler.h"

#include <cmath>

namespace Platform {

float CanvasScaler::ScaleFor(float w, float h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 ||
        referenceResolution.y <= 0 || w <= 0 || h <= 0)
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    float logW = std::log2(w / referenceResolution.x);
    float logH = std::log2(h / referenceResolution.y);
    // Width ratio 0.5 and height ratio 1 at match 0.5 blend -1 and 0 into -0.5, about 0.707.
    return std::exp2(Mathf::Lerp(logW, logH, matchWidthOrHeight));
}

}  // namespace Platform
