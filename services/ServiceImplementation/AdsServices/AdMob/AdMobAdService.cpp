/*
 * Turns the ad network's callbacks into signals on the bus, for banners, full-screen ads and
 * collapsible banners. Full-screen formats go in two steps: a load stores the ad when the network
 * answers, and a later show attaches handlers for that place and presents it. Banner views are
 * created and loaded in one call and then kept for reuse. Callbacks that touch the service check a
 * lifetime token first; the others hold only the bus and values they copied.
 */
#include "services/ServiceImplementation/AdsServices/AdMob/AdMobAdService.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <utility>

#include "platform/core/Console.h"
#include "platform/storage/KeyValueStore.h"
#include "services/Core/AdsServices/AdsSignals.h"
#include "services/Core/Analytics/IAnalyticServices.h"
#include "services/ServiceImplementation/AdsServices/AdMob/AdMobPosition.h"

namespace ServiceImplementation::AdsServices::AdMob {

using namespace Core::AdsServices;
namespace Net = ::Platform::Sdk::Network;

namespace {

// Uses the steady clock, so a change of the device's time cannot distort a load time; fractions of
// a millisecond are dropped.
long long MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

constexpr const char* kCollapsible = "CollapsibleBanner";

}  // namespace

// The configuration pointer must not be null: it is read here for the AdMob settings and not kept.
// The first collapsible id is made here too, so a load that does not ask for a new one still has
// an id to send.
AdMobAdService::AdMobAdService(std::shared_ptr<Configs::Ads::ThirdPartiesConfig> thirdPartiesConfig,
                               std::shared_ptr<::Platform::SignalBus> signalBus,
                               std::shared_ptr<Core::Analytics::IAnalyticServices> analyticService,
                               std::shared_ptr<Net::NetworkAds> sdk)
    : config(thirdPartiesConfig->AdSettings().mAdMob),
      signalBus(std::move(signalBus)),
      analyticService(std::move(analyticService)),
      sdk_(std::move(sdk)),
      collapsibleBannerGuid(GetNewGuid()) {}

// Builds a random version 4 GUID in its 36-character text form; the buffer has one more place for
// the terminator. The generator is static, so it is seeded once and shared by all calls.
std::string AdMobAdService::GetNewGuid() {
    static std::mt19937_64 random{std::random_device{}()};
    const std::uint64_t a = random(), b = random();
    char text[37];
    // The literal 4 is the version digit, followed by 12 random bits. The fourth group keeps 14
    // random bits and sets the top two to binary 10: random bits of 0 give 8000 and all ones give
    // bfff, so its first digit is 8, 9, a or b.
    std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xffff), static_cast<unsigned>(a & 0xfff),
                  static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3fff)),
                  static_cast<unsigned long long>(b & 0xffffffffffffULL));
    return text;
}

AdInfo AdMobAdService::Info(const Configs::Ads::AdId& id, const char* format) const {
    // Platform is the class's string constant here, not the namespace.
    return AdInfo(Platform, id.Id(), format, "", "", 0, "USD");
}

// ---- Banner ----

void AdMobAdService::ShowBannerAd(BannerAdsPosition position, int width, int height) {
    const AdInfo info = Info(config.DefaultBannerAdId(), "Banner");
    // An existing view is only moved and shown, with no new load request. Without this return
    // every show would create and load another view and lose hold of the first.
    if (bannerView) {
        bannerView->SetPosition(ToNetworkPosition(position));
        bannerView->Show();
        return;
    }
    bannerView =
        sdk_->CreateBannerView(config.DefaultBannerAdId().Id(), Net::AdSize{width, height, false},
                               ToNetworkPosition(position));
    // The handlers capture the bus itself rather than this, so they need no lifetime check if the
    // network calls them after the service is gone.
    auto bus = signalBus;
    bannerView->OnBannerAdLoaded = [bus, info] { bus->Fire(BannerAdLoadedSignal("Banner", info)); };
    bannerView->OnBannerAdLoadFailed = [bus](const Net::AdError& error) {
        bus->Fire(BannerAdLoadFailedSignal("Banner", error.GetMessage()));
    };
    bannerView->OnAdFullScreenContentOpened = [bus] {
        bus->Fire(BannerAdPresentedSignal("Banner"));
    };
    bannerView->OnAdFullScreenContentClosed = [bus] {
        bus->Fire(BannerAdDismissedSignal("Banner"));
    };
    bannerView->OnAdClicked = [bus, info] { bus->Fire(BannerAdClickedSignal("Banner", info)); };
    bannerView->OnAdPaid = [](const Net::AdValue&) {};
    bannerView->LoadAd(Net::AdRequest());
}

