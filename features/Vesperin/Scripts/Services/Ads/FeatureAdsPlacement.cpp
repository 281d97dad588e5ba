// FeatureAdsServices: app-open, banners, the collapsible banner and MRECs.
#include <algorithm>
#include <sstream>

#include "features/Vesperin/Scripts/Loading/FeatureLoadingScreen.h"
#include "features/Vesperin/Scripts/Models/FeatureSettingControllers.h"
#include "features/Vesperin/Scripts/Services/Ads/FeatureAdsServices.h"
#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "platform/async/Awaitables.h"
#include "platform/async/Task.h"
#include "services/Core/AdsServices/AdsSignals.h"
#include "services/ServiceImplementation/AdsServices/AdMob/AdMobWrapper.h"

namespace Vesperin::Scripts::Services {

using namespace Core::AdsServices;
using Tovarin::Scripts::Utilities::LogService::LogLevel;

namespace {

const char* Bool(bool value) {
    return value ? "True" : "False";
}

std::string Number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

constexpr int kBannerWidth = 320;
constexpr int kBannerHeight = 50;

}  // namespace

// Banner calls go to the first service in the list, so the list order decides who serves them.
// With an empty list the result is null and callers have to check it.
std::shared_ptr<IAdServices> FeatureAdsServices::FirstService() const {
    return adServices_.empty() ? nullptr : adServices_.front();
}

double FeatureAdsServices::SecondsSince(Platform::LocalTime then) const {
    // LocalTime::min() stands for "never happened". The huge result makes any ordinary interval
    // count as elapsed, and returning early avoids subtracting from the smallest time value, which
    // could overflow.
    if (then == Platform::LocalTime::min()) return 1e18;
    return std::chrono::duration<double>(Platform::DeviceClock::LocalNow() - then).count();
}

std::type_index FeatureAdsServices::TypeOf(const ScreenPtr& presenter) {
    // typeid must be applied to the dereferenced object to yield the concrete presenter class; on
    // the pointer it would give the pointer's own type. The presenter must not be null.
    const auto& object = *presenter;
    return std::type_index(typeid(object));
}

// ---- App-open ----

void FeatureAdsServices::CheckFirstOpen() {
    // Tick calls this every frame, so it keeps retrying until an app-open ad is shown or the
    // loading time passes the threshold. With a threshold of 5, a frame at 3 seconds still tries
    // to show an ad, while a frame at 5.1 seconds logs, sets the flag and ends the attempts.
    if (IsCheckedShowFirstOpen) return;
    if (sessionController_->OpenTime() < adServicesConfig_->AOAStartSession) return;
    // The retries would otherwise fire the eligible signal on each frame. For the same reason the
    // call below passes false, so that ShowAOAAdsIfAvailable does not fire it again.
    if (!IsFiredFirstOpenEligibleSignal) {
        signalBus_->Fire(AppOpenEligibleSignal(""));
        IsFiredFirstOpenEligibleSignal = true;
    }
    const double seconds = SecondsSince(StartLoadingAOATime);
    if (seconds <= Settings().mAOAThreshHold) {
        ShowAOAAdsIfAvailable(false);
        return;
    }
    logService_->Log("AOA loading time for first open over the threshold " + Number(seconds) +
                         " > " + Number(Settings().mAOAThreshHold) + "!",
                     LogLevel::LOG);
    IsCheckedShowFirstOpen = true;
}

void FeatureAdsServices::ShowAOAAdsIfAvailable(bool isFireEligibleSignal) {
    if (!adServicesConfig_->EnableAOAAd) return;
    if (isFireEligibleSignal) signalBus_->Fire(AppOpenEligibleSignal(""));
    const bool useAdMob = adServicesConfig_->UseAoaAdmob;
    std::shared_ptr<IAOAAdService> chosen;
    for (const auto& service : aoaAdServices_) {
        if (!service->IsAOAReady()) continue;
        const bool isAdMob = dynamic_cast<ServiceImplementation::AdsServices::AdMob::AdMobWrapper*>(
                                 service.get()) != nullptr;
        // The ready service must also be of the configured kind: with UseAoaAdmob set only an
        // AdMobWrapper matches, without it only another class does. There is no fallback to the
        // other kind; the method then returns without showing.
        if (isAdMob == useAdMob) {
            chosen = service;
            break;
        }
    }
    if (!chosen) return;
    signalBus_->Fire(AppOpenCalledSignal(""));
    chosen->ShowAOAAds();
    // The flag has to be read before the next line sets it. It is still false when the first-open
    // check shows its ad, so the collapsible banner is left alone then; once it is set, a later
    // app-open ad swaps that banner for the plain one.
    if (IsCheckedShowFirstOpen) HideCollapsibleBannerAd();
    IsCheckedShowFirstOpen = true;
    isOpenedAOAFirstOpen_ = true;
}

void FeatureAdsServices::OnApplicationPause(bool paused) {
    if (paused) {
        StartBackgroundTime = Platform::DeviceClock::LocalNow();
        return;
    }
    // The time away is measured from the matching pause event. With a minimum of 10 seconds, a
    // return after 4 seconds is only logged.
    const double seconds = SecondsSince(StartBackgroundTime);
    if (seconds < adServicesConfig_->MinPauseSecondToShowAoaAd) {
        logService_->Log("AOA background time: " + Number(seconds), LogLevel::LOG);
        return;
    }
    // Full-screen ads and purchases also pause the application. The flag marks such a return, so
    // that it is not answered with an app-open ad.
    if (IsResumedFromAnotherServices || IsRemovedAds()) return;
    ShowAOAAdsIfAvailable(true);
}

namespace {

// The callback captures the service object, which may be gone when the wait ends, so it runs only
// if the alive token still exists and holds true. The arguments are taken by value because the
// coroutine frame must keep them across the co_await.
Platform::Task<> AfterGameSeconds(double seconds, std::weak_ptr<bool> alive,
                                  std::function<void()> then) {
    auto wait = Platform::Delay(seconds, Platform::ClockKind::Scaled);
    co_await wait;
    if (auto live = alive.lock(); live && *live) then();
}

}  // namespace

void FeatureAdsServices::ClearForegroundFlagLater() {
    // The flag stays set for one more second of scaled time, so a resume event that arrives
    // shortly after the ad or purchase has ended is still recognised as a return from it.
    AfterGameSeconds(1.0, alive_, [this] { IsResumedFromAnotherServices = false; }).Forget();
}

// ---- Banners ----

namespace {

Platform::Task<> WhenInitialised(std::shared_ptr<IAdServices> service, std::weak_ptr<bool> alive,
                                 std::function<void()> then) {
    // The raw pointer stays valid while polling because the shared_ptr parameter lives in the
    // coroutine frame. If the service never becomes initialised, the callback never runs.
    IAdServices* raw = service.get();
    std::function<bool()> ready = [raw] { return raw->IsAdsInitialized(); };
    auto wait = Platform::WaitUntil(ready);
    co_await wait;
    if (auto live = alive.lock(); live && *live) then();
}

}  // namespace

void FeatureAdsServices::ShowMediationBanner(int width, int height) {
    if (IsRemovedAds()) return;
    auto first = FirstService();
    if (!first) return;
    WhenInitialised(first, alive_, [this, first, width, height] {
        const IAdServices& service = *first;
        logService_->Log(
            "InternalShowMediationBannerAd " + ServiceClassName(&service, typeid(service)),
            LogLevel::LOG);
        first->ShowBannerAd(Settings().mBannerPosition, width, height);
        signalBus_->Fire(Signals::FeatureOnUpdateBannerStateSignal(true));
    }).Forget();
}

bool FeatureAdsServices::IsNewCollapsibleRequest() const {
    // A refresh follows the configuration switch alone; other requests go by the time since the
    // last new one. With an interval of 30, a request after 12 seconds is not new and one after 30
    // seconds is.
    if (IsRefreshingCollapsible) return adServicesConfig_->CollapsibleBannerExpandOnRefreshEnabled;
    return SecondsSince(LastCollapsibleBannerChangeGuid) >=
           adServicesConfig_->CollapsibleBannerADInterval;
}

void FeatureAdsServices::ShowCollapsibleBannerAd(int, int) {
    if (IsRemovedAds() || IsShowMRECAd) return;
    // Set before the wait for initialisation, because the BannerAdPresentedSignal handler hides a
    // banner that appears while this flag is false.
    IsShowBannerAd = true;
    auto first = FirstService();
    if (!first) return;
    WhenInitialised(first, alive_, [this, first] {
        const auto& config = *adServicesConfig_;
        logService_->Log(std::string("ShowCollapsible ") + Bool(config.EnableBannerAd) + " " +
                             Bool(config.EnableBannerAd),
                         LogLevel::LOG);
        // The screen can change while the service initialises, so the MREC condition is checked
        // again after the wait.
        if (IsCurrentScreenCanShowMrec()) return;
        if (!config.EnableBannerAd) return;
        if (config.EnableCollapsibleBanner) {
            const bool refreshing = IsRefreshingCollapsible;
            // This must be evaluated before the timestamp is renewed and before the refresh flag
            // is cleared, since it reads both.
            const bool newRequest = IsNewCollapsibleRequest();
            if (newRequest) LastCollapsibleBannerChangeGuid = Platform::DeviceClock::LocalNow();
            if (IsShowMRECAd) return;
            // The plain banner is taken down first so that it does not stay up beside the
            // collapsible one.
            first->HideBannedAd();
            if (collapsibleBannerAd_)
                collapsibleBannerAd_->ShowCollapsibleBannerAd(newRequest,
                                                              Settings().mBannerPosition);
            logService_->Log(
                std::string("ShowCollapsibleBannerAd refreshing: ") + Bool(refreshing) +
                    ", expandOnRefresh: " + Bool(config.CollapsibleBannerExpandOnRefreshEnabled) +
                    ", useNewGuid: " + Bool(newRequest),
                LogLevel::LOG);
            IsRefreshingCollapsible = false;
        }
        signalBus_->Fire(Signals::FeatureOnUpdateBannerStateSignal(true));
    }).Forget();
}

void FeatureAdsServices::HideBannerAd() {
    // Clearing the flag first means that a banner presented late is hidden again by the handler in
    // Initialize.
    IsShowBannerAd = false;
    if (collapsibleBannerAd_) collapsibleBannerAd_->DestroyCollapsibleBannerAd();
    if (auto first = FirstService()) first->HideBannedAd();
    signalBus_->Fire(Signals::FeatureOnUpdateBannerStateSignal(false));
    logService_->Log("HideBannerAd", LogLevel::LOG);
}

void FeatureAdsServices::HideCollapsibleBannerAd() {
    // This replaces the collapsible banner with the plain one rather than leaving the place empty.
    // IsShowBannerAd is not touched; use HideBannerAd to remove both kinds.
    if (collapsibleBannerAd_) collapsibleBannerAd_->DestroyCollapsibleBannerAd();
    if (auto first = FirstService())
        first->ShowBannerAd(BannerAdsPosition::Bottom, kBannerWidth, kBannerHeight);
}

namespace {

Platform::Task<> CollapsibleReloadLoop(std::weak_ptr<bool> alive, std::function<bool()> keepGoing,
                                       std::function<void()> load) {
    for (;;) {
        // The token is checked before keepGoing and load because both use the service object.
        // Looping back here repeats the check after each wait. The first load happens at once,
        // later ones a second of scaled time apart.
        if (auto live = alive.lock(); !live || !*live) co_return;
        if (!keepGoing()) co_return;
        load();
        auto wait = Platform::Delay(1.0, Platform::ClockKind::Scaled);
        co_await wait;
    }
}

}  // namespace

void FeatureAdsServices::StartCollapsibleReloadLoop() {
    // Each successful fetch starts one more loop.
    CollapsibleReloadLoop(
        alive_, [this] { return !IsRemovedAds() && adServicesConfig_->EnableCollapsibleBanner; },
        [this] {
            // Loading only asks whether the request would be new; the timestamp is renewed when
            // the banner is shown.
            if (collapsibleBannerAd_)
                collapsibleBannerAd_->LoadCollapsibleBannerAd(IsNewCollapsibleRequest(),
                                                              Settings().mBannerPosition);
        })
        .Forget();
}

void FeatureAdsServices::OnCurrentScreen(const ScreenPtr& presenter) {
    if (!presenter) return;
    const auto& settings = Settings();
    if (!settings.mCollapsibleRefreshOnScreenShow) return;
    const auto& object = *presenter;
    // The ignore list is compared with the short class name, so its entries must be written
    // without a namespace.
    const std::string name = ServiceClassName(&object, typeid(object));
    const auto& ignored = settings.mCollapsibleIgnoreRefreshOnScreens;
    if (std::find(ignored.begin(), ignored.end(), name) != ignored.end()) return;
    // Under the AfterLoading strategy the loading screen must not bring up the banner; the next
    // screen does.
    if (settings.bannerLoadStrategy ==
            ServiceImplementation::Configs::Ads::BannerLoadStrategy::AfterLoading &&
        dynamic_cast<const Loading::FeatureLoadingScreenPresenter*>(&object))
        return;
    ShowCollapsibleBannerAd(kBannerWidth, kBannerHeight);
}

// ---- MREC ----

bool FeatureAdsServices::IsMRectReady(AdViewPosition position) {
    for (const auto& service : mrecAdServices_)
        if (service->IsMRECReady(position)) return true;
    return false;
}

bool FeatureAdsServices::IsCurrentScreenCanShowMrec() const {
    if (!screenManager_) return false;
    const auto& current = screenManager_->CurrentActiveScreen().Value();
    if (!current) return false;
    return screenCanShowMREC.count(TypeOf(current)) > 0;
}

void FeatureAdsServices::AddScreenCanShowMREC(std::type_index screen) {
    // insert reports false when the screen is already in the set. That case is logged and changes
    // nothing.
    if (!screenCanShowMREC.insert(screen).second) {
        logService_->LogWithColor(
            "Screen: " + ShortTypeName(screen.name()) + " contained, can't add to collection!",
            Platform::Color(1, 0, 0, 1));
    }
}

void FeatureAdsServices::ShowMREC(std::type_index screen, AdViewPosition position) {
    if (IsRemovedAds() || !adServicesConfig_->EnableMRECAd) return;
    std::shared_ptr<IMRECAdService> chosen;
    for (const auto& service : mrecAdServices_)
        if (service->IsMRECReady(position)) {
            chosen = service;
            break;
        }
    if (!chosen) return;
    // HideBannerAd also resets IsShowBannerAd, which HideAllMREC later reads to decide whether to
    // bring back the plain banner.
    if (IsShowBannerAd) HideBannerAd();
    // The screen has to be registered, because the signal handlers in Initialize hide MRECs on
    // screens that are not in this set.
    AddScreenCanShowMREC(screen);
    chosen->ShowMREC(position);
    IsShowMRECAd = true;
    logService_->Log("ShowMREC " + std::string(ToString(position)), LogLevel::LOG);
}

void FeatureAdsServices::CheckToShowCollapseOrMRect(std::type_index screen,
                                                    AdViewPosition position) {
    // The order of preference is a collapsible banner that is already available, then a ready
    // MREC, then the plain banner.
    if (collapsibleBannerAd_ &&
        collapsibleBannerAd_->IsHasCollapsibleBannerAd(Settings().mBannerPosition)) {
        ShowCollapsibleBannerAd(kBannerWidth, kBannerHeight);
        return;
    }
    auto first = FirstService();
    if (!IsMRectReady(position)) {
        if (first) first->ShowBannerAd(BannerAdsPosition::Bottom, kBannerWidth, kBannerHeight);
        return;
    }
    if (first) first->HideBannedAd();
    ShowMREC(screen, position);
}

void FeatureAdsServices::HideMREC(AdViewPosition position) {
    bool found = false;
    // Each service that is ready at this position is told to hide, not just the first.
    // IsShowMRECAd stays as it is; HideAllMREC clears it.
    for (const auto& service : mrecAdServices_)
        if (service->IsMRECReady(position)) {
            service->HideMREC(position);
            found = true;
        }
    if (found) logService_->Log("HideMREC " + std::string(ToString(position)), LogLevel::LOG);
}

void FeatureAdsServices::HideAllMREC() {
    if (!IsShowMRECAd) return;
    // A false flag means no banner is currently requested, for example because ShowMREC took it
    // down, so the plain banner fills the place the MREC leaves.
    if (!IsShowBannerAd)
        if (auto first = FirstService())
            first->ShowBannerAd(BannerAdsPosition::Bottom, kBannerWidth, kBannerHeight);
    for (const auto& service : mrecAdServices_) service->HideAllMREC();
    IsShowMRECAd = false;
}

}  // namespace Vesperin::Scripts::Services
