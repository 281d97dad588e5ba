/*
 * Resizes the object's own RectTransform from its measured layout size, one axis per call, with
 * both setters sharing Fit.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {
// Without a RectTransform, or when unconstrained, the axis keeps its size. Otherwise any mode
// except MinSize uses the preferred size.
void Fit(RectTransform* rt, FitMode mode, RectAxis axis) {
    if (!rt || mode == FitMode::Unconstrained) return;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                          : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis, size);
}
}  // namespace

void ContentSizeFitter::SetLayoutHorizontal() {
    Fit(GetComponent<RectTransform>(), horizontalFit, RectAxis::Horizontal);
}
void ContentSizeFitter::SetLayoutVertical() {
    Fit(GetComponent<RectTransform>(), verticalFit, RectAxis::Vertical);
}

}  // namespace Platform