void AdMobAdService::HideBannedAd() {
    if (bannerView) bannerView->Hide();
}

void AdMobAdService::DestroyBannerAd() {
    if (!bannerView) return;
    bannerView->Destroy();
    // Dropping the pointer makes the next ShowBannerAd create and load a new view, which then
    // takes the size passed to it.
    bannerView.reset();
}

// ---- Interstitial ----

void AdMobAdService::LoadInterstitialAd(const std::string& place) {
    // Skips the request while a showable ad is held. One that can no longer be shown does not
    // block a load and stays in place until its successor arrives.
    if (interstitialAd && interstitialAd->CanShowAd()) return;
    const auto started = std::chrono::steady_clock::now();
    // Only the service owns the token, so it expires with the service. The callback must hold it
    // weakly, since a shared copy would keep it alive and the check would never trip.
    std::weak_ptr<bool> alive = alive_;
    const AdInfo info = Info(config.DefaultInterstitialAdId(), "Interstitial");
    Net::InterstitialAd::Load(
        *sdk_, config.DefaultInterstitialAdId().Id(), Net::AdRequest(),
        [this, alive, place, started, info](std::shared_ptr<Net::InterstitialAd> ad,
                                            const std::optional<Net::AdError>& error) {
            // Must come before any use of a member, because this may already be dangling.
            if (alive.expired()) return;
            const long long elapsed = MillisecondsSince(started);
            // A failed load reports its error and time and leaves the stored ad untouched.
            if (error) {
                signalBus->Fire(
                    InterstitialAdLoadFailedSignal(place, error->GetMessage(), elapsed));
                return;
            }
            signalBus->Fire(InterstitialAdLoadedSignal(place, elapsed, info));
            // Releases the ad being replaced before its pointer is overwritten.
            if (interstitialAd) interstitialAd->Destroy();
            interstitialAd = std::move(ad);
        });
}

bool AdMobAdService::IsInterstitialAdReady(const std::string&) {
    return interstitialAd && interstitialAd->CanShowAd();
}

void AdMobAdService::ShowInterstitialAd(const std::string& place) {
    // Also guarantees that the pointer dereferenced below is not null. The place plays no part in
    // readiness, as there is one ad for all places.
    if (!IsInterstitialAdReady(place)) return;
    const AdInfo info = Info(config.DefaultInterstitialAdId(), "Interstitial");
    auto bus = signalBus;
    auto& ad = *interstitialAd;
    // Handlers are set at show time because they carry the place, which may differ from the one
    // the ad was loaded for. They go on before Show so that no event of this show is missed.
    ad.OnAdFullScreenContentOpened = [bus, place, info] {
        bus->Fire(InterstitialAdDisplayedSignal(place, info));
    };
    ad.OnAdFullScreenContentClosed = [bus, place, info] {
        bus->Fire(InterstitialAdClosedSignal(place, info));
    };
    ad.OnAdFullScreenContentFailed = [bus, place](const Net::AdError&) {
        bus->Fire(InterstitialAdDisplayedFailedSignal(place));
    };
    ad.OnAdClicked = [bus, place, info] { bus->Fire(InterstitialAdClickedSignal(place, info)); };
    ad.OnAdPaid = [](const Net::AdValue&) {};
    ad.Show();
}

// ---- Rewarded ----

void AdMobAdService::LoadRewardAds(const std::string& place) {
    // Works like LoadInterstitialAd: the same skip for a showable ad, the same token, and
    // replacement only on success.
    if (rewardedAd && rewardedAd->CanShowAd()) return;
    const auto started = std::chrono::steady_clock::now();
    std::weak_ptr<bool> alive = alive_;
    const AdInfo info = Info(config.DefaultRewardedAdId(), "Rewarded");
    Net::RewardedAd::Load(
        *sdk_, config.DefaultRewardedAdId().Id(), Net::AdRequest(),
        [this, alive, place, started, info](std::shared_ptr<Net::RewardedAd> ad,
                                            const std::optional<Net::AdError>& error) {
            if (alive.expired()) return;
            const long long elapsed = MillisecondsSince(started);
            if (error) {
                // The failure signal is given the time as a float, the loaded signal below as
                // whole milliseconds.
                signalBus->Fire(RewardedAdLoadFailedSignal(place, error->GetMessage(),
                                                           static_cast<float>(elapsed)));
                return;
            }
            signalBus->Fire(RewardedAdLoadedSignal(place, elapsed, info));
            if (rewardedAd) rewardedAd->Destroy();
            rewardedAd = std::move(ad);
        });
}

