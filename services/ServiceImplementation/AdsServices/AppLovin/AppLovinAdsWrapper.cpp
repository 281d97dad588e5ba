/*
 * Adapts the mediation SDK to the ad services' interfaces for banner, interstitial, rewarded, MREC
 * and app-open ads. Initialize starts a coroutine that sets the key, waits until the SDK is
 * initialized, then subscribes handlers and asks for the first ads. A request goes from a
 * placement or position to an ad unit id and on to the SDK; the result comes back through the
 * handlers, which update the state kept here and fire signals. The placement last shown is
 * remembered so that the closing handlers know which ad ended. Track records how to undo each
 * subscription, and Dispose runs those entries.
 */
#include "services/ServiceImplementation/AdsServices/AppLovin/AppLovinAdsWrapper.h"

#include <utility>

#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "platform/async/Awaitables.h"
#include "platform/di/DiContainer.h"
#include "platform/storage/KeyValueStore.h"
#include "services/Core/AdsServices/AdsSignals.h"

namespace ServiceImplementation::AdsServices::AppLovin {

using namespace Core::AdsServices;
using Configs::Ads::AdPlacement;
using Configs::Ads::AdPlacementHelper;
using Configs::Ads::BannerSize;
using Tovarin::Scripts::Utilities::LogService::LogLevel;
namespace Max = ::Platform::Sdk::Mediation;

namespace {

Max::AdViewPosition ToMaxBanner(BannerAdsPosition position) {
    switch (position) {
        case BannerAdsPosition::Top:
            return Max::AdViewPosition::TopCenter;
        case BannerAdsPosition::Bottom:
            return Max::AdViewPosition::BottomCenter;
        case BannerAdsPosition::TopLeft:
            return Max::AdViewPosition::TopLeft;
        case BannerAdsPosition::TopRight:
            return Max::AdViewPosition::TopRight;
        case BannerAdsPosition::BottomLeft:
            return Max::AdViewPosition::BottomLeft;
        case BannerAdsPosition::BottomRight:
            return Max::AdViewPosition::BottomRight;
    }
    // Only a value that matches no case gets here and is centred; the MREC mapping below falls
    // back to the bottom centre instead.
    return Max::AdViewPosition::Centered;
}

Max::AdViewPosition ToMaxMRec(AdViewPosition position) {
    switch (position) {
        case AdViewPosition::TopLeft:
            return Max::AdViewPosition::TopLeft;
        case AdViewPosition::TopCenter:
            return Max::AdViewPosition::TopCenter;
        case AdViewPosition::TopRight:
            return Max::AdViewPosition::TopRight;
        case AdViewPosition::CenterLeft:
            return Max::AdViewPosition::CenterLeft;
        case AdViewPosition::Centered:
            return Max::AdViewPosition::Centered;
        case AdViewPosition::CenterRight:
            return Max::AdViewPosition::CenterRight;
        case AdViewPosition::BottomLeft:
            return Max::AdViewPosition::BottomLeft;
        case AdViewPosition::BottomCenter:
            return Max::AdViewPosition::BottomCenter;
        case AdViewPosition::BottomRight:
            return Max::AdViewPosition::BottomRight;
    }
    return Max::AdViewPosition::BottomCenter;
}

}  // namespace

// The config pointer is dereferenced in the initializer list, so it must not be null.
AppLovinAdsWrapper::AppLovinAdsWrapper(
    std::shared_ptr<ILogService> logService, std::shared_ptr<::Platform::SignalBus> signalBus,
    std::shared_ptr<Configs::Ads::ThirdPartiesConfig> thirdPartiesConfig,
    std::shared_ptr<Max::MediationAds> sdk)
    : logService(std::move(logService)),
      signalBus(std::move(signalBus)),
      AppLovinSetting(thirdPartiesConfig->AdSettings().mAppLovin),
      sdk_(std::move(sdk)) {}

AppLovinAdsWrapper::~AppLovinAdsWrapper() {
    *alive_ = false;
    // The handlers capture this and live in the SDK object, which may have other owners, so they
    // have to be removed before the members go.
    Dispose();
}

// Unlike the network wrapper's version, this carries the network name, placement and revenue that
// the SDK reports.
AdInfo AppLovinAdsWrapper::Info(const MaxAdInfo& info) const {
    return AdInfo(Platform, info.AdUnitIdentifier, info.AdFormat, info.NetworkName,
                  info.NetworkPlacement, info.Revenue, "USD");
}

// Subscribes a handler and stores the step that removes it. std::type_identity_t keeps the handler
// out of template deduction, so a plain lambda converts to std::function while the argument types
// come from the callback. The undo step holds the callback by reference; that stays valid because
// the callbacks are members of the SDK object that sdk_ keeps alive.
template <class... A>
void AppLovinAdsWrapper::Track(Max::Callback<A...>& callback,
                               std::type_identity_t<std::function<void(A...)>> handler) {
    const int id = callback.Add(std::move(handler));
    unsubscribe_.push_back([&callback, id] { callback.Remove(id); });
}

// ---- Start ----

void AppLovinAdsWrapper::Initialize() {
    Start().Forget();
}

::Platform::Task<> AppLovinAdsWrapper::Start() {
    std::weak_ptr<bool> alive = alive_;
    // The debugger switch and the key are settings for the start, so they go in before
    // InitializeSdk.
    sdk_->SetCreativeDebuggerEnabled(AppLovinSetting.CreativeDebugger());
    sdk_->SetSdkKey(AppLovinSetting.SDKKey());
    sdk_->InitializeSdk();
    Track<>(sdk_->OnSdkInitializedEvent, [] {});
    // The predicate holds its own pointer to the SDK and not this, so it can still be polled after
    // the wrapper has been destroyed.
    auto sdk = sdk_;
    std::function<bool()> ready = [sdk] { return sdk->IsInitialized(); };
    co_await ::Platform::WaitUntil(ready);
    // The wait may end after destruction; from here on every step uses members.
    if (alive.expired()) co_return;
    // The set-up steps create views and request ads at once, so they run only after the SDK
    // reports that it is initialized.
    SetUpBanner();
    SetUpMRec();
    SetUpInterstitial();
    SetUpRewarded();
    SetUpAppOpen();
    if (AppLovinSetting.MediationDebugger()) sdk_->ShowMediationDebugger();
    // Set last, when all handlers are in place and the first requests have gone out.
    isInit = true;
    logService->Log("AppLovin Ads Services has been initialized!", LogLevel::LOG);
}

// Can be called more than once: the list is cleared and the handler token reset, so the
// destructor's call after an explicit one has nothing left to remove.
void AppLovinAdsWrapper::Dispose() {
    for (auto& unsubscribe : unsubscribe_) unsubscribe();
    unsubscribe_.clear();
    if (appOpenInitHandler_) sdk_->RemoveSdkInitializedHandler(*appOpenInitHandler_);
    appOpenInitHandler_.reset();
}

// ---- Ids ----

std::string AppLovinAdsWrapper::BannerId(const AdPlacement::Ptr& placement) const {
    // Placements are compared by value, not by pointer. Any placement other than the default is
    // looked up among the custom ids, and callers treat an empty result as having no unit.
    if (*placement == *AdPlacement::Default) return AppLovinSetting.DefaultBannerAdId().Id();
    return AdPlacementHelper::FindIdForPlacement(&AppLovinSetting.CustomBannerAdIds(), *placement);
}

// Answers false when the placement has no usable id; callers then make no SDK call. The id is
// written to the last argument.
bool AppLovinAdsWrapper::TryGetInterstitialPlacementId(const std::string& placement,
                                                       std::string& id) {
    return AdPlacementHelper::TryGetPlacementId(placement,
                                                &AppLovinSetting.DefaultInterstitialAdId(),
                                                &AppLovinSetting.CustomInterstitialAdIds(), id);
}

bool AppLovinAdsWrapper::TryGetRewardPlacementId(const std::string& placement, std::string& id) {
    return AdPlacementHelper::TryGetPlacementId(placement, &AppLovinSetting.DefaultRewardedAdId(),
                                                &AppLovinSetting.CustomRewardedAdIds(), id);
}

// A position that is not configured gives an empty id, which the show, hide, load and refresh
// methods take as a reason to do nothing.
std::string AppLovinAdsWrapper::MRecId(AdViewPosition position) const {
    auto found = AppLovinSetting.MRECAdIds().find(position);
    return found == AppLovinSetting.MRECAdIds().end() ? "" : found->second.Id();
}

// ---- Banner ----

void AppLovinAdsWrapper::SetUpBanner() {
    // Handlers that only forward an event capture the bus itself. The info helper captures this,
    // which is valid because Dispose removes the handlers first.
    auto bus = signalBus;
    auto info = [this](const MaxAdInfo& i) { return Info(i); };
    Track<std::string, MaxAdInfo>(sdk_->Banner.OnAdLoaded, [bus, info](std::string, MaxAdInfo i) {
        bus->Fire(BannerAdLoadedSignal(i.Placement, info(i)));
    });
    // A load error comes without ad info, so there is no placement to report and the signal
    // carries the word "empty".
    Track<std::string, MaxError>(sdk_->Banner.OnAdLoadFailed, [bus](std::string, MaxError e) {
        bus->Fire(BannerAdLoadFailedSignal("empty", e.Message));
    });
    Track<std::string, MaxAdInfo>(sdk_->Banner.OnAdClicked, [bus, info](std::string, MaxAdInfo i) {
        bus->Fire(BannerAdClickedSignal(i.Placement, info(i)));
    });
    // Presented and dismissed follow the player expanding and collapsing the banner. ShowBannerAd
    // and HideBannedAd fire no signal of their own.
    Track<std::string, MaxAdInfo>(sdk_->Banner.OnAdExpanded, [bus](std::string, MaxAdInfo i) {
        bus->Fire(BannerAdPresentedSignal(i.Placement));
    });
    Track<std::string, MaxAdInfo>(sdk_->Banner.OnAdCollapsed, [bus](std::string, MaxAdInfo i) {
        bus->Fire(BannerAdDismissedSignal(i.Placement));
    });
}

// Creates the banner when needed and shows it. Asking twice for Bottom at 320 by 50 creates it
// once and then only shows it again; asking next for Top destroys it and creates a new one,
// because the position differs from the record.
void AppLovinAdsWrapper::ShowBannerAd(BannerAdsPosition position, int width, int height) {
    if (IsRemoveAds()) return;
    const auto placement = AdPlacement::Default;
    const std::string id = BannerId(placement);
    if (id.empty()) return;
    const BannerSize size(width, height);
    auto recorded = placementToBanner.find(placement->Name());
    if (recorded == placementToBanner.end() || recorded->second.first != position ||
        !(recorded->second.second == size)) {
        // This erases the record, so the iterator found above must not be used after it. On the
        // first call there is no record, and the destroy request goes to the SDK all the same.
        DestroyBanner(placement);
        InternalCreateBanner(id, position, size);
        placementToBanner[placement->Name()] = {position, size};
    }
    sdk_->ShowBanner(id);
}

// The banner is created first because the settings that follow address it by its id. A
// non-adaptive banner has the adaptive mode switched off before its width is fixed. The height is
// not passed to the SDK; it only counts when ShowBannerAd compares sizes.
void AppLovinAdsWrapper::InternalCreateBanner(const std::string& id, BannerAdsPosition position,
                                              BannerSize size) {
    sdk_->CreateBanner(id, ToMaxBanner(position));
    if (!AppLovinSetting.IsAdaptiveBanner()) {
        sdk_->SetBannerExtraParameter(id, "adaptive_banner", "false");
        sdk_->SetBannerWidth(id, size.width);
    }
    // White with an alpha of 0, so the area around the ad stays transparent.
    sdk_->SetBannerBackgroundColor(id, 1, 1, 1, 0);
}

// Erasing the record is what makes the next ShowBannerAd create the banner again instead of
// showing one that no longer exists.
void AppLovinAdsWrapper::DestroyBanner(const AdPlacement::Ptr& placement) {
    const std::string id = BannerId(placement);
    if (id.empty()) return;
    sdk_->DestroyBanner(id);
    placementToBanner.erase(placement->Name());
}

// The banner and its record are kept, so a later show with the same position and size only has to
// reveal it.
void AppLovinAdsWrapper::HideBannedAd() {
    const std::string id = BannerId(AdPlacement::Default);
    if (!id.empty()) sdk_->HideBanner(id);
}

void AppLovinAdsWrapper::DestroyBannerAd() {
    DestroyBanner(AdPlacement::Default);
}

// ---- Interstitial ----

void AppLovinAdsWrapper::SetUpInterstitial() {
    auto bus = signalBus;
    auto info = [this](const MaxAdInfo& i) { return Info(i); };
    auto& cb = sdk_->Interstitial;
    // The placement is the one remembered by ShowInterstitialAd, with the default used when
    // nothing was shown through it.
    Track<std::string, MaxAdInfo>(cb.OnAdHidden, [this, info](std::string, MaxAdInfo i) {
        const auto placement =
            currentShowingInterstitial ? currentShowingInterstitial : AdPlacement::Default;
        signalBus->Fire(InterstitialAdClosedSignal(placement->Name(), info(i)));
        // Requests the next ad for the placement that has just closed, so that it can be ready
        // again.
        InternalLoadInterstitialAd(placement);
    });
    Track<std::string, MaxAdInfo>(cb.OnAdDisplayed, [bus, info](std::string, MaxAdInfo i) {
        bus->Fire(InterstitialAdDisplayedSignal(i.Placement, info(i)));
    });
    Track<std::string, MaxError, MaxAdInfo>(
        cb.OnAdDisplayFailed, [this](std::string, MaxError, MaxAdInfo) {
            const auto placement =
                currentShowingInterstitial ? currentShowingInterstitial : AdPlacement::Default;
            signalBus->Fire(InterstitialAdDisplayedFailedSignal(placement->Name()));
        });
    Track<std::string, MaxAdInfo>(cb.OnAdLoaded, [bus, info](std::string, MaxAdInfo i) {
        bus->Fire(InterstitialAdLoadedSignal(i.Placement, i.LatencyMillis, info(i)));
    });
    // A failed load brings no placement, so the signal carries the ad unit id in its place.
    Track<std::string, MaxError>(cb.OnAdLoadFailed, [bus](std::string unit, MaxError e) {
        bus->Fire(InterstitialAdLoadFailedSignal(unit, e.Message, e.LatencyMillis));
    });
    Track<std::string, MaxAdInfo>(cb.OnAdClicked, [bus, info](std::string, MaxAdInfo i) {
        bus->Fire(InterstitialAdClickedSignal(i.Placement, info(i)));
    });
    // Requested after the handlers are subscribed, so the result of this first load is not missed.
    InternalLoadInterstitialAd(AdPlacement::Default);
}

// A placement without an id is passed over silently, with no request and no signal.
void AppLovinAdsWrapper::InternalLoadInterstitialAd(const AdPlacement::Ptr& placement) {
    std::string id;
    if (TryGetInterstitialPlacementId(placement->Name(), id)) sdk_->LoadInterstitial(id);
}

void AppLovinAdsWrapper::LoadInterstitialAd(const std::string& place) {
    InternalLoadInterstitialAd(AdPlacement::PlacementWithName(place));
}

// The SDK is asked only when an id was found, so a placement without one is simply not ready.
bool AppLovinAdsWrapper::IsInterstitialAdReady(const std::string& place) {
    std::string id;
    return TryGetInterstitialPlacementId(place, id) && sdk_->IsInterstitialReady(id);
}

void AppLovinAdsWrapper::ShowInterstitialAd(const std::string& place) {
    const auto placement = AdPlacement::PlacementWithName(place);
    std::string id;
    if (!TryGetInterstitialPlacementId(placement->Name(), id)) return;
    sdk_->ShowInterstitial(id, placement->Name());
    // Remembered for the hidden and display-failed handlers, which name the placement in their
    // signals from here.
    currentShowingInterstitial = placement;
}

// ---- Rewarded ----

void AppLovinAdsWrapper::SetUpRewarded() {
    auto bus = signalBus;
    auto info = [this](const MaxAdInfo& i) { return Info(i); };
    auto& cb = sdk_->Rewarded;
    // The hidden event itself does not say whether the reward was earned, so the flag set by the
    // reward handler decides between completed and skipped. A placement without an entry counts as
    // skipped.
    Track<std::string, MaxAdInfo>(cb.OnAdHidden, [this](std::string, MaxAdInfo i) {
        const auto placement =
            currentShowingRewarded ? currentShowingRewarded : AdPlacement::Default;
        auto found = rewardedCompleted.find(placement->Name());
        EndRewarded(found != rewardedCompleted.end() && found->second, i);
    });
    Track<std::string, Max::Reward, MaxAdInfo>(
        cb.OnAdReceivedReward, [this](std::string, Max::Reward, MaxAdInfo) {
            const auto placement =
                currentShowingRewarded ? currentShowingRewarded : AdPlacement::Default;
            // Only noted here; the player's callback and the completed signal wait until the ad
            // closes.
            rewardedCompleted[placement->Name()] = true;
        });
    Track<std::string, MaxAdInfo>(cb.OnAdLoaded, [bus, info](std::string, MaxAdInfo i) {
        bus->Fire(RewardedAdLoadedSignal(i.Placement, i.LatencyMillis, info(i)));
    });
    Track<std::string, MaxError>(cb.OnAdLoadFailed, [bus](std::string, MaxError e) {
        bus->Fire(
            RewardedAdLoadFailedSignal("empty", e.Message, static_cast<float>(e.LatencyMillis)));
    });
    Track<std::string, MaxAdInfo>(cb.OnAdClicked, [bus, info](std::string, MaxAdInfo i) {
        bus->Fire(RewardedAdClickedSignal(i.Placement, info(i)));
    });
    Track<std::string, MaxAdInfo>(cb.OnAdDisplayed, [bus, info](std::string, MaxAdInfo i) {
        bus->Fire(RewardedAdDisplayedSignal(i.Placement, info(i)));
    });
    Track<std::string, MaxError, MaxAdInfo>(
        cb.OnAdDisplayFailed, [this, info](std::string unit, MaxError e, MaxAdInfo i) {
            signalBus->Fire(RewardedAdShowFailedSignal(unit, e.Message, info(i)));
            // Moved out and cleared before the call, so a callback that starts another rewarded ad
            // does not have its new callbacks wiped afterwards.
            auto failed = std::move(RewardedAdFailed);
            ClearRewardedCallbacks();
            if (failed) failed();
        });
    InternalLoadRewarded(AdPlacement::Default);
}

// Both go together, since one show ends in exactly one of them and the other must not fire later.
void AppLovinAdsWrapper::ClearRewardedCallbacks() {
    RewardedAdCompletedOneTimeAction = nullptr;
    RewardedAdFailed = nullptr;
}

// Finishes a rewarded ad in a fixed order: the caller's callback, the completed or skipped signal,
// the request for the next ad, then the closed signal. With completed true the completion callback
// runs and RewardedAdCompletedSignal fires; with false the failure callback and
// RewardedSkippedSignal take their place.
void AppLovinAdsWrapper::EndRewarded(bool completed, const MaxAdInfo& maxInfo) {
    const auto placement = currentShowingRewarded ? currentShowingRewarded : AdPlacement::Default;
    const AdInfo info = Info(maxInfo);
    auto done = std::move(completed ? RewardedAdCompletedOneTimeAction : RewardedAdFailed);
    // Cleared before the callback runs, because it may call ShowRewardedAd and store new
    // callbacks. A moved-from std::function also has no guaranteed content, so it is set to null
    // explicitly.
    ClearRewardedCallbacks();
    if (done) done();
    if (completed)
        signalBus->Fire(RewardedAdCompletedSignal(placement->Name(), info));
    else
        signalBus->Fire(RewardedSkippedSignal(placement->Name(), info));
    // Requested before the closed signal, so listeners to that signal find the next load already
    // under way.
    InternalLoadRewarded(placement);
    signalBus->Fire(RewardedAdClosedSignal(placement->Name(), info));
}

void AppLovinAdsWrapper::InternalLoadRewarded(const AdPlacement::Ptr& placement) {
    std::string id;
    if (TryGetRewardPlacementId(placement->Name(), id)) sdk_->LoadRewardedAd(id);
}

void AppLovinAdsWrapper::LoadRewardAds(const std::string& place) {
    InternalLoadRewarded(AdPlacement::PlacementWithName(place));
}

bool AppLovinAdsWrapper::IsRewardedAdReady(const std::string& place) {
    std::string id;
    return TryGetRewardPlacementId(place, id) && sdk_->IsRewardedAdReady(id);
}

// Starts one rewarded ad and stores what to run when it ends. There is a single pair of callbacks
// for all placements, so a new call replaces those of an earlier one.
void AppLovinAdsWrapper::ShowRewardedAd(const std::string& place, std::function<void()> onCompleted,
                                        std::function<void()> onFailed) {
    const auto placement = AdPlacement::PlacementWithName(place);
    RewardedAdCompletedOneTimeAction = std::move(onCompleted);
    RewardedAdFailed = std::move(onFailed);
    std::string id;
    if (!TryGetRewardPlacementId(placement->Name(), id)) return;
    // Clears the result of an earlier view: a reward earned last time left true here, and skipping
    // this ad would otherwise count as completed.
    rewardedCompleted[placement->Name()] = false;
    sdk_->ShowRewardedAd(id, placement->Name());
    // The hidden and reward handlers look up the completion flag under this placement's name.
    currentShowingRewarded = placement;
}

// ---- Remove-ads ----

void AppLovinAdsWrapper::RemoveAds() {
    ::Platform::KeyValueStore::Current().SetInt(RemoveAdsKey, -1);
}

// The presence of the key decides, not its value, so any number stored under it counts as ads
// removed.
bool AppLovinAdsWrapper::IsRemoveAds() {
    return ::Platform::KeyValueStore::Current().HasKey(RemoveAdsKey);
}

// ---- MREC ----

void AppLovinAdsWrapper::CreateMRecs() {
    // Creates one view for each distinct unit id. If the same id is configured for TopLeft and
    // BottomCenter, it is created once at whichever comes first in the map, and InternalShowMREC
    // moves it when the other position is shown.
    for (const auto& [position, adId] : AppLovinSetting.MRECAdIds()) {
        const std::string id = adId.Id();
        if (id.empty()) continue;
        bool created = false;
        for (const auto& known : idMRecCreating) created = created || known == id;
        if (created) continue;
        // The list also tells HideAllMREC which views exist.
        idMRecCreating.push_back(id);
        logService->Log(std::string("Check max init ") + (sdk_->IsInitialized() ? "True" : "False"),
                        LogLevel::LOG);
        sdk_->CreateMRec(id, ToMaxMRec(position));
    }
}

void AppLovinAdsWrapper::SetUpMRec() {
    CreateMRecs();
    auto info = [this](const MaxAdInfo& i) { return Info(i); };
    // A successful load turns automatic refresh on and marks the id as ready for IsMRECReady.
    Track<std::string, MaxAdInfo>(sdk_->MRec.OnAdLoaded, [this, info](std::string id, MaxAdInfo i) {
        sdk_->StartMRecAutoRefresh(id);
        idToMRecLoaded[id] = true;
        signalBus->Fire(MRecAdLoadedSignal(id, info(i)));
    });
    // Automatic refresh is stopped and a new load requested directly, with no pause in between;
    // the id is not ready until a load succeeds.
    Track<std::string, MaxError>(sdk_->MRec.OnAdLoadFailed, [this](std::string id, MaxError) {
        sdk_->StopMRecAutoRefresh(id);
        sdk_->LoadMRec(id);
        idToMRecLoaded[id] = false;
        signalBus->Fire(MRecAdLoadFailedSignal(id));
    });
    Track<std::string, MaxAdInfo>(sdk_->MRec.OnAdClicked,
                                  [this, info](std::string id, MaxAdInfo i) {
                                      signalBus->Fire(MRecAdClickedSignal(id, info(i)));
                                  });
}

void AppLovinAdsWrapper::ShowMREC(AdViewPosition position) {
    InternalShowMREC(position);
}

// The displayed signal is fired at the request, before the SDK is called, and does not depend on a
// loaded ad. The SDK has given no ad info at this point, so the signal's info is built from the
// unit id alone, with revenue 0.
void AppLovinAdsWrapper::InternalShowMREC(AdViewPosition position) {
    const std::string id = MRecId(position);
    if (id.empty()) return;  // no unit for that position
    signalBus->Fire(MRecAdDisplayedSignal(id, AdInfo(Platform, id, "MREC", "", "", 0, "USD")));
    // Set on every show, because one unit id may serve several positions and the view stays where
    // it was last placed.
    sdk_->UpdateMRecPosition(id, ToMaxMRec(position));
    sdk_->ShowMRec(id);
}

void AppLovinAdsWrapper::HideMREC(AdViewPosition position) {
    const std::string id = MRecId(position);
    if (id.empty()) return;
    signalBus->Fire(MRecAdDismissedSignal(id));
    sdk_->HideMRec(id);
}

// Goes through the created ids rather than the positions, so an id shared by two positions is
// hidden and reported once. Views that were not on screen get the signal too.
void AppLovinAdsWrapper::HideAllMREC() {
    for (const auto& id : idMRecCreating) {
        signalBus->Fire(MRecAdDismissedSignal(id));
        sdk_->HideMRec(id);
    }
}

void AppLovinAdsWrapper::StopMRECAutoRefresh(AdViewPosition position) {
    if (const std::string id = MRecId(position); !id.empty()) sdk_->StopMRecAutoRefresh(id);
}

void AppLovinAdsWrapper::StartMRECAutoRefresh(AdViewPosition position) {
    if (const std::string id = MRecId(position); !id.empty()) sdk_->StartMRecAutoRefresh(id);
}

void AppLovinAdsWrapper::LoadMREC(AdViewPosition position) {
    if (const std::string id = MRecId(position); !id.empty()) sdk_->LoadMRec(id);
}

// False before the first load has finished and again after a failed one; a running refresh does
// not change the answer.
bool AppLovinAdsWrapper::IsMRECReady(AdViewPosition position) {
    auto found = idToMRecLoaded.find(MRecId(position));
    return found != idToMRecLoaded.end() && found->second;
}

// ---- App-open ----

void AppLovinAdsWrapper::SetUpAppOpen() {
    // Without an app-open id no handler is registered and no app-open ad is requested.
    if (AppLovinSetting.DefaultAOAAdId().Id().empty()) return;
    logService->Log("applovin: InitAOAAds", LogLevel::LOG);
    std::weak_ptr<bool> alive = alive_;
    // The token is kept so that Dispose can remove this handler, which is not registered through
    // Track. The weak pointer covers a call that arrives after destruction.
    appOpenInitHandler_ = sdk_->AddSdkInitializedHandler([this, alive] {
        if (!alive.expired()) OnAppOpenSdkInitialized();
    });
}

// Subscribes the app-open handlers and then requests the first ad. The helpers for info and
// logging are copied into the handlers; both capture this, so they rely on Dispose removing the
// handlers in time.
void AppLovinAdsWrapper::OnAppOpenSdkInitialized() {
    logService->Log("OnAppOpenSdkInitialized", LogLevel::LOG);
    auto info = [this](const MaxAdInfo& i) { return Info(i); };
    auto& cb = sdk_->AppOpen;
    auto log = [this](const std::string& line) { logService->Log(line, LogLevel::LOG); };
    Track<std::string, MaxAdInfo>(cb.OnAdHidden, [this, info, log](std::string id, MaxAdInfo i) {
        log("OnAppOpenDismissedEvent: " + id);
        signalBus->Fire(AppOpenFullScreenContentClosedSignal("", info(i)));
        // The next ad is requested as soon as this one closes, so one can be ready for the
        // following show.
        sdk_->LoadAppOpenAd(AppLovinSetting.DefaultAOAAdId().Id());
        // Cleared after the signal and the new request, so IsAOAReady answers false until this
        // step is reached.
        IsShowingAOAAd = false;
    });
    Track<std::string, MaxAdInfo>(cb.OnAdLoaded, [this, info, log](std::string id, MaxAdInfo i) {
        log("OnAppOpenLoadedEvent: " + id);
        signalBus->Fire(AppOpenLoadedSignal(id, info(i)));
    });
    Track<std::string, MaxError>(cb.OnAdLoadFailed, [this, log](std::string id, MaxError e) {
        log("OnAppOpenLoadFailedEvent: " + e.Message);
        signalBus->Fire(AppOpenLoadFailedSignal(id));
    });
    Track<std::string, MaxAdInfo>(cb.OnAdClicked, [this, info, log](std::string id, MaxAdInfo i) {
        log("OnAppOpenClickedEvent: " + id);
        signalBus->Fire(AppOpenClickedSignal(id, info(i)));
    });
    Track<std::string, MaxAdInfo>(cb.OnAdDisplayed, [this, info, log](std::string id, MaxAdInfo i) {
        log("OnAppOpenDisplayedEvent: " + id);
        signalBus->Fire(AppOpenFullScreenContentOpenedSignal(id, info(i)));
        // Set when the ad is really on screen and not when it is requested, so a failed display
        // has no flag to undo.
        IsShowingAOAAd = true;
    });
    Track<std::string, MaxError, MaxAdInfo>(
        cb.OnAdDisplayFailed, [this, log](std::string id, MaxError e, MaxAdInfo) {
            log("OnAppOpenDisplayFailedEvent: " + e.Message);
            signalBus->Fire(AppOpenFullScreenContentFailedSignal(id, e.Message));
        });
    // Last, so that the handlers are in place when this first load reports back.
    sdk_->LoadAppOpenAd(AppLovinSetting.DefaultAOAAdId().Id());
}

// An unset id answers false without asking the SDK. The flag keeps a second ad from being offered
// while one is on screen.
bool AppLovinAdsWrapper::IsAOAReady() {
    const std::string id = AppLovinSetting.DefaultAOAAdId().Id();
    return !id.empty() && sdk_->IsAppOpenAdReady(id) && !IsShowingAOAAd;
}

// Does not test readiness itself, so callers should ask IsAOAReady first. The following ad is
// requested straight away, in addition to the request made when this one closes.
void AppLovinAdsWrapper::ShowAOAAds() {
    const std::string id = AppLovinSetting.DefaultAOAAdId().Id();
    sdk_->ShowAppOpenAd(id, "");
    sdk_->LoadAppOpenAd(id);
}

void ApplovinAdsInstaller::Install(::Platform::DiContainer& container) {
    // Bound to the class as well as its interfaces; AsCached makes all of them resolve to one
    // instance, which matters because the SDK handlers and ad state live in it.
    container.BindInterfacesAndSelfTo<AppLovinAdsWrapper>().AsCached();
}

}  // namespace ServiceImplementation::AdsServices::AppLovin
