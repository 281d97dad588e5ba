#pragma once
// AnimationButton: squashes its object when pressed and pops it when released: press -> scale
// to minSize over `duration`; release -> maxSize, minSize, then 1, each over `duration`. Scales
// are absolute (the pop ends at 1, not at the scale the object had). Nothing animates while
// ignoreAnimate is set or the object's button is not interactable. Enabling and disabling the
// component put the object back to the scale it had at creation (a tween in flight is killed).
// The tweens run on unscaled time with a linear ease. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEvents.h"

namespace Platform {
class Registry;
}

namespace UIModule::Utilities::UIStuff {

class AnimationButton : public Platform::Component,
                        public Platform::IPointerDownHandler,
                        public Platform::IPointerUpHandler {
public:
    AnimationButton() = default;
    AnimationButton(const AnimationButton& other);

    void AnimatePressDown();
    void AnimatePopup();
    bool IgnoreAnimate() const;
    // A uniform scale tween of the object (null tween without a tween manager).
    Platform::Tween SetScaleTween(float endValue, float animDuration);

    void OnPointerDown(Platform::PointerEventData& data) override;
    void OnPointerUp(Platform::PointerEventData& data) override;

    float maxSize = 1.08f;
    float minSize = 0.92f;
    float duration = 0.1f;
    bool ignoreAnimate = false;
    Platform::Vector3 initialScale{1, 1, 1};
    Platform::Handle<Platform::Button> button;

protected:
    void Awake() override;
    void OnEnable() override { Restore(); }
    void OnDisable() override { Restore(); }

private:
    void Restore();
    Platform::Tween tween_;
    Platform::Sequence sequence_;
};

}  // namespace UIModule::Utilities::UIStuff
