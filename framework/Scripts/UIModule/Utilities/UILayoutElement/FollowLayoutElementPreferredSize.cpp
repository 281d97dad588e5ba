/*
 * Fits a component's own rectangle to its content, one axis per layout call. OnEnable caches the
 * rectangle and notes whether the content source was there, and the layout calls do nothing unless
 * that check passed. They look at the source again each time, since it may have gone in the
 * meantime.
 */
#include "framework/Scripts/UIModule/Utilities/UILayoutElement/FollowLayoutElementPreferredSize.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Tovarin::Scripts::UIModule::Utilities::UILayoutElement {

namespace {
// The tolerance is a millionth of the larger value but at least 0.00001, so sizes near 1000 match
// within 0.001.
bool Approximately(float a, float b) {
    return std::fabs(a - b) <= std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-5f);
}
}  // namespace

// The upper limit is applied last and wins over a larger minimum: v 50, min 80 and max 60 give 60.
float LimitSize(float v, float min, float max) {
    v = std::max(v, min);
    if (max > 0) v = std::min(v, max);
    return v;
}

Platform::RectTransform* FollowLayoutElementPreferredSize::TargetRectTransform() const {
    Platform::LayoutGroup* group = target.Get();
    return group ? group->GetGameObject()->GetComponent<Platform::RectTransform>() : nullptr;
}

void FollowLayoutElementPreferredSize::OnEnable() {
    rect_ = GetGameObject()->GetComponent<Platform::RectTransform>();
    // If the target is empty here, assigning one later has no effect until the next OnEnable.
    isValid_ = rect_ && TargetRectTransform();
}

void FollowLayoutElementPreferredSize::SetLayoutHorizontal() {
    if (!isValid_ || !fitWidth) return;
    Platform::RectTransform* t = TargetRectTransform();
    if (!t) return;
    // The space around the group is kept: with an own width of 300 and a group that is 200 wide
    // but prefers 250, the result is 350. Once the group has its preferred width, the sum equals
    // the own width and nothing is written.
    float width =
        rect_->SizeDelta().x + Platform::LayoutUtility::GetPreferredWidth(t) - t->Size().x;
    if (Approximately(width, rect_->SizeDelta().x)) return;
    rect_->SetSizeWithCurrentAnchors(Platform::RectAxis::Horizontal,
                                     LimitSize(width, minValue.x, maxValue.x));
}

void FollowLayoutElementPreferredSize::SetLayoutVertical() {
    if (!isValid_ || !fitHeight) return;
    Platform::RectTransform* t = TargetRectTransform();
    if (!t) return;
    // The limits come before the comparison, so a height already resting at its limit is not
    // written again.
    float height = LimitSize(
        rect_->SizeDelta().y + Platform::LayoutUtility::GetPreferredHeight(t) - t->Size().y,
        minValue.y, maxValue.y);
    if (Approximately(height, rect_->SizeDelta().y)) return;
    rect_->SetSizeWithCurrentAnchors(Platform::RectAxis::Vertical, height);
}

void TextLayoutElement::OnEnable() {
    rect_ = GetGameObject()->GetComponent<Platform::RectTransform>();
    isValid_ = rect_ && text.IsAlive();
}

void TextLayoutElement::SetLayoutHorizontal() {
    // The label can be destroyed after OnEnable, so it is checked again before it is dereferenced.
    if (!isValid_ || !fitWidth || !text.IsAlive()) return;
    float width = text->PreferredWidth();
    if (Approximately(width, rect_->SizeDelta().x)) return;
    rect_->SetSizeWithCurrentAnchors(Platform::RectAxis::Horizontal,
                                     LimitSize(width, minValue.x, maxValue.x));
}

void TextLayoutElement::SetLayoutVertical() {
    if (!isValid_ || !fitHeight || !text.IsAlive()) return;
    rect_->SetSizeWithCurrentAnchors(Platform::RectAxis::Vertical,
                                     LimitSize(text->PreferredHeight(), minValue.y, maxValue.y));
}

}  // namespace Tovarin::Scripts::UIModule::Utilities::UILayoutElement