bool AdMobAdService::IsRewardedAdReady(const std::string&) {
    return rewardedAd && rewardedAd->CanShowAd();
}

void AdMobAdService::ShowRewardedAd(const std::string& place, std::function<void()> onCompleted,
                                    std::function<void()> onFailed) {
    // With no ad ready neither callback is called, so a caller waiting for an answer has to check
    // readiness first.
    if (!IsRewardedAdReady(place)) return;
    const AdInfo info = Info(config.DefaultRewardedAdId(), "Rewarded");
    auto bus = signalBus;
    // What one show shares between its callbacks.
    struct Show {
        // Set by the reward callback and read at the close to tell a finished show from an
        // abandoned one.
        bool earned = false;
        std::function<void()> onFailed;
    };
    // Shared, because the callbacks are separate objects that each copy their captures; a plain
    // local would give each its own flag and its own onFailed.
    auto show = std::make_shared<Show>();
    show->onFailed = std::move(onFailed);
    auto failure = [bus, place, info, show] {
        bus->Fire(RewardedSkippedSignal(place, info));
        // Takes the function out before calling it, so a failure to show followed by a close calls
        // onFailed once, and a nested call finds it already empty.
        if (auto failed = std::exchange(show->onFailed, nullptr)) failed();
    };
    auto& ad = *rewardedAd;
    ad.OnAdFullScreenContentOpened = [bus, place, info] {
        bus->Fire(RewardedAdDisplayedSignal(place, info));
    };
    ad.OnAdFullScreenContentFailed = [failure](const Net::AdError&) { failure(); };
    ad.OnAdClicked = [bus, place, info] { bus->Fire(RewardedAdClickedSignal(place, info)); };
    ad.OnAdPaid = [bus, place](const Net::AdValue&) { bus->Fire(RewardedAdEligibleSignal(place)); };
    ad.OnAdFullScreenContentClosed = [bus, place, info, show, failure] {
        // The reward callback has already fired the closed signal, so a second one is avoided
        // here. This relies on the reward arriving before the close. Unearned, the order is
        // skipped, onFailed, closed.
        if (show->earned) return;
        failure();
        bus->Fire(RewardedAdClosedSignal(place, info));
    };
    ad.Show([bus, place, info, show, onCompleted = std::move(onCompleted)](const Net::Reward&) {
        // Set before the signals and onCompleted run, so a close that arrives during them is
        // already seen as earned.
        show->earned = true;
        bus->Fire(RewardedAdCompletedSignal(place, info));
        bus->Fire(RewardedAdClosedSignal(place, info));
        if (onCompleted) onCompleted();
    });
    // No called signal here: the policy fires it once per request, and a second one would count
    // the ad twice.
}

// ---- Remove-ads and ids ----

void AdMobAdService::RemoveAds() {
    ::Platform::KeyValueStore::Current().SetInt(RemoveAdsKey, 1);
}

bool AdMobAdService::IsRemoveAds() {
    // The key's presence decides, not its value: storing 0 would still count as removed, and only
    // deleting the key brings ads back.
    return ::Platform::KeyValueStore::Current().HasKey(RemoveAdsKey);
}

bool AdMobAdService::TryGetRewardPlacementId(const std::string& placement, std::string& id) {
    // Only looks up an id for the caller; LoadRewardAds goes on requesting the default unit
    // whatever is found here.
    return Configs::Ads::AdPlacementHelper::TryGetPlacementId(
        placement, &config.DefaultRewardedAdId(), &config.CustomRewardedAdIds(), id);
}

bool AdMobAdService::TryGetInterstitialPlacementId(const std::string& placement, std::string& id) {
    return Configs::Ads::AdPlacementHelper::TryGetPlacementId(
        placement, &config.DefaultInterstitialAdId(), &config.CustomInterstitialAdIds(), id);
}

// ---- Collapsible banner ----

