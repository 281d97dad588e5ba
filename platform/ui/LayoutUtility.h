#pragma once
// LayoutUtility: the min, preferred and flexible sizes of a RectTransform along an axis, as the
// layout groups see them (rules in LayoutElement.h). Computed on each call from the current
// state (layout groups ask their children recursively). Main thread only.
#include "platform/ui/UiTypes.h"

namespace Platform {

class RectTransform;

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rect, RectAxis axis);
    static float GetPreferredSize(const RectTransform* rect, RectAxis axis);
    static float GetFlexibleSize(const RectTransform* rect, RectAxis axis);
    static float GetPreferredWidth(const RectTransform* r) {
        return GetPreferredSize(r, RectAxis::Horizontal);
    }
    static float GetPreferredHeight(const RectTransform* r) {
        return GetPreferredSize(r, RectAxis::Vertical);
    }
    // Whether the object takes part in its parent's layout group (active, not ignoreLayout).
    static bool TakesPartInLayout(const RectTransform* rect);
};

}  // namespace Platform
