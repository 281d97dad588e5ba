/*
 * Gives a button scale feedback: a press starts one tween to the small size, and a release starts
 * a sequence of three. Both drive the same scale, so each start first kills whatever is still held
 * in tween_ and sequence_. The tween manager is looked up at each use, and without one nothing
 * animates.
 */
#include "framework/Scripts/UIModule/Utilities/UIStuff/AnimationButton.h"

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenShortcuts.h"

namespace UIModule::Utilities::UIStuff {

namespace {
// Null when no application is running, so callers have to check the result.
Platform::TweenManager* Tweens() {
    auto* app = Platform::Application::Current();
    return app ? app->Services().TryGet<Platform::TweenManager>() : nullptr;
}
}  // namespace

// Copies the settings only. The button, the initial scale and the running tweens belong to the
// other component's object; Awake reads the first two for this one.
AnimationButton::AnimationButton(const AnimationButton& other)
    : Platform::Component(other),
      maxSize(other.maxSize),
      minSize(other.minSize),
      duration(other.duration),
      ignoreAnimate(other.ignoreAnimate) {}

void AnimationButton::Awake() {
    // Restore writes this scale back, so it has to be read before a tween changes it.
    initialScale = GetTransform()->LocalScale();
    button = GetGameObject()->GetComponent<Platform::Button>();
}

void AnimationButton::Restore() {
    // The tweens are killed first, because a live one would overwrite the restored scale at its
    // next update.
    tween_.Kill();
    sequence_.Kill();
    GetTransform()->SetLocalScale(initialScale);
}

bool AnimationButton::IgnoreAnimate() const {
    if (ignoreAnimate) return true;
    auto* b = button.Get();
    // An object without a button still animates; only a button that is present and not
    // interactable blocks it.
    return b && !b->IsInteractable();
}

Platform::Tween AnimationButton::SetScaleTween(float endValue, float animDuration) {
    auto* tweens = Tweens();
    if (!tweens) return {};
    return Platform::Tweens::Scale(*tweens, GetTransform(), endValue, animDuration)
        .SetEase(Platform::Ease::Linear)
        .SetUpdate(true);
}

void AnimationButton::AnimatePressDown() {
    if (IgnoreAnimate()) return;
    sequence_.Kill();
    tween_.Kill();
    tween_ = SetScaleTween(minSize, duration);
}

void AnimationButton::AnimatePopup() {
    if (IgnoreAnimate()) return;
    auto* tweens = Tweens();
    // Leaving before the kills keeps a running tween going when no new sequence can replace it.
    if (!tweens) return;
    tween_.Kill();
    sequence_.Kill();
    sequence_ = tweens->CreateSequence();
    // With the default values the scale goes to 1.08, 0.92 and 1 in 0.3 s altogether.
    sequence_.Append(SetScaleTween(maxSize, duration))
        .Append(SetScaleTween(minSize, duration))
        .Append(SetScaleTween(1.0f, duration))
        .SetUpdate(true);
}

void AnimationButton::OnPointerDown(Platform::PointerEventData&) {
    AnimatePressDown();
}
void AnimationButton::OnPointerUp(Platform::PointerEventData&) {
    AnimatePopup();
}

// initialScale and button are not registered, because Awake sets them.
RP_REGISTRATION(UIModule, AnimationButton) {
    registry.Add<AnimationButton>("AnimationButton", "UIModule.Utilities.UIStuff.AnimationButton")
        .Base<Platform::Component>()
        .Field("maxSize", &AnimationButton::maxSize)
        .Field("minSize", &AnimationButton::minSize)
        .Field("duration", &AnimationButton::duration)
        .Field("ignoreAnimate", &AnimationButton::ignoreAnimate);
}

}  // namespace UIModule::Utilities::UIStuff
