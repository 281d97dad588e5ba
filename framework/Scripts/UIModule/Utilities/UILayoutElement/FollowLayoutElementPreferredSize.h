#pragma once
// Layout controllers that size their own rectangle in the UI's layout pass:
// FollowLayoutElementPreferredSize follows the preferred size of a layout group inside it
// (own size + the group's preferred size - the group's current size); TextLayoutElement takes
// the preferred size of a text label. Each axis is driven only when its fit flag is on, limited
// below by minValue and above by maxValue when maxValue is greater than 0.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"

namespace Platform {
class RectTransform;
}  // namespace Platform

namespace Tovarin::Scripts::UIModule::Utilities::UILayoutElement {

// min <= v, and v <= max when max > 0.
float LimitSize(float v, float min, float max);

class FollowLayoutElementPreferredSize : public Platform::Component,
                                         public Platform::ILayoutSelfController {
public:
    Platform::Handle<Platform::LayoutGroup> target;
    bool fitWidth = false;
    bool fitHeight = false;
    Platform::Vector2 maxValue;
    Platform::Vector2 minValue;

    Platform::RectTransform* TargetRectTransform() const;
    bool IsValid() const { return isValid_; }
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    void OnEnable() override;

private:
    bool isValid_ = false;
    Platform::RectTransform* rect_ = nullptr;
};

class TextLayoutElement : public Platform::Component, public Platform::ILayoutSelfController {
public:
    Platform::Handle<Platform::Text> text;
    bool fitWidth = false;
    bool fitHeight = false;
    Platform::Vector2 maxValue;
    Platform::Vector2 minValue;

    bool IsValid() const { return isValid_; }
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    void OnEnable() override;

private:
    bool isValid_ = false;
    Platform::RectTransform* rect_ = nullptr;
};

}  // namespace Tovarin::Scripts::UIModule::Utilities::UILayoutElement
