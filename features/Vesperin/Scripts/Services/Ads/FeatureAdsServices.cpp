/*
 * Chooses an ad service for interstitial and rewarded requests, applies the rules on when an
 * interstitial may appear, and connects the ad, purchase, screen and application signals to the
 * class's state. Initialize must run before those signals are expected, and Tick must run each
 * frame to count ad-free time and drive the first app-open attempt. An accepted interstitial
 * resets that time, parks its callback and shows, directly or after the break popup; the closed or
 * failed signal later releases the callback. Services are tried in list order, and the first ready
 * one is used.
 */
#include "features/Vesperin/Scripts/Services/Ads/FeatureAdsServices.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <typeinfo>
#include <utility>

#include "features/Vesperin/Scripts/Loading/FeatureLoadingScreen.h"
#include "features/Vesperin/Scripts/Models/FeatureLevelDataControllerData.h"
#include "features/Vesperin/Scripts/Models/FeatureSettingControllers.h"
#include "features/Vesperin/Scripts/Services/BreakAds/FeatureBreakAdsPopupPresenter.h"
#include "features/Vesperin/Scripts/Services/FeatureToastController.h"
#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "framework/Scripts/UIModule/ScreenFlow/Signals/ScreenSignals.h"
#include "framework/Scripts/Utilities/ApplicationServices/ApplicationSignals.h"
#include "platform/async/Awaitables.h"
#include "platform/async/Scheduler.h"
#include "platform/async/Task.h"
#include "services/Core/AdsServices/AdsSignals.h"
#include "services/ServiceImplementation/AdsServices/AdMob/AdMobWrapper.h"
#include "services/ServiceImplementation/FireBaseRemoteConfig/IRemoteConfig.h"
#include "services/ServiceImplementation/IAPServices/IIapServices.h"

