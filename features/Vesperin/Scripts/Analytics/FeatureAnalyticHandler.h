#pragma once
// FeatureAnalyticHandler: turns what happens in the game into analytics. It listens to the
// feature signals (tutorial, level started, ended and skipped, currency changes, button presses),
// the screen-shown signal and the ad signals; for each it asks the one event factory for the
// event, writes user properties and adds a few custom events of its own ("play_level_{n}",
// "Enter_<screen>", "Inters_Eligible_", "Inters_Display_", "Reward_Eligible_",
// "Reward_Display_" + placement), and hands every event to the hub. AdRevenueSignal is the
// factory's own business.
//
// Construction refuses any number of factories but one, with the texts "Error: No analytic event
// factory found. ..." and "Error: More than one analytic event factory found. ...". Initialize
// starts the hub, then subscribes; Dispose removes every subscription.
//
// Track: every factory's ForceUpdateAllProperties first; a CustomEvent (exactly) without a name
// is dropped. "Enter_" names come from the presenter's registered short class name with every
// "Screen", then "Popup", then "Presenter" removed (MainScreenPresenter -> Enter_Main).
// "total_interstitial_ads" and "total_rewarded_ads" carry the persisted watched-ad counters.
#include <memory>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/Analytics/FeatureAnalyticEventFactory.h"
#include "platform/di/Hooks.h"
#include "platform/di/Inject.h"
#include "platform/di/SignalBus.h"
#include "services/Core/Analytics/IAnalyticServices.h"

namespace Vesperin::Scripts::Models {
class FeatureLevelDataControllerData;
class FeatureInventoryDataControllerData;
class FeatureAdsControllerData;
}  // namespace Vesperin::Scripts::Models

namespace Vesperin::Scripts::Analytics {

class FeatureAnalyticHandler : public Platform::IInitializable, public Platform::IDisposableHook {
public:
    FeatureAnalyticHandler(
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<Core::Analytics::IAnalyticServices> analyticServices,
        std::vector<std::shared_ptr<IFeatureBaseAnalyticEventFactory>> analyticEventFactories,
        std::shared_ptr<Models::FeatureLevelDataControllerData> levelDataController,
        std::shared_ptr<Models::FeatureInventoryDataControllerData> inventoryDataController,
        std::shared_ptr<Models::FeatureAdsControllerData> adsDataController);
    ~FeatureAnalyticHandler() override;

    void Initialize() override;
    void Dispose() override;

    void Track(const EventPtr& trackedEvent);
    // "Enter_" + the class name without "Screen", "Popup" and "Presenter".
    static std::string ScreenEventName(const std::string& presenterClassName);

protected:
    virtual void InterstitialAdDisplayedHandler(const std::string& placement);

private:
    template <class S, class F>
    void On(F&& handler);
    void ForEachFactory(const std::function<void(IFeatureBaseAnalyticEventFactory&)>& step);
    void TrackCustom(const std::string& name);
    void SetProperty(const std::string& name, Core::Analytics::EventValue value);
    int CurrentLevel() const;
    void RewardedDisplayed(const std::string& placement);

    std::shared_ptr<Platform::SignalBus> signalBus_;
    std::shared_ptr<Core::Analytics::IAnalyticServices> analyticServices_;
    std::vector<std::shared_ptr<IFeatureBaseAnalyticEventFactory>> factories_;
    std::shared_ptr<Models::FeatureLevelDataControllerData> levelData_;
    std::shared_ptr<Models::FeatureInventoryDataControllerData> inventoryData_;
    std::shared_ptr<Models::FeatureAdsControllerData> adsData_;
    std::vector<Platform::SignalToken> tokens_;
};

}  // namespace Vesperin::Scripts::Analytics
