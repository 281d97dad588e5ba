#pragma once
// FeatureCurrencyView: a counter of one currency's balance, and the place its coins fly to.
//
// Injection (Constructor, run by the scene's container at creation): keeps the signal bus and the
// inventory, then Initialize (subscribes to FeatureOnUpdateCurrencySignal once, shows the balance
// of currencyId, which makes its entry, and remembers the label's colour as defaultColor), then
// ResetState (icon scale 1, the count stopped, the label back to defaultColor).
//
// On an update of its currency: the icon pulses to 1.2 and back twice (4 legs of animDuration/4),
// the running count stops, the label turns red for a loss or green for a gain, and the number
// counts from FinalValue - Amount to FinalValue over animDuration; at the end it shows FinalValue
// and resets. Both run on unscaled time, so with the default 1.5 s they end together. An update of
// another currency changes nothing; a second update during a count restarts it from its own start.
//
// Destroyed: the subscription is removed. A counter that was never injected logs "Please inject
// for GameObject: <name> - <parent>" at error level (it never ends the program). A currencyId
// missing from the currency table fails the injection with the table's missing-id error.
// Main thread only.
#include <memory>
#include <string>

#include "features/Vesperin/Scripts/MVP/FeatureFlyingAnimationView.h"
#include "features/Vesperin/Scripts/Services/FeatureRewardAnimationHooks.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace Platform {
class Registry;
class RectTransform;
}  // namespace Platform

namespace Vesperin::Scripts::Models {
class FeatureInventoryDataControllerData;
}
namespace Vesperin::Scripts::Signals {
struct FeatureOnUpdateCurrencySignal;
}

namespace Vesperin::Scripts::MVP {

class FeatureCurrencyView : public FeatureFlyingAnimationView,
                            public Services::IFeatureCurrencyCounter {
public:
    FeatureCurrencyView() = default;
    FeatureCurrencyView(const FeatureCurrencyView& other);
    ~FeatureCurrencyView() override;

    void Constructor(std::shared_ptr<Platform::SignalBus> bus,
                     std::shared_ptr<Models::FeatureInventoryDataControllerData> inventory);
    void Initialize();
    void ResetState();
    void UpdateData(int value);

    std::string CurrencyKey() const override { return currencyId; }
    Platform::RectTransform* CurrencyIcon() const override;

    static void Register(Platform::Registry& registry);

    std::shared_ptr<Platform::SignalBus> signalBus;
    std::shared_ptr<Models::FeatureInventoryDataControllerData> featureInventoryDataControllerData;
    Platform::Handle<Platform::Text> currencyValueText;
    std::string currencyId;
    float animDuration = 1.5f;
    Platform::Handle<Platform::GameObject> currencyIcon;
    Platform::Tween updateCurrencyTween;
    Platform::Color defaultColor{1, 1, 1, 1};

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneMap& map) override;

private:
    void OnUpdateCurrency(const Signals::FeatureOnUpdateCurrencySignal& signal);
    void StopPulse();

    Platform::SignalToken token_;
    Platform::Tween pulse_;
};

}  // namespace Vesperin::Scripts::MVP