namespace Vesperin::Scripts::Services {

using namespace Core::AdsServices;
using Tovarin::Scripts::Utilities::LogService::LogLevel;

// The object pointer is unused; the name comes from the type_info alone. Callers therefore pass
// typeid of a reference to the object, which gives the concrete class.
std::string ServiceClassName(const void*, const std::type_info& type) {
    return ShortTypeName(type.name());
}

std::string ShortTypeName(const char* mangledName) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc that the caller owns, so it is copied into a
    // string and then released with free, which accepts null as well. If demangling fails, the
    // mangled name is used.
    char* demangled = abi::__cxa_demangle(mangledName, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangledName;
    std::free(demangled);
    // Keeps what follows the last "::", so "Game::Ads::Wrapper" becomes "Wrapper", and a name
    // without a namespace is returned whole.
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

namespace {

std::string NameOf(const IAdServices& service) {
    return ServiceClassName(&service, typeid(service));
}

bool Contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

}  // namespace

// Only stores the dependencies. Nothing is subscribed until Initialize runs.
FeatureAdsServices::FeatureAdsServices(
    std::shared_ptr<ILogService> logService, std::shared_ptr<AdServicesConfig> adServicesConfig,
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
    std::shared_ptr<ICollapsibleBannerAd> collapsibleBannerAd)
    : logService_(std::move(logService)),
      adServicesConfig_(std::move(adServicesConfig)),
      signalBus_(std::move(signalBus)),
      adServices_(std::move(adServices)),
      adsController_(std::move(adsController)),
      sessionController_(std::move(sessionController)),
      toastController_(std::move(toastController)),
      levelController_(std::move(levelController)),
      thirdPartiesConfig_(std::move(thirdPartiesConfig)),
      screenManager_(std::move(screenManager)),
      mrecAdServices_(std::move(mrecAdServices)),
      aoaAdServices_(std::move(aoaAdServices)),
      collapsibleBannerAd_(std::move(collapsibleBannerAd)) {}

// Returns a reference into the shared configuration rather than a copy, so a setting changed at
// run time counts from the next read.
ServiceImplementation::Configs::Ads::AdSettings& FeatureAdsServices::Settings() const {
    return thirdPartiesConfig_->mAdvertisingSettings;
}

void FeatureAdsServices::Initialize() {
    using namespace ServiceImplementation::IAPServices;
    using Tovarin::Scripts::UIModule::ScreenFlow::Signals::ScreenCloseSignal;
    using Tovarin::Scripts::UIModule::ScreenFlow::Signals::ScreenShowSignal;
    using Tovarin::Scripts::Utilities::ApplicationServices::ApplicationPauseSignal;
    signalBus_->Subscribe<InterstitialAdClosedSignal>([this](const InterstitialAdClosedSignal&) {
        EndInterstitial(true);
        // ShowInterstitialNow already zeroed the counter, but Tick may have added time while the
        // ad was open. Resetting again on close makes the interval start when the player is back
        // in the game.
        totalNoAdsPlayingTime = 0;
    });
    // A failed display reports false to the waiting callback and does not reset the counter a
    // second time.
    signalBus_->Subscribe<InterstitialAdDisplayedFailedSignal>(
        [this](const InterstitialAdDisplayedFailedSignal&) { EndInterstitial(false); });
    // A banner can appear after it was hidden or after ads were removed, as loading takes time. It
    // is destroyed when ads are removed and merely hidden when no banner is wanted at the moment.
    signalBus_->Subscribe<BannerAdPresentedSignal>([this](const BannerAdPresentedSignal&) {
        auto first = FirstService();
        if (!first) return;
        if (IsRemovedAds())
            first->DestroyBannerAd();
        else if (!IsShowBannerAd)
            first->HideBannedAd();
    });
    signalBus_->Subscribe<ApplicationPauseSignal>(
        [this](const ApplicationPauseSignal& s) { OnApplicationPause(s.PauseStatus); });
    signalBus_->Subscribe<CollapsibleBannerAdLoadFailedSignal>(
        [](const CollapsibleBannerAdLoadFailedSignal&) {});
    // The starting point from which CheckFirstOpen measures the loading time.
    StartLoadingAOATime = Platform::DeviceClock::LocalNow();
    signalBus_->Subscribe<InterstitialAdDisplayedSignal>(
        [this](const InterstitialAdDisplayedSignal&) {
            // Counted when the ad is displayed, not when it is requested, so an ad that fails to
            // display leaves the first-interstitial delay in force.
            ++totalInterstitialAdsShowedInSession;
            IsResumedFromAnotherServices = true;
        });
    signalBus_->Subscribe<RewardedAdDisplayedSignal>(
        [this](const RewardedAdDisplayedSignal&) { IsResumedFromAnotherServices = true; });
    // A purchase flow can pause the application just as a full-screen ad does, so it sets the same
    // flag.
    signalBus_->Subscribe<OnStartDoingIAPSignal>(
        [this](const OnStartDoingIAPSignal&) { IsResumedFromAnotherServices = true; });
    // From here on, each way an ad or a purchase can end starts the delayed clearing of the flag.
    // An ending without such a handler would leave the flag set and block app-open ads on resume.
    signalBus_->Subscribe<InterstitialAdClosedSignal>(
        [this](const InterstitialAdClosedSignal&) { ClearForegroundFlagLater(); });
    signalBus_->Subscribe<InterstitialAdDisplayedFailedSignal>(
        [this](const InterstitialAdDisplayedFailedSignal&) { ClearForegroundFlagLater(); });
    signalBus_->Subscribe<RewardedAdClosedSignal>(
        [this](const RewardedAdClosedSignal&) { ClearForegroundFlagLater(); });
    signalBus_->Subscribe<RewardedAdShowFailedSignal>(
        [this](const RewardedAdShowFailedSignal&) { ClearForegroundFlagLater(); });
    signalBus_->Subscribe<RewardInterstitialAdClosedSignal>(
        [this](const RewardInterstitialAdClosedSignal&) { ClearForegroundFlagLater(); });
    signalBus_->Subscribe<OnIAPPurchaseSuccessSignal>(
        [this](const OnIAPPurchaseSuccessSignal&) { ClearForegroundFlagLater(); });
    signalBus_->Subscribe<OnIAPPurchaseFailedSignal>(
        [this](const OnIAPPurchaseFailedSignal&) { ClearForegroundFlagLater(); });
    // Without a screen manager there is no banner refresh on screen changes; the rest of the class
    // still works.
    if (screenManager_)
        currentScreenSubscription_ = screenManager_->CurrentActiveScreen().Subscribe(
            [this](const ScreenPtr& presenter) { OnCurrentScreen(presenter); });
    signalBus_->Subscribe<ScreenShowSignal>([this](const ScreenShowSignal& s) {
        // The first screen shown in the session is let through without hiding anything.
        if (!IsCheckFirstScreenShow) {
            IsCheckFirstScreenShow = true;
            return;
        }
        // Moving to a screen that is not registered for MRECs takes them down. The close handler
        // below covers the other direction, when a registered screen goes away.
        if (s.ScreenPresenter && !screenCanShowMREC.count(TypeOf(s.ScreenPresenter))) HideAllMREC();
    });
    signalBus_->Subscribe<ScreenCloseSignal>([this](const ScreenCloseSignal& s) {
        if (s.ScreenPresenter && screenCanShowMREC.count(TypeOf(s.ScreenPresenter))) HideAllMREC();
    });
    signalBus_->Subscribe<MRecAdLoadedSignal>([this](const MRecAdLoadedSignal&) {
        // An MREC may finish loading after the player has left its screen, so the current screen
        // is checked again here.
        if (!IsCurrentScreenCanShowMrec()) HideAllMREC();
    });
    signalBus_->Subscribe<CollapsibleBannerAdLoadedSignal>(
        [](const CollapsibleBannerAdLoadedSignal&) {});
    signalBus_->Subscribe<BannerAdLoadedSignal>([](const BannerAdLoadedSignal&) {});
    signalBus_->Subscribe<
        ServiceImplementation::FireBaseRemoteConfig::RemoteConfigFetchedSucceededSignal>(
        [this](const ServiceImplementation::FireBaseRemoteConfig::
                   RemoteConfigFetchedSucceededSignal&) { StartCollapsibleReloadLoop(); });
}

void FeatureAdsServices::Tick() {
    Platform::Scheduler* scheduler = Platform::Scheduler::Current();
    if (!scheduler) return;
    // Unscaled time keeps the counter running while the game's time scale is zero. With
    // enableInterCappingTimeFocus on, a frame of 0.016 seconds is added and one of 3 seconds is
    // dropped; with it off both are added.
    const double delta = scheduler->GetClocks().UnscaledDeltaTime();
    // A long frame means the game was in the background or stalled: that is not play time.
    if (!Settings().enableInterCappingTimeFocus || delta < 1.0)
        totalNoAdsPlayingTime += static_cast<float>(delta);
    CheckFirstOpen();
}

// One service reporting removal is enough to treat ads as removed for the whole class.
bool FeatureAdsServices::IsRemovedAds() const {
    for (const auto& service : adServices_)
        if (service->IsRemoveAds()) return true;
    return false;
}

bool FeatureAdsServices::IsInterstitialAdReady(const std::string& placement) {
    for (const auto& service : adServices_)
        if (service->IsInterstitialAdReady(placement)) return true;
    return false;
}

bool FeatureAdsServices::IsRewardedAdReady(const std::string& placement) {
    for (const auto& service : adServices_)
        if (service->IsRewardedAdReady(placement)) return true;
    return false;
}

// Applies the fixed conditions first, then the time limits, and logs the inputs of both stages. It
// says nothing about whether an ad is loaded; ShowInterstitialAd checks that afterwards.
bool FeatureAdsServices::CanShowInterstitialAd(const std::string& placement, bool force) {
    const auto& config = *adServicesConfig_;
    const bool placementEnabled =
        config.EnableInterstitialAd && (Contains(config.InterstitialAdActivePlacements, "") ||
                                        Contains(config.InterstitialAdActivePlacements, placement));
    const int currentLevel = levelController_->CurrentLevel();
    logService_->Log("ShowInterstitialAd1 " + placement + " force " + (force ? "True" : "False") +
                         " this.adServicesConfig.EnableInterstitialAd " +
                         (placementEnabled ? "True" : "False") +
                         " this.levelDataController.CurrentLevel " + std::to_string(currentLevel) +
                         " this.adServicesConfig.InterstitialAdStartLevel " +
                         std::to_string(config.InterstitialAdStartLevel),
                     LogLevel::LOG);
    // These conditions come before the force check, so a forced request still cannot get past a
    // disabled placement, removed ads or the start level.
    if (!placementEnabled || IsRemovedAds()) return false;
    if (currentLevel < config.InterstitialAdStartLevel) return false;

    // A placement's own capping replaces the general interval when it is zero or more. With a
    // general interval of 60, an entry of 20 gives 20, and an entry of -1 keeps 60.
    float interval = static_cast<float>(config.InterstitialAdInterval);
    const auto& capping = Settings().CustomInterstitialCappingTime;
    if (auto found = capping.find(placement);
        found != capping.end() && found->second.AndroidCapping >= 0)
        interval = static_cast<float>(found->second.AndroidCapping);
    // An OpenTime below 2 selects DelayFirstInterstitialAdInterval, and from 2 on
    // DelayFirstInterNewSession applies.
    const float firstDelay = static_cast<float>(sessionController_->OpenTime() < 2
                                                    ? config.DelayFirstInterstitialAdInterval
                                                    : config.DelayFirstInterNewSession);
    const bool belowInterval = totalNoAdsPlayingTime < interval;
    const bool belowFirstDelay = totalNoAdsPlayingTime < firstDelay;
    logService_->Log("ShowInterstitialAd2 " + placement + " force " + (force ? "True" : "False") +
                         " check1 " + (belowInterval ? "True" : "False") + " check2 " +
                         (belowFirstDelay ? "True" : "False"),
                     LogLevel::LOG);
    // Force skips the two time limits and nothing else.
    if (force) return true;
    // The interval applies to each unforced request, the first delay only until one interstitial
    // has been displayed in the session. With an interval of 30 and a first delay of 90, a request
    // at 45 seconds is refused as the first ad but accepted after an earlier one.
    if (belowInterval || (totalInterstitialAdsShowedInSession == 0 && belowFirstDelay)) {
        logService_->Warning("InterstitialAd was not passed interval");
        return false;
    }
    return true;
}

// Builds text for the log only, such as "FirstService: True, SecondService: False"; the choice of
// a service is made separately by the callers.
std::string FeatureAdsServices::ReadinessList(bool rewarded, const std::string& placement) const {
    std::string list;
    for (const auto& service : adServices_) {
        const bool ready = rewarded ? service->IsRewardedAdReady(placement)
                                    : service->IsInterstitialAdReady(placement);
        if (!list.empty()) list += ", ";
        list += NameOf(*service) + ": " + (ready ? "True" : "False");
    }
    return list;
}

// True means the request was accepted, not that the ad has been seen. A refusal calls the callback
// with false before returning; an accepted request calls it later through EndInterstitial, with
// true on close and false on a failed display.
bool FeatureAdsServices::ShowInterstitialAd(const std::string& placement,
                                            std::function<void(bool)> onShowInterstitialFinished,
                                            bool force) {
    if (!CanShowInterstitialAd(placement, force)) {
        if (onShowInterstitialFinished) onShowInterstitialFinished(false);
        return false;
    }
    signalBus_->Fire(InterstitialAdEligibleSignal(placement));
    logService_->Log("ShowInterstitialAd " + placement + " - " + ReadinessList(false, placement),
                     LogLevel::LOG);
    std::shared_ptr<IAdServices> chosen;
    // The first ready service wins, so the order of the list is the order of priority.
    for (const auto& service : adServices_)
        if (service->IsInterstitialAdReady(placement)) {
            chosen = service;
            break;
        }
    if (!chosen) {
        logService_->Warning("InterstitialAd was not loaded");
        if (onShowInterstitialFinished) onShowInterstitialFinished(false);
        return false;
    }
    logService_->Log("ShowInterstitialAd " + placement + " - " + NameOf(*chosen), LogLevel::LOG);
    if (Settings().enableBreakAds)
        StartBreakAds(chosen, placement, std::move(onShowInterstitialFinished));
    else
        ShowInterstitialNow(chosen, placement, std::move(onShowInterstitialFinished));
    return true;
}

void FeatureAdsServices::ShowInterstitialNow(const std::shared_ptr<IAdServices>& service,
                                             const std::string& placement,
                                             std::function<void(bool)> onFinished) {
    // The count restarts at the show call, so a second request right after it is already below a
    // positive interval.
    totalNoAdsPlayingTime = 0;
    signalBus_->Fire(InterstitialAdCalledSignal(
        placement, AdInfo(service->AdPlatform(), placement, "Interstitial", "", "", 0, "USD")));
    adsController_->UpdateWatchedInterstitialAds();
    IsResumedFromAnotherServices = true;
    // The flag and the callback are set before the service is called, because the service might
    // report the result during that call, and EndInterstitial must then find the callback.
    onInterstitialFinishedAction = std::move(onFinished);
    service->ShowInterstitialAd(placement);
}

namespace {

// The break-ads step: the popup opened (a popup that cannot open is logged and the ad still
// shows), half a second of unscaled time, then the show; once started it always reaches the show.
Platform::Task<void> BreakAdsStep(std::weak_ptr<bool> alive,
                                  std::shared_ptr<FeatureAdsServices::IScreenManager> screens,
                                  std::shared_ptr<FeatureAdsServices::ILogService> log,
                                  std::function<void()> show) {
    if (screens) {
        try {
            auto open = screens->OpenScreen<BreakAds::FeatureBreakAdsPopupPresenter>();
            co_await open;
        } catch (const std::exception& e) {
            if (log) log->Exception(e, "The break-ads popup did not open");
        }
    }
    // Unscaled time lets the wait end even when the game's time scale is zero.
    auto wait = Platform::Delay(0.5, Platform::ClockKind::Unscaled);
    co_await wait;
    // The show callback uses the service object, so it runs only while the alive token is valid.
    if (auto live = alive.lock(); live && *live) show();
}

}  // namespace

void FeatureAdsServices::StartBreakAds(std::shared_ptr<IAdServices> service, std::string placement,
                                       std::function<void(bool)> onFinished) {
    // The lambda owns the service, the placement and the callback, since the caller's variables
    // are gone by the time the popup step ends. It is mutable because it moves the callback out,
    // so it is meant to run once.
    BreakAdsStep(alive_, screenManager_, logService_,
                 [this, service = std::move(service), placement = std::move(placement),
                  onFinished = std::move(onFinished)]() mutable {
                     ShowInterstitialNow(service, placement, std::move(onFinished));
                 })
        .Forget();
}

void FeatureAdsServices::EndInterstitial(bool closed) {
    // The callback is taken out and the member cleared before the call, because the callback may
    // request another interstitial that stores its own action; clearing afterwards would erase it.
    // A further end signal then finds an empty member. The explicit nullptr is needed since a
    // moved-from std::function has no guaranteed state.
    auto callback = std::move(onInterstitialFinishedAction);
    onInterstitialFinishedAction = nullptr;
    if (callback) callback(closed);
}

void FeatureAdsServices::ShowRewardedAd(const std::string& placement,
                                        std::function<void()> onComplete,
                                        std::function<void()> onFail) {
    const auto& config = *adServicesConfig_;
    // With rewarded ads switched off or a free placement, the player gets the reward at once. No
    // ad signal is fired and the watched count does not change.
    if (!config.EnableRewardedAd || Contains(config.RewardedAdFreePlacements, placement)) {
        if (onComplete) onComplete();
        return;
    }
    signalBus_->Fire(RewardedAdEligibleSignal(placement));
    logService_->Log("ShowRewardedAd " + placement + " - " + ReadinessList(true, placement),
                     LogLevel::LOG);
    std::shared_ptr<IAdServices> chosen;
    for (const auto& service : adServices_)
        if (service->IsRewardedAdReady(placement)) {
            chosen = service;
            break;
        }
    if (!chosen) {
        logService_->Warning("Rewarded was not loaded");
        // The caller learns of the failure before the toast appears. The toast is optional, as the
        // controller may be null.
        if (onFail) onFail();
        if (toastController_)
            toastController_->ShowToast("There is no Ads!", 0, 0, ToastPosition::Center);
        return;
    }
    logService_->Log("ShowRewardedAd " + placement + " - " + NameOf(*chosen), LogLevel::LOG);
    signalBus_->Fire(RewardedAdCalledSignal(
        placement, AdInfo(chosen->AdPlatform(), placement, "Rewarded", "", "", 0, "USD")));
    adsController_->UpdateWatchedRewardedAds();
    IsResumedFromAnotherServices = true;
    // The ad service may keep the completion callback longer than this object lives, so the token
    // is captured along with this.
    std::weak_ptr<bool> alive = alive_;
    chosen->ShowRewardedAd(
        placement,
        [this, alive, onComplete = std::move(onComplete)] {
            // The caller's callback does not depend on this object and runs in either case. The
            // members below are touched only after the token check, which must therefore stay
            // first in the condition.
            if (onComplete) onComplete();
            auto live = alive.lock();
            if (live && *live && adServicesConfig_->ResetInterAdIntervalAfterRewardAd)
                totalNoAdsPlayingTime = 0;
        },
        std::move(onFail));
}

void FeatureAdsServices::RewardedAdOffer(const std::string& placement) {
    signalBus_->Fire(RewardedAdOfferSignal(placement));
}

void FeatureAdsServices::RemoveAds() {
    // The order matters: HideAllMREC can bring back the plain banner through the first service, so
    // that banner is destroyed after it. The signal goes out last, when listeners can rely on the
    // teardown calls having been made.
    for (const auto& service : adServices_) service->RemoveAds();
    HideAllMREC();
    if (collapsibleBannerAd_) collapsibleBannerAd_->DestroyCollapsibleBannerAd();
    if (!adServices_.empty()) adServices_.front()->DestroyBannerAd();
    signalBus_->Fire(Signals::FeatureOnRemoveAdsSucceedSignal());
}

}  // namespace Vesperin::Scripts::Services