void AdMobAdService::LoadCollapsibleBannerAd(bool useNewGuid, BannerAdsPosition position) {
    const std::string unitId = config.CollapsibleBannerAdId().Id();
    if (unitId.empty()) {
        ::Platform::Console::Log(
            " ShowCollapsibleBannerAd - CollapsibleBannerAdId is null or empty. Please check the "
            "AdMob settings.");
        return;
    }
    // Looking up a position for the first time adds it as not loading, so no setup is needed.
    if (IsCollapsibleLoading[position]) return;
    // One id serves all positions and leaves the service only with a load request. Changing it
    // does not affect a view that has already been requested.
    if (useNewGuid) collapsibleBannerGuid = GetNewGuid();
    // A position keeps its view until DestroyCollapsibleBannerAd, so loading again before that
    // sends nothing.
    if (collapsibleBannerViews.count(position)) return;
    const Net::AdSize size =
        config.IsAdaptiveBannerEnabled() ? Net::AdSize::FullWidthAdaptive() : Net::AdSize::Banner();
    auto view = sdk_->CreateBannerView(unitId, size, ToNetworkPosition(position));
    const AdInfo info = Info(config.CollapsibleBannerAdId(), kCollapsible);
    auto bus = signalBus;
    // Needed by the two load handlers, which write to IsCollapsibleLoading; the handlers further
    // down use only the bus and copied values.
    std::weak_ptr<bool> alive = alive_;
    view->OnBannerAdLoaded = [this, alive, bus, info, position] {
        if (alive.expired()) return;
        bus->Fire(CollapsibleBannerAdLoadedSignal(kCollapsible, info));
        IsCollapsibleLoading[position] = false;
        ::Platform::Console::Log(std::string("OnCollapsibleBannerLoaded ") + ToString(position));
    };
    view->OnBannerAdLoadFailed = [this, alive, bus, position](const Net::AdError& error) {
        if (alive.expired()) return;
        IsCollapsibleLoading[position] = false;
        ::Platform::Console::Log(std::string("OnCollapsibleBannerLoadFailed ") + kCollapsible +
                                 " - " + error.GetMessage());
        bus->Fire(CollapsibleBannerAdLoadFailedSignal(kCollapsible, error.GetMessage()));
    };
    view->OnAdFullScreenContentOpened = [bus] {
        ::Platform::Console::Log("OnCollapsibleBannerPresented");
        bus->Fire(CollapsibleBannerAdPresentedSignal(kCollapsible));
    };
    view->OnAdFullScreenContentClosed = [bus] {
        ::Platform::Console::Log("OnCollapsibleBannerDismissed");
        bus->Fire(CollapsibleBannerAdDismissedSignal(kCollapsible));
    };
    view->OnAdClicked = [bus, info] {
        ::Platform::Console::Log("OnCollapsibleBannerClicked");
        bus->Fire(CollapsibleBannerAdClickedSignal(kCollapsible, info));
    };
    view->OnAdPaid = [](const Net::AdValue&) {};
    Net::AdRequest request;
    request.AddExtra("collapsible_request_id", collapsibleBannerGuid);
    // Every position other than Bottom is sent as "top".
    request.AddExtra("collapsible", position == BannerAdsPosition::Bottom ? "bottom" : "top");
    ::Platform::Console::Log("Load CollapsibleBanner.");
    view->LoadAd(request);
    view->Hide();
    IsCollapsibleLoading[position] = true;
    collapsibleBannerViews[position] = std::move(view);
}

// Never loads: without an earlier LoadCollapsibleBannerAd for this position nothing happens. The
// flag for a new id is ignored, as the id matters only to a load.
void AdMobAdService::ShowCollapsibleBannerAd(bool, BannerAdsPosition position) {
    if (auto found = collapsibleBannerViews.find(position); found != collapsibleBannerViews.end())
        found->second->Show();
}

void AdMobAdService::HideCollapsibleBannerAd() {
    // Covers every position. The views stay in the map, so ShowCollapsibleBannerAd can bring them
    // back without a new request.
    for (auto& [position, view] : collapsibleBannerViews) view->Hide();
    ::Platform::Console::Log("HideCollapsibleBannerAd");
}

void AdMobAdService::DestroyCollapsibleBannerAd() {
    // Each view is destroyed while the map still holds it; after the clear,
    // IsHasCollapsibleBannerAd answers false for every position.
    for (auto& [position, view] : collapsibleBannerViews) view->Destroy();
    collapsibleBannerViews.clear();
    ::Platform::Console::Log("DestroyCollapsibleBannerAd");
}

bool AdMobAdService::IsHasCollapsibleBannerAd(BannerAdsPosition position) {
    // Tells that a view exists, not that its ad has arrived: it is true from the moment the load
    // request is made.
    return collapsibleBannerViews.count(position) > 0;
}

}  // namespace ServiceImplementation::AdsServices::AdMob
