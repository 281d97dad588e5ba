#pragma once
// ContentSizeFitter: sizes its own RectTransform along each axis to the min or preferred size
// of what is on its object (usually a layout group: a scroll view's content grows with its
// items). Unconstrained leaves the axis alone. Runs in the layout pass before its object is
// placed.
#include "platform/engine/Component.h"
#include "platform/ui/LayoutElement.h"

namespace Platform {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Component, public ILayoutSelfController {
public:
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace Platform
