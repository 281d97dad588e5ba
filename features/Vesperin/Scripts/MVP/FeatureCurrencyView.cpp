/*
 * Shows the amount of one currency and animates the label and icon when it changes. Constructor
 * receives the bus and the inventory, after which Initialize subscribes and shows the current
 * value. From then on OnUpdateCurrency reacts to signals with two independent tweens, a pulse on
 * the icon and a count on the label. ResetState is the common way back to rest, used after setup
 * and when an update ends. Callbacks reach the view through handles, so a late one finds null once
 * the view is gone.
 */
#include "features/Vesperin/Scripts/MVP/FeatureCurrencyView.h"

#include "features/Vesperin/Scripts/Models/FeatureInventoryDataControllerData.h"
#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "framework/Scripts/Utilities/Binding/ContainerBindingUtils.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Console.h"
#include "platform/core/Registry.h"
#include "platform/engine/Application.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/RectTransform.h"

namespace Vesperin::Scripts::MVP {

namespace {
// Gives null without a running application or a tween service; OnUpdateCurrency then shows the
// final value without animation.
Platform::TweenManager* Tweens() {
    Platform::Application* app = Platform::Application::Current();
    return app ? app->Services().TryGet<Platform::TweenManager>() : nullptr;
}
}  // namespace

// The subscription token, bus, inventory and tweens are not copied. A clone has to obtain its own
// through Awake or Constructor, so it never cancels the source's subscription.
FeatureCurrencyView::FeatureCurrencyView(const FeatureCurrencyView& other)
    : FeatureFlyingAnimationView(other),
      currencyValueText(other.currencyValueText),
      currencyId(other.currencyId),
      animDuration(other.animDuration),
      currencyIcon(other.currencyIcon),
      defaultColor(other.defaultColor) {}

FeatureCurrencyView::~FeatureCurrencyView() {
    // Covers a view destroyed without OnDestroy. After OnDestroy the token is empty and this does
    // nothing.
    if (token_ && signalBus) signalBus->TryUnsubscribe(token_);
}

void FeatureCurrencyView::OnCloned(const Platform::CloneMap& map) {
    FeatureFlyingAnimationView::OnCloned(map);
    currencyValueText = map.Remap(currencyValueText);
    currencyIcon = map.Remap(currencyIcon);
}

Platform::RectTransform* FeatureCurrencyView::CurrencyIcon() const {
    Platform::GameObject* icon = currencyIcon.Get();
    return icon ? icon->GetComponent<Platform::RectTransform>() : nullptr;
}

void FeatureCurrencyView::Awake() {
    auto* container =
        Tovarin::Scripts::Utilities::Extension::ContainerBindingUtils::GetCurrentContainer();
    if (!container) return;
    auto bus = container->TryResolve<Platform::SignalBus>();
    auto inventory = container->TryResolve<Models::FeatureInventoryDataControllerData>();
    // Needs both services. If either is missing, signalBus stays empty, the view does not react to
    // updates, and OnDestroy reports it.
    if (bus && inventory) Constructor(std::move(bus), std::move(inventory));
}

void FeatureCurrencyView::Constructor(
    std::shared_ptr<Platform::SignalBus> bus,
    std::shared_ptr<Models::FeatureInventoryDataControllerData> inventory) {
    signalBus = std::move(bus);
    featureInventoryDataControllerData = std::move(inventory);
    // Initialize uses both members set above and records the label colour that ResetState then
    // applies, so the two calls cannot be swapped.
    Initialize();
    ResetState();
}

void FeatureCurrencyView::Initialize() {
    // Guards against a second subscription when Constructor runs again; two would start the
    // animation twice for each signal.
    if (!token_) {
        Platform::Handle<FeatureCurrencyView> self(this);
        token_ = signalBus->Subscribe<Signals::FeatureOnUpdateCurrencySignal>(
            [self](const Signals::FeatureOnUpdateCurrencySignal& s) {
                if (auto* view = self.Get()) view->OnUpdateCurrency(s);
            });
    }
    UpdateData(featureInventoryDataControllerData->GetCurrencyValue(currencyId));
    // Replaces the configured default with the label's present colour. It has to be read while the
    // label is untinted, or red or green would become the resting colour.
    if (auto* label = currencyValueText.Get()) defaultColor = label->color;
}

void FeatureCurrencyView::StopPulse() {
    if (pulse_.IsActive()) pulse_.Kill();
}

// Stops both tweens and restores scale and colour. The text is left alone, so callers write the
// value they want before calling this.
void FeatureCurrencyView::ResetState() {
    StopPulse();
    if (Platform::GameObject* icon = currencyIcon.Get())
        icon->GetTransform()->SetLocalScale({1, 1, 1});
    if (updateCurrencyTween.IsActive()) updateCurrencyTween.Kill();
    if (auto* label = currencyValueText.Get()) label->color = defaultColor;
}

void FeatureCurrencyView::UpdateData(int value) {
    if (auto* label = currencyValueText.Get()) label->SetText(std::to_string(value));
}

void FeatureCurrencyView::OnUpdateCurrency(const Signals::FeatureOnUpdateCurrencySignal& signal) {
    // The signal is shared by all currencies, so a view drops those meant for another id.
    if (signal.Id != currencyId) return;
    Platform::TweenManager* tweens = Tweens();
    if (Platform::GameObject* icon = currencyIcon.Get(); icon && tweens) {
        StopPulse();
        // A pulse stopped halfway leaves the icon enlarged; starting again from 1 keeps repeated
        // updates from building up in size.
        icon->GetTransform()->SetLocalScale({1, 1, 1});
        // Four legs of a quarter of animDuration fill the whole duration: scale 1 to 1.2, back to
        // 1, to 1.2 and back to 1. The even number of legs is what ends it at normal size.
        pulse_ = Platform::Tweens::Scale(*tweens, icon->GetTransform(), 1.2f, animDuration * 0.25f)
                     .SetLoops(4, Platform::LoopType::Yoyo)
                     .SetUpdate(true);
    }
    // The earlier count is stopped first, otherwise two tweens would write different numbers to
    // the same label.
    if (updateCurrencyTween.IsActive()) updateCurrencyTween.Kill();
    // Only a negative amount is red; an amount of zero counts as green.
    if (auto* label = currencyValueText.Get())
        label->color =
            signal.Amount < 0 ? Platform::Color(1, 0, 0, 1) : Platform::Color(0, 1, 0, 1);
    const int finalValue = signal.FinalValue;
    if (!tweens) {
        // With no tween to finish the update, the value is written at once and ResetState takes
        // back the tint set just above.
        UpdateData(finalValue);
        ResetState();
        return;
    }
    Platform::Handle<FeatureCurrencyView> self(this);
    // The start is derived from the signal, not from the text on screen. FinalValue 150 with
    // Amount 50 counts from 100 to 150; FinalValue 120 with Amount -30 counts down from 150 to
    // 120. An update that interrupts another therefore restarts at its own start value.
    updateCurrencyTween = tweens
                              ->FromTo<int>(
                                  [self](int v) {
                                      if (auto* view = self.Get()) view->UpdateData(v);
                                  },
                                  finalValue - signal.Amount, finalValue, animDuration)
                              .SetUpdate(true)
                              .OnComplete([self, finalValue] {
                                  if (auto* view = self.Get()) {
                                      // Writes the exact end value before the tint and pulse are
                                      // cleared.
                                      view->UpdateData(finalValue);
                                      view->ResetState();
                                  }
                              });
}

void FeatureCurrencyView::OnDestroy() {
    if (signalBus) {
        if (token_) signalBus->TryUnsubscribe(token_);
        // Cleared so that the destructor does not unsubscribe a second time.
        token_ = {};
        return;
    }
    // Raising here would end the program from a destructor path; the text says what to fix.
    Platform::Transform* parent = GetTransform()->Parent();
    Platform::Console::Error("Please inject for GameObject: " + Name() + " - " +
                             (parent ? parent->Name() : std::string("null")));
}

// The registered base is Component, so the inherited targetFlyingAnimation is listed here by hand.
// The icon is registered as "CurrencyIcon" although the member starts with a small letter; lookups
// by name must use the registered spelling.
void FeatureCurrencyView::Register(Platform::Registry& registry) {
    registry
        .Add<FeatureCurrencyView>("FeatureCurrencyView", "Vesperin.Scripts.MVP.FeatureCurrencyView")
        .Base<Platform::Component>()
        .Field("targetFlyingAnimation", &FeatureCurrencyView::targetFlyingAnimation)
        .Field("currencyValueText", &FeatureCurrencyView::currencyValueText)
        .Field("currencyId", &FeatureCurrencyView::currencyId)
        .Field("animDuration", &FeatureCurrencyView::animDuration)
        .Field("CurrencyIcon", &FeatureCurrencyView::currencyIcon)
        .Field("defaultColor", &FeatureCurrencyView::defaultColor);
}

RP_REGISTER_CLASS(Features, FeatureCurrencyView)

}  // namespace Vesperin::Scripts::MVP
