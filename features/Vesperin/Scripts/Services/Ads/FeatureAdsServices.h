#pragma once
// FeatureAdsServices: the one place that decides whether an ad may be shown. Screens call it with
// a placement (the button or feature asking) and go on in the callback.
//
// Interstitial: the gate checks, in order, that interstitials are on for the placement (the
// active list holding "" means every placement), that ads are not removed, the start level, and,
// unless forced, the interval clock against the interval (a per-placement capping of 0 or more
// replaces it) and, before the run's first interstitial, against the first delay. A refusal
// calls the callback with false at once and fires nothing. Otherwise the first ready service
// shows it (after the break-ads popup and half a second of unscaled time when the local settings
// ask for it); the callback answers true when the ad closes, false when it fails to display.
// Only one callback is held: a second show replaces the first caller's, which is never called.
//
// Rewarded: off, or a free placement, grants at once. Otherwise the first ready service shows it;
// none ready calls onFail, then the toast "There is no Ads!". The called signal is fired here,
// once per show: the ad services must not fire it again.
//
// The interval clock adds each frame's unscaled time (under enableInterCappingTimeFocus a frame
// of a second or more adds nothing) and is reset when an interstitial is handed to a service,
// when one closes, and when a rewarded ad completes while ResetInterAdIntervalAfterRewardAd.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "platform/di/Hooks.h"
#include "platform/di/Inject.h"
#include "platform/di/SignalBus.h"
#include "services/Core/AdsServices/IAdServices.h"
#include "services/ServiceImplementation/Configs/Ads/AdSettings.h"

namespace Vesperin::Scripts::Models {
class FeatureAdsControllerData;
class FeatureGameSessionControllerData;
class FeatureLevelDataControllerData;
}  // namespace Vesperin::Scripts::Models

namespace Tovarin::Scripts::UIModule::ScreenFlow::Managers {
class IScreenManager;
}

namespace Vesperin::Scripts::Services {

class FeatureToastController;

class FeatureAdsServices : public Platform::IInitializable, public Platform::ITickable {
public:
    using ILogService = Tovarin::Scripts::Utilities::LogService::ILogService;
    using IAdServices = Core::AdsServices::IAdServices;
    using IScreenManager = Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager;
    using AdServicesConfig = ServiceImplementation::Configs::Ads::AdServicesConfig;
    using ThirdPartiesConfig = ServiceImplementation::Configs::Ads::ThirdPartiesConfig;

    using Inject = Platform::Deps<
        ILogService, AdServicesConfig, Platform::SignalBus, Platform::All<IAdServices>,
        Models::FeatureAdsControllerData, Models::FeatureGameSessionControllerData,
        Platform::Optional<FeatureToastController>, Models::FeatureLevelDataControllerData,
        ThirdPartiesConfig, Platform::Optional<IScreenManager>>;

    FeatureAdsServices(std::shared_ptr<ILogService> logService,
                       std::shared_ptr<AdServicesConfig> adServicesConfig,
                       std::shared_ptr<Platform::SignalBus> signalBus,
                       std::vector<std::shared_ptr<IAdServices>> adServices,
                       std::shared_ptr<Models::FeatureAdsControllerData> adsController,
                       std::shared_ptr<Models::FeatureGameSessionControllerData> sessionController,
                       std::shared_ptr<FeatureToastController> toastController,
                       std::shared_ptr<Models::FeatureLevelDataControllerData> levelController,
                       std::shared_ptr<ThirdPartiesConfig> thirdPartiesConfig,
                       std::shared_ptr<IScreenManager> screenManager);
    virtual ~FeatureAdsServices() = default;

    void Initialize() override;
    void Tick() override;

    virtual bool IsInterstitialAdReady(const std::string& placement);
    virtual bool ShowInterstitialAd(const std::string& placement,
                                    std::function<void(bool)> onShowInterstitialFinished = {},
                                    bool force = false);
    virtual void ShowRewardedAd(const std::string& placement, std::function<void()> onComplete,
                                std::function<void()> onFail = {});
    virtual bool IsRewardedAdReady(const std::string& placement);
    virtual void RewardedAdOffer(const std::string& placement);
    void RemoveAds();
    bool IsRemovedAds() const;

    // App-open, banner and MREC placement. Until the app-open and MREC services exist these
    // stand in: no app-open ad ever opens at the first open, and the banner calls do nothing.
    ServiceImplementation::Configs::Ads::BannerLoadStrategy BannerLoadStrategy() const {
        return Settings().bannerLoadStrategy;
    }
    float LoadingTimeToShowAOA() const { return Settings().mAOAThreshHold; }
    virtual bool IsOpenedAOAFirstOpen() const { return false; }
    virtual void ShowMediationBanner(int /*width*/, int /*height*/) {}
    virtual void ShowCollapsibleBannerAd(int /*width*/, int /*height*/) {}
    virtual void HideBannerAd() {}
    virtual void HideCollapsibleBannerAd() {}
    template <class TScreen>
    void CheckToShowCollapseOrMRect(Core::AdsServices::AdViewPosition /*position*/) {}

    float totalNoAdsPlayingTime = 0;
    int totalInterstitialAdsShowedInSession = 0;
    bool IsResumedFromAnotherServices = false;

private:
    bool CanShowInterstitialAd(const std::string& placement, bool force);
    std::string ReadinessList(bool rewarded, const std::string& placement) const;
    void ShowInterstitialNow(const std::shared_ptr<IAdServices>& service,
                             const std::string& placement, std::function<void(bool)> onFinished);
    void StartBreakAds(std::shared_ptr<IAdServices> service, std::string placement,
                       std::function<void(bool)> onFinished);
    void EndInterstitial(bool closed);
    ServiceImplementation::Configs::Ads::AdSettings& Settings() const;

    std::shared_ptr<ILogService> logService_;
    std::shared_ptr<AdServicesConfig> adServicesConfig_;
    std::shared_ptr<Platform::SignalBus> signalBus_;
    std::vector<std::shared_ptr<IAdServices>> adServices_;
    std::shared_ptr<Models::FeatureAdsControllerData> adsController_;
    std::shared_ptr<Models::FeatureGameSessionControllerData> sessionController_;
    std::shared_ptr<FeatureToastController> toastController_;
    std::shared_ptr<Models::FeatureLevelDataControllerData> levelController_;
    std::shared_ptr<ThirdPartiesConfig> thirdPartiesConfig_;
    std::shared_ptr<IScreenManager> screenManager_;
    std::function<void(bool)> onInterstitialFinishedAction;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The class name of a service, without its namespace (for the policy's log lines).
std::string ServiceClassName(const void* object, const std::type_info& type);

}  // namespace Vesperin::Scripts::Services
