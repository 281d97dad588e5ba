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
//
// App-open: from the launch count AOAStartSession on, each frame tries the first open until an
// ad shows or mAOAThreshHold seconds (local clock, from Initialize) have passed; a return from
// the background of at least MinPauseSecondToShowAoaAd seconds tries again, unless an own
// full-screen ad or a purchase had the foreground (that flag clears 1 s of game time after it
// ends, so it holds at time scale 0). With UseAoaAdmob only the network's app-open service is
// taken, without it only the others.
//
// Banners: the mediation banner (the first service's) or, when switched on remotely, the
// collapsible banner, which a new screen refreshes and a reload loop (one more per successful
// fetch) keeps loaded. An MREC is shown for a screen type, which may then keep it: any other
// screen shown, that screen closed, or an MREC loaded elsewhere takes it down and brings the
// bottom banner back. The set of such screens only grows.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "platform/device/DeviceClock.h"
#include "platform/di/Hooks.h"
#include "platform/di/Inject.h"
#include "platform/di/SignalBus.h"
#include "platform/reactive/Disposable.h"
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
namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter {
class IScreenPresenter;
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

    using IMRECAdService = Core::AdsServices::IMRECAdService;
    using IAOAAdService = Core::AdsServices::IAOAAdService;
    using ICollapsibleBannerAd = Core::AdsServices::ICollapsibleBannerAd;
    using AdViewPosition = Core::AdsServices::AdViewPosition;
    using BannerAdsPosition = Core::AdsServices::BannerAdsPosition;

    using Inject =
        Platform::Deps<ILogService, AdServicesConfig, Platform::SignalBus,
                       Platform::All<IAdServices>, Platform::All<IMRECAdService>,
                       Models::FeatureAdsControllerData, Models::FeatureGameSessionControllerData,
                       Platform::All<IAOAAdService>, Platform::Optional<FeatureToastController>,
                       Models::FeatureLevelDataControllerData, ThirdPartiesConfig,
                       Platform::Optional<IScreenManager>,
                       Platform::Optional<ICollapsibleBannerAd>>;

    FeatureAdsServices(std::shared_ptr<ILogService> logService,
                       std::shared_ptr<AdServicesConfig> adServicesConfig,
                       std::shared_ptr<Platform::SignalBus> signalBus,
                       std::vector<std::shared_ptr<IAdServices>> adServices,
                       std::vector<std::shared_ptr<IMRECAdService>> mrecAdServices,
                       std::shared_ptr<Models::FeatureAdsControllerData> adsController,
                       std::shared_ptr<Models::FeatureGameSessionControllerData> sessionController,
                       std::vector<std::shared_ptr<IAOAAdService>> aoaAdServices,
                       std::shared_ptr<FeatureToastController> toastController,
                       std::shared_ptr<Models::FeatureLevelDataControllerData> levelController,
                       std::shared_ptr<ThirdPartiesConfig> thirdPartiesConfig,
                       std::shared_ptr<IScreenManager> screenManager,
                       std::shared_ptr<ICollapsibleBannerAd> collapsibleBannerAd);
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

    // App-open, banner and MREC placement.
    ServiceImplementation::Configs::Ads::BannerLoadStrategy BannerLoadStrategy() const {
        return Settings().bannerLoadStrategy;
    }
    float LoadingTimeToShowAOA() const { return Settings().mAOAThreshHold; }
    // An app-open ad has been shown in this run (the loading screen waits for its close).
    virtual bool IsOpenedAOAFirstOpen() const { return isOpenedAOAFirstOpen_; }
    virtual void ShowMediationBanner(int width, int height);
    virtual void ShowCollapsibleBannerAd(int width, int height);
    virtual void HideBannerAd();
    virtual void HideCollapsibleBannerAd();
    // An MREC tied to the screen type TScreen.
    template <class TScreen>
    void ShowMREC(AdViewPosition position) {
        ShowMREC(std::type_index(typeid(TScreen)), position);
    }
    template <class TScreen>
    void CheckToShowCollapseOrMRect(AdViewPosition position) {
        CheckToShowCollapseOrMRect(std::type_index(typeid(TScreen)), position);
    }
    virtual void ShowMREC(std::type_index screen, AdViewPosition position);
    virtual void CheckToShowCollapseOrMRect(std::type_index screen, AdViewPosition position);
    virtual void HideMREC(AdViewPosition position);
    void HideAllMREC();
    bool IsMRectReady(AdViewPosition position);
    bool IsCurrentScreenCanShowMrec() const;
    void AddScreenCanShowMREC(std::type_index screen);
    // Tries to show an app-open ad now; nothing when none is ready.
    void ShowAOAAdsIfAvailable(bool isFireEligibleSignal);

    bool IsShowBannerAd = false;
    bool IsShowMRECAd = false;
    bool IsCheckFirstScreenShow = false;
    Platform::LocalTime LastCollapsibleBannerChangeGuid = Platform::LocalTime::min();
    bool IsRefreshingCollapsible = false;
    Platform::LocalTime StartLoadingAOATime{};
    Platform::LocalTime StartBackgroundTime{};
    bool IsCheckedShowFirstOpen = false;
    bool IsFiredFirstOpenEligibleSignal = false;
    std::set<std::type_index> screenCanShowMREC;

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
    void CheckFirstOpen();
    void OnApplicationPause(bool paused);
    void ClearForegroundFlagLater();
    using ScreenPtr = std::shared_ptr<
        Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::IScreenPresenter>;
    void OnCurrentScreen(const ScreenPtr& presenter);
    static std::type_index TypeOf(const ScreenPtr& presenter);
    void StartCollapsibleReloadLoop();
    bool IsNewCollapsibleRequest() const;
    double SecondsSince(Platform::LocalTime then) const;
    std::shared_ptr<IAdServices> FirstService() const;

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
    std::vector<std::shared_ptr<IMRECAdService>> mrecAdServices_;
    std::vector<std::shared_ptr<IAOAAdService>> aoaAdServices_;
    std::shared_ptr<ICollapsibleBannerAd> collapsibleBannerAd_;
    std::shared_ptr<Platform::IDisposable> currentScreenSubscription_;
    bool isOpenedAOAFirstOpen_ = false;
    std::function<void(bool)> onInterstitialFinishedAction;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The class name of a service, without its namespace (for the policy's log lines).
std::string ServiceClassName(const void* object, const std::type_info& type);
std::string ShortTypeName(const char* mangledName);

}  // namespace Vesperin::Scripts::Services
