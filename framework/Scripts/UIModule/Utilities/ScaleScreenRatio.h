#pragma once
// ScaleScreenRatio: when created, makes the canvas scaler on its object match height (1) on
// screens at least as wide as the standard ratio for their orientation, width (0) otherwise.
#include "platform/engine/Component.h"

namespace Tovarin::Scripts::UIModule::Utilities {

class ScaleScreenRatio : public Platform::Component {
public:
    static constexpr float LandscapeStandardScreenRatio = 1.8f;
    static constexpr float PortraitStandardScreenRatio = 0.56f;
    // The match value for a screen of that size.
    static float MatchFor(int width, int height);

protected:
    void Awake() override;
};

}  // namespace Tovarin::Scripts::UIModule::Utilities
