/*
 * Three drivers feed this code: the interval loop, the ad signals and Tick. The loop and the
 * signal handlers end in Request, which starts a load for a placement that is not ready and files
 * a stopwatch under its service and placement. Tick polls those waiting entries, and once an ad is
 * ready it stops the watch, tracks the time and removes the entry. App-open services are only
 * polled, through one watch slot per service that Initialize has to fill first. Dispose and the
 * destructor clear a shared flag, which ends the loop.
 */
#include "services/ServiceImplementation/AdsServices/Preload/PreloadAdService.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "platform/async/Awaitables.h"
#include "platform/core/Registry.h"
#include "services/Core/AdsServices/AdsSignals.h"
#include "services/Core/Analytics/UnScaleInGameStopWatch.h"
#include "services/ServiceImplementation/Configs/Ads/AdSettings.h"

namespace ServiceImplementation::AdsServices {

using namespace Core::AdsServices;

// Gives the part after the last "::", so "Core::AdsServices::IAdLoadService" becomes
// "IAdLoadService". When demangling fails, the raw type name is used instead.
std::string ShortClassName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates this buffer with malloc, so it must go back through free, after the
    // text has been copied into name. After a failure the pointer is null, which free accepts.
    std::free(demangled);
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

PreloadAdService::PreloadAdService(
    std::vector<std::shared_ptr<IAdLoadService>> adLoadServices,
    std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logger,
    std::shared_ptr<Configs::Ads::AdServicesConfig> adServicesConfig,
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<Core::Analytics::IAnalyticServices> analyticServices,
    std::vector<std::shared_ptr<IAOAAdService>> aOaAdServices,
    std::shared_ptr<Core::Analytics::UnScaleInGameStopWatchManager> stopWatchManager)
    : adLoadServices(std::move(adLoadServices)),
      logger(std::move(logger)),
      adServicesConfig(std::move(adServicesConfig)),
      signalBus(std::move(signalBus)),
      analyticServices(std::move(analyticServices)),
      aOaAdServices(std::move(aOaAdServices)),
      unScaleInGameStopWatchManager(std::move(stopWatchManager)) {}

// Ends the loop for an object destroyed without Dispose.
PreloadAdService::~PreloadAdService() {
    *alive_ = false;
}

void PreloadAdService::Register(Platform::Registry& registry) {
    registry.Add<PreLoadEvent>("PreLoadEvent", "ServiceImplementation.AdsServices.PreLoadEvent")
        .Interface<Core::Analytics::IEvent>()
        .Field("Placement", &PreLoadEvent::Placement)
        .Field("TimeMilis", &PreLoadEvent::TimeMilis)
        .Field("Mediation", &PreLoadEvent::Mediation);
    registry.Add<PreLoadInter>("PreLoadInter", "ServiceImplementation.AdsServices.PreLoadInter")
        .Base<PreLoadEvent>();
    registry.Add<PreLoadReward>("PreLoadReward", "ServiceImplementation.AdsServices.PreLoadReward")
        .Base<PreLoadEvent>();
    registry.Add<PreLoadAOA>("PreLoadAOA", "ServiceImplementation.AdsServices.PreLoadAOA")
        .Base<PreLoadEvent>();
}

// A watch must be ended through StopWatch, which makes the same choice between the manager and a
// plain watch.
PreloadAdService::Stopwatch PreloadAdService::StartWatch() {
    if (unScaleInGameStopWatchManager) return unScaleInGameStopWatchManager->StartNew();
    return std::make_shared<Core::Analytics::UnScaleInGameStopWatch>();
}

std::int64_t PreloadAdService::StopWatch(const Stopwatch& watch) {
    if (unScaleInGameStopWatchManager) return unScaleInGameStopWatchManager->Stop(watch);
    watch->Pause();
    return watch->GetTime();
}

// The handlers capture a bare this, so Dispose has to remove them before the object is destroyed.
void PreloadAdService::Initialize() {
    IntervalLoop().Forget();
    // Completed and skipped both lead to a reload, because the rewarded ad has ended either way.
    subscriptions_.push_back(signalBus->Subscribe<RewardedAdCompletedSignal>(
        [this](const RewardedAdCompletedSignal& s) { Reload(s.Placement, true); }));
    subscriptions_.push_back(signalBus->Subscribe<RewardedSkippedSignal>(
        [this](const RewardedSkippedSignal& s) { Reload(s.Placement, true); }));
    subscriptions_.push_back(signalBus->Subscribe<InterstitialAdClosedSignal>(
        [this](const InterstitialAdClosedSignal& s) { Reload(s.Placement, false); }));
    aoaAdStartTime.clear();
    // Slots are filled in the order of aOaAdServices, since Tick pairs the two lists by index.
    for (const auto& service : aOaAdServices)
        aoaAdStartTime.emplace_back(service.get(), StartWatch());
}

void PreloadAdService::Dispose() {
    for (auto token : subscriptions_) signalBus->TryUnsubscribe(token);
    subscriptions_.clear();
    *alive_ = false;
}

Platform::Task<> PreloadAdService::IntervalLoop() {
    // This weak pointer lives in the coroutine, so it can still be tested after the service is
    // gone. The test has to come before any member is touched on each pass, because the object may
    // be destroyed during the wait.
    std::weak_ptr<bool> alive = alive_;
    for (;;) {
        if (auto live = alive.lock(); !live || !*live) break;
        for (const auto& service : adLoadServices) {
            if (service->IsRemoveAds()) continue;
            LoadAll(service, false);
            LoadAll(service, true);
        }
        // A negative interval is raised to 0, so -5 waits as 0 does.
        auto wait = Platform::Delay(std::max(0, adServicesConfig->IntervalLoadAds),
                                    Platform::ClockKind::Unscaled);
        co_await wait;
    }
}

// With custom ids for "home" and "shop" this makes two requests; with an empty map it makes one,
// for the placement "".
void PreloadAdService::LoadAll(const std::shared_ptr<IAdLoadService>& service, bool rewarded) {
    const auto& settings = service->AdNetworkSettings();
    const auto& ids =
        rewarded ? settings.CustomRewardedAdIds() : settings.CustomInterstitialAdIds();
    if (ids.empty()) {
        Request(service, "", rewarded);
        return;
    }
    for (const auto& [placement, id] : ids) Request(service, placement, rewarded);
}

void PreloadAdService::Request(const std::shared_ptr<IAdLoadService>& service,
                               const std::string& placement, bool rewarded) {
    // An ad that is already ready ends the call here, with no load, no stopwatch and no signal.
    if (rewarded ? service->IsRewardedAdReady(placement)
                 : service->IsInterstitialAdReady(placement))
        return;
    if (rewarded)
        service->LoadRewardAds(placement);
    else
        service->LoadInterstitialAd(placement);
    auto& waiting = rewarded ? rewardAdStopwatch : interstitialAdStopwatch;
    const Key key{service.get(), placement};
    // A repeated request keeps the first watch. If a placement is requested at 0 s and again at 10
    // s and is ready at 12 s, 12 s is reported, not 2. The entry also shares ownership of the
    // service, so the raw pointer in the key stays valid.
    if (!waiting.count(key)) waiting[key] = Waiting{service, StartWatch()};
    std::string id;
    const bool found = rewarded ? service->TryGetRewardPlacementId(placement, id)
                                : service->TryGetInterstitialPlacementId(placement, id);
    // The signal still goes out when no id is found, and then carries an empty one.
    if (!found) id.clear();
    signalBus->Fire(AdRequestSignal(
        placement, AdInfo(service->AdPlatform(), id, rewarded ? "Rewarded" : "Interstitial", "", "",
                          0, "USD")));
}

// The signal's placement is asked of each loading service, not just the one that showed the ad;
// Request passes over those that still have an ad ready.
void PreloadAdService::Reload(const std::string& placement, bool rewarded) {
    for (const auto& service : adLoadServices) Request(service, placement, rewarded);
}

void PreloadAdService::CheckReady(std::map<Key, Waiting>& waiting, bool rewarded) {
    if (waiting.empty()) return;
    // The loop walks a copy, so erasing entries, or a tracking call that leads to new requests,
    // cannot upset the iteration. The copied entries share their watches with the originals, so
    // stopping one here stops the real one.
    const auto snapshot = waiting;
    for (const auto& [key, entry] : snapshot) {
        const std::string& placement = key.second;
        const bool ready = rewarded ? entry.service->IsRewardedAdReady(placement)
                                    : entry.service->IsInterstitialAdReady(placement);
        if (!ready) continue;
        const std::int64_t elapsed = StopWatch(entry.watch);
        // typeid on a reference to a polymorphic class gives the concrete class, so the mediation
        // name is that of the actual service and not of the interface.
        const IAdLoadService& measured = *entry.service;
        const std::string mediation = ShortClassName(typeid(measured));
        if (analyticServices) {
            if (rewarded)
                analyticServices->Track(
                    std::make_shared<PreLoadReward>(placement, elapsed, mediation));
            else
                analyticServices->Track(
                    std::make_shared<PreLoadInter>(placement, elapsed, mediation));
        }
        // The entry goes even without an analytics service, so the next request for this placement
        // starts a new measurement.
        waiting.erase(key);
    }
}

void PreloadAdService::Tick() {
    CheckReady(interstitialAdStopwatch, false);
    CheckReady(rewardAdStopwatch, true);
    // The second bound covers a Tick that comes before Initialize, when there are no slots yet.
    for (std::size_t i = 0; i < aOaAdServices.size() && i < aoaAdStartTime.size(); ++i) {
        auto& service = aOaAdServices[i];
        auto& watch = aoaAdStartTime[i].second;
        // An empty slot means the current ready period has been reported. Polls of not ready,
        // ready, ready, not ready, ready give two events: one at the first ready, and one at the
        // last, timed from the poll that found the ad missing.
        if (!service->IsAOAReady()) {
            if (!watch) watch = StartWatch();
        } else if (watch) {
            // The slot is emptied before tracking, so the next poll does not report the same wait
            // again.
            auto stopped = std::move(watch);
            watch.reset();
            const std::int64_t elapsed = StopWatch(stopped);
            const IAOAAdService& measured = *service;
            if (analyticServices)
                analyticServices->Track(
                    std::make_shared<PreLoadAOA>("", elapsed, ShortClassName(typeid(measured))));
        }
    }
}

}  // namespace ServiceImplementation::AdsServices
