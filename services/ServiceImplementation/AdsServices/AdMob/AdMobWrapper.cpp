/*
 * Runs the app-open ad and the MREC views on callbacks from the network SDK. Initialize checks the
 * ids and starts the SDK; the SDK's ready callback then asks for the first app-open ad and starts
 * the MREC loop. Load callbacks put finished ads into aoaAdLoadedInstance and
 * positionToMRECBannerView, which the ready, show and hide methods read, and they report each
 * outcome on the signal bus. Callbacks and coroutines capture a raw this together with a weak
 * pointer to alive_, and test that pointer before they touch a member.
 */
#include "services/ServiceImplementation/AdsServices/AdMob/AdMobWrapper.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <utility>

#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "platform/async/Awaitables.h"
#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "services/Core/AdsServices/AdsSignals.h"
#include "services/Core/Analytics/IAnalyticServices.h"
#include "services/ServiceImplementation/AdsServices/AdMob/AdMobPosition.h"

namespace ServiceImplementation::AdsServices::AdMob {

using namespace Core::AdsServices;
using Tovarin::Scripts::Utilities::LogService::LogLevel;
namespace Net = ::Platform::Sdk::Network;

namespace {

// Unset ids never count: two placements left empty are not a duplicate.
bool HasDuplicate(const Configs::Ads::Dictionary_AdPlacement_AdId& ids) {
    std::set<std::string> seen;
    for (const auto& [placement, id] : ids) {
        const std::string text = id.Id();
        if (text.empty()) continue;
        // insert reports false in its second value when the text is already in the set, so the ids
        // "a", "b", "a" answer true at the third entry.
        if (!seen.insert(text).second) return true;
    }
    return false;
}

// An unset default matches nothing, so a default and a placement that are both left empty pass the
// check.
bool DefaultIsAmong(const Configs::Ads::AdId& defaultId,
                    const Configs::Ads::Dictionary_AdPlacement_AdId& ids) {
    const std::string text = defaultId.Id();
    if (text.empty()) return false;
    for (const auto& [placement, id] : ids)
        if (id.Id() == text) return true;
    return false;
}

}  // namespace

// ---- The held app-open ad ----

void AdMobWrapper::LoadedAppOpenAd::Init(std::shared_ptr<Net::AppOpenAd> ad) {
    // The ad and its load time are replaced together, since IsAoaAdAvailable measures the age of
    // whatever ad is held.
    appOpenAd = std::move(ad);
    loadedTime = ::Platform::DeviceClock::UtcNow();
}

// The age is taken in fractional hours: an ad loaded 3 h 54 min ago gives 3.9 and is available,
// one loaded exactly 4 h ago gives 4.0 and is not. With no ad held the load time means nothing and
// is not read.
bool AdMobWrapper::LoadedAppOpenAd::IsAoaAdAvailable() const {
    if (!appOpenAd) return false;
    const auto age = ::Platform::DeviceClock::UtcNow() - loadedTime;
    return std::chrono::duration<double, std::ratio<3600>>(age).count() < 4.0;
}

// The holder is emptied before the ad is shown, so code that runs during Show already finds
// nothing held. The caller receives the pointer and has to keep the ad alive while it is on
// screen.
std::shared_ptr<Net::AppOpenAd> AdMobWrapper::LoadedAppOpenAd::Show() {
    auto ad = std::move(appOpenAd);
    appOpenAd.reset();
    if (ad) ad->Show();
    return ad;
}

// ---- The service ----

AdMobWrapper::AdMobWrapper(std::shared_ptr<ILogService> logService,
                           std::shared_ptr<::Platform::SignalBus> signalBus,
                           std::vector<std::shared_ptr<IAdServices>> adServices,
                           std::shared_ptr<Core::Analytics::IAnalyticServices> analyticService,
                           std::shared_ptr<Configs::Ads::ThirdPartiesConfig> thirdPartiesConfig,
                           std::shared_ptr<Configs::Ads::AdServicesConfig> adServicesConfig,
                           std::shared_ptr<Net::NetworkAds> sdk)
    : logService(std::move(logService)),
      signalBus(std::move(signalBus)),
      adServices(std::move(adServices)),
      analyticService(std::move(analyticService)),
      thirdPartiesConfig(std::move(thirdPartiesConfig)),
      adServicesConfig(std::move(adServicesConfig)),
      sdk_(std::move(sdk)) {}

// The callbacks test whether their weak pointer has expired, which happens when alive_ is released
// after this body, not when the flag turns false. The loaded handlers of held views are dropped
// here because they capture this and a view may have other owners.
AdMobWrapper::~AdMobWrapper() {
    *alive_ = false;
    for (auto& [position, view] : positionToMRECBannerView)
        if (view) view->OnBannerAdLoaded = nullptr;
}

// The network reports no network name, placement or revenue through these callbacks, so those
// fields are empty and the revenue is 0.
AdInfo AdMobWrapper::Info(const std::string& unitId, const char* format) const {
    return AdInfo(AdPlatForm, unitId, format, "", "", 0, "USD");
}

// One service that reports remove-ads is enough. Null entries are skipped, and an empty list
// answers false.
bool AdMobWrapper::AnyRemoveAds() const {
    for (const auto& service : adServices)
        if (service && service->IsRemoveAds()) return true;
    return false;
}

// The check runs before the coroutine is created, so an exception from it leaves Initialize
// directly and Init is not called.
void AdMobWrapper::Initialize() {
    VerifySetting();
    Init().Forget();
}

// Interstitial and rewarded ids are each checked within their own kind: the default against the
// custom ids, then the custom ids against each other. An id shared between the two kinds is not
// compared, nor are the app-open and MREC ids.
void AdMobWrapper::VerifySetting() const {
    const auto& settings = ADMobSettings();
    if (DefaultIsAmong(settings.DefaultInterstitialAdId(), settings.CustomInterstitialAdIds()))
        throw ::Platform::DuplicateKeyError(
            "The default interstitial id is duplicated with custom interstitial Id");
    if (HasDuplicate(settings.CustomInterstitialAdIds()))
        throw ::Platform::DuplicateKeyError("There is duplicated interstitial admob ads service");
    if (DefaultIsAmong(settings.DefaultRewardedAdId(), settings.CustomRewardedAdIds()))
        throw ::Platform::DuplicateKeyError(
            "The default interstitial id is duplicated with custom interstitial Id");
    if (HasDuplicate(settings.CustomRewardedAdIds()))
        throw ::Platform::DuplicateKeyError("There is duplicated Rewarded video admob ads service");
}

::Platform::Task<> AdMobWrapper::Init() {
    // Set before Initialize: the callbacks change the maps and flags without a lock, so they have
    // to arrive on the main thread.
    sdk_->SetRaiseAdEventsOnUnityMainThread(true);
    logService->Log("AOA start init", LogLevel::LOG);
    std::weak_ptr<bool> alive = alive_;
    sdk_->Initialize([this, alive] {
        // The SDK may finish after this object is gone; nothing of this may be touched then, not
        // even the log.
        if (alive.expired()) return;
        logService->Log("AOA finished init", LogLevel::LOG);
        LoadAppOpenAd();
        IntervalCall(5).Forget();
    });
    co_return;
}

::Platform::Task<> AdMobWrapper::IntervalCall(int intervalSecond) {
    std::weak_ptr<bool> alive = alive_;
    // Tested on entry and after every wait. The expiry test comes first so that AnyRemoveAds does
    // not run on a destroyed object.
    while (!alive.expired() && !AnyRemoveAds()) {
        // The first pass runs at once. Later passes cost little, as LoadMREC returns early for a
        // position that is held or still loading.
        LoadAllMRec();
        auto wait = ::Platform::Delay(intervalSecond, ::Platform::ClockKind::Unscaled);
        co_await wait;
    }
}

// ---- App-open ----

void AdMobWrapper::LoadAppOpenAd() {
    // Reached when the SDK is ready, after each retry pause and after each show, so remove-ads is
    // asked again every time and ends the chain of retries.
    if (AnyRemoveAds()) return;
    const std::string unitId = ADMobSettings().AOAAdId().Id();
    // A fresh ad is kept and no request is made. A stale one falls through and is replaced once
    // the new load succeeds.
    if (aoaAdLoadedInstance.IsAoaAdAvailable()) {
        logService->Log("AOA ads was already loaded", LogLevel::LOG);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    Net::AppOpenAd::Load(
        *sdk_, unitId, Net::AdRequest(),
        [this, alive, unitId](std::shared_ptr<Net::AppOpenAd> ad,
                              const std::optional<Net::AdError>& error) {
            if (alive.expired()) return;
            // A missing ad counts as a failure even when the SDK gives no error; the logged reason
            // is then empty.
            if (error || !ad) {
                logService->Log("Failed to load the ad. (reason: " +
                                    (error ? error->GetMessage() : std::string()) +
                                    "), id: " + unitId,
                                LogLevel::LOG);
                signalBus->Fire(AppOpenLoadFailedSignal(""));
                // The pause passed here is the current one; RetryAppOpenAd doubles it after
                // waiting. Repeated failures therefore wait 8, 16, 32, 64 and then 64 seconds
                // again.
                RetryAppOpenAd(currentAOASleepLoadingTime).Forget();
                return;
            }
            signalBus->Fire(AppOpenLoadedSignal("", Info(unitId, AppOpenAppAdFormat)));
            currentAOASleepLoadingTime = minAOASleepLoadingTime;
            // The handlers are attached before the ad is stored, so an ad that IsAOAReady can
            // offer already has them.
            SubscribeAppOpen(ad);
            aoaAdLoadedInstance.Init(ad);
        });
}

::Platform::Task<> AdMobWrapper::RetryAppOpenAd(int seconds) {
    // Taken before the wait, because afterwards this may no longer exist and only the local
    // pointer can tell.
    std::weak_ptr<bool> alive = alive_;
    auto wait = ::Platform::Delay(seconds, ::Platform::ClockKind::Unscaled);
    co_await wait;
    if (alive.expired()) co_return;
    // Doubles up to the ceiling: 32 becomes 64, while 64 gives min(128, 64) and stays at 64.
    currentAOASleepLoadingTime = std::min(currentAOASleepLoadingTime * 2, maxAOASleepLoadingTime);
    LoadAppOpenAd();
}

// Attaches the handlers for one ad. They capture the ad's info by value and not the ad itself, so
// the ad does not own a pointer to itself and is freed when its holders let go.
void AdMobWrapper::SubscribeAppOpen(const std::shared_ptr<Net::AppOpenAd>& ad) {
    const AdInfo info = Info(ADMobSettings().AOAAdId().Id(), AppOpenAppAdFormat);
    std::weak_ptr<bool> alive = alive_;
    ad->OnAdFullScreenContentClosed = [this, alive, info] {
        if (alive.expired()) return;
        logService->Log("ploLog: Closed app open ad", LogLevel::LOG);
        signalBus->Fire(AppOpenFullScreenContentClosedSignal("", info));
        IsShowingAOAAd = false;
        // Kept as the last step, since dropping the ad may destroy the handler that is running.
        showingAd_.reset();
    };
    // IsShowingAOAAd is left alone here, because it is set by the opened handler and not by the
    // request to show.
    ad->OnAdFullScreenContentFailed = [this, alive](const Net::AdError& error) {
        if (alive.expired()) return;
        logService->Log("ploLog: Failed to present the ad (reason: " + error.GetMessage() + ")",
                        LogLevel::LOG);
        signalBus->Fire(AppOpenFullScreenContentFailedSignal("", error.GetMessage()));
        showingAd_.reset();
    };
    ad->OnAdFullScreenContentOpened = [this, alive, info] {
        if (alive.expired()) return;
        logService->Log("ploLog: Displayed app open ad", LogLevel::LOG);
        signalBus->Fire(AppOpenFullScreenContentOpenedSignal("", info));
        IsShowingAOAAd = true;
    };
    ad->OnAdImpressionRecorded = [this, alive] {
        if (alive.expired()) return;
        logService->Log("Recorded ad impression", LogLevel::LOG);
    };
    ad->OnAdPaid = [](const Net::AdValue&) {};
}

// Both tests are needed: the next ad is requested as soon as one is shown, so a fresh ad can be
// held while the earlier one still covers the screen.
bool AdMobWrapper::IsAOAReady() {
    return aoaAdLoadedInstance.IsAoaAdAvailable() && !IsShowingAOAAd;
}

// Show has emptied the holder by the time LoadAppOpenAd looks at it, so the availability test
// there does not stop the new request. With no ad held, nothing is shown and the request is still
// made.
void AdMobWrapper::ShowAOAAds() {
    if (auto shown = aoaAdLoadedInstance.Show()) showingAd_ = std::move(shown);
    LoadAppOpenAd();
}

// ---- MREC ----

void AdMobWrapper::LoadAllMRec() {
    for (const auto& [position, id] : ADMobSettings().MRECAdIds()) LoadMREC(position);
}

void AdMobWrapper::LoadMREC(AdViewPosition position) {
    // A held view is kept for good and refreshes itself, so its position needs no further load.
    if (positionToMRECBannerView.count(position)) return;
    // operator[] adds a false entry on first use. The reference stays valid below because a
    // std::map does not move its elements on insertion.
    bool& loading = positionToMRECToIsLoading[position];
    if (loading) return;
    const auto& ids = ADMobSettings().MRECAdIds();
    auto found = ids.find(position);
    const std::string unitId = found != ids.end() ? found->second.Id() : std::string();
    auto view =
        sdk_->CreateBannerView(unitId, Net::AdSize::MediumRectangle(), ToNetworkPosition(position));
    std::weak_ptr<bool> alive = alive_;
    // The handlers belong to the view, so an owning pointer in them would keep the view alive for
    // ever. This class takes ownership only in the loaded handler.
    std::weak_ptr<Net::BannerView> weakView = view;
    view->OnBannerAdLoaded = [this, alive, weakView, position] {
        if (alive.expired()) return;
        auto loaded = weakView.lock();
        // A fresh load must not put the view on screen by itself; ShowMREC does that.
        if (loaded) loaded->Hide();
        positionToMRECToIsLoading[position] = false;
        // A refresh of a held view lands here again: it is hidden and kept.
        if (loaded) positionToMRECBannerView[position] = loaded;
        ReportMRec(&AdMobWrapper::FireMRecLoaded);
    };
    view->OnBannerAdLoadFailed = [this, alive, weakView, position](const Net::AdError& error) {
        if (alive.expired()) return;
        // Clearing the flag is what allows the next pass to try this position again.
        positionToMRECToIsLoading[position] = false;
        ::Platform::Console::Error("ploLog: AdmobWrapper Failed to load ad: " + error.GetMessage());
        signalBus->Fire(MRecAdLoadFailedSignal(""));
        // The next pass of the loop makes a new view.
        if (auto failed = weakView.lock()) failed->Destroy();
    };
    view->OnAdClicked = [this, alive] {
        if (alive.expired()) return;
        ReportMRec(&AdMobWrapper::FireMRecClicked);
    };
    view->OnAdPaid = [](const Net::AdValue&) {};
    view->LoadAd(Net::AdRequest());
    // Hidden from the start as well, so nothing appears between the request and the loaded
    // callback.
    view->Hide();
    // Set through the reference taken above. Until a callback clears it, further calls for this
    // position return early.
    loading = true;
}

// Takes the signal to fire as a member pointer, so loaded, clicked and displayed share one loop.
// With three positions configured, one loaded view fires three signals, each with its own unit id.
void AdMobWrapper::ReportMRec(void (AdMobWrapper::*fire)(const AdInfo&)) {
    for (const auto& [position, id] : ADMobSettings().MRECAdIds())
        (this->*fire)(Info(id.Id(), MrecAdFormat));
}

void AdMobWrapper::FireMRecLoaded(const AdInfo& info) {
    signalBus->Fire(MRecAdLoadedSignal("", info));
}
void AdMobWrapper::FireMRecClicked(const AdInfo& info) {
    signalBus->Fire(MRecAdClickedSignal("", info));
}
void AdMobWrapper::FireMRecDisplayed(const AdInfo& info) {
    signalBus->Fire(MRecAdDisplayedSignal("", info));
}

// A position with no held view is ignored and fires no signal.
void AdMobWrapper::ShowMREC(AdViewPosition position) {
    auto found = positionToMRECBannerView.find(position);
    if (found == positionToMRECBannerView.end() || !found->second) return;
    found->second->Show();
    ReportMRec(&AdMobWrapper::FireMRecDisplayed);
}

// Fires a single signal, unlike ShowMREC, which reports once for each configured position.
void AdMobWrapper::HideMREC(AdViewPosition position) {
    auto found = positionToMRECBannerView.find(position);
    if (found == positionToMRECBannerView.end() || !found->second) return;
    found->second->Hide();
    signalBus->Fire(MRecAdDismissedSignal(""));
}

// The positions are copied first, so a signal listener that changes the map cannot invalidate the
// loop's iterator.
void AdMobWrapper::HideAllMREC() {
    std::vector<AdViewPosition> positions;
    for (const auto& [position, view] : positionToMRECBannerView) positions.push_back(position);
    for (auto position : positions) HideMREC(position);
}

// Ready means a view is held and no load is marked as running for that position.
bool AdMobWrapper::IsMRECReady(AdViewPosition position) {
    if (!positionToMRECBannerView.count(position)) return false;
    auto loading = positionToMRECToIsLoading.find(position);
    return loading == positionToMRECToIsLoading.end() || !loading->second;
}

// A custom id wins over the default. The result is empty when neither is set, so callers have to
// expect that.
std::string AdMobWrapper::GetInterstitialAdsIdByPlace(const std::string& place) const {
    const auto& settings = ADMobSettings();
    const std::string id = Configs::Ads::AdPlacementHelper::FindIdForPlacement(
        &settings.CustomInterstitialAdIds(), *Configs::Ads::AdPlacement::PlacementWithName(place));
    return id.empty() ? settings.DefaultInterstitialAdId().Id() : id;
}

}  // namespace ServiceImplementation::AdsServices::AdMob
