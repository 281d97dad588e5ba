#pragma once
// PreloadAdService: keeps interstitial and rewarded ads loaded on every loading service. Every
// IntervalLoadAds seconds of unscaled time (read anew before each wait) it asks each service
// that has not removed ads for every placement of its custom maps (or the empty placement, which
// resolves to the default id, when a map is empty) that is not ready yet, firing one
// AdRequestSignal per request. A closed interstitial or an ended rewarded ad is asked for again
// at once. How long each request took to become ready, counted from its first unanswered
// request, and how long each app-open service was without a ready ad, are tracked as
// PreLoadInter, PreLoadReward and PreLoadAOA (on stopwatches that stand still while the
// application is paused).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "platform/async/Task.h"
#include "platform/di/Hooks.h"
#include "platform/di/SignalBus.h"
#include "services/Core/AdsServices/IAdServices.h"
#include "services/Core/Analytics/IAnalyticServices.h"
#include "services/Core/Analytics/UnScaleInGameStopWatch.h"
#include "services/ServiceImplementation/Configs/Ads/AdSettings.h"

namespace Platform {
class Registry;
}

namespace ServiceImplementation::AdsServices {

class PreLoadEvent : public Core::Analytics::IEvent {
public:
    PreLoadEvent() = default;
    PreLoadEvent(std::string placement, std::int64_t timeMilis, std::string mediation)
        : Placement(std::move(placement)), TimeMilis(timeMilis), Mediation(std::move(mediation)) {}
    std::string Placement;
    std::int64_t TimeMilis = 0;
    std::string Mediation;
};
class PreLoadInter : public PreLoadEvent {
public:
    using PreLoadEvent::PreLoadEvent;
};
class PreLoadReward : public PreLoadEvent {
public:
    using PreLoadEvent::PreLoadEvent;
};
class PreLoadAOA : public PreLoadEvent {
public:
    using PreLoadEvent::PreLoadEvent;
};

class PreloadAdService : public Platform::IInitializable,
                         public Platform::ITickable,
                         public Platform::IDisposableHook {
public:
    using IAdLoadService = Core::AdsServices::IAdLoadService;
    using IAOAAdService = Core::AdsServices::IAOAAdService;
    using Stopwatch = std::shared_ptr<Core::Analytics::UnScaleInGameStopWatch>;

    PreloadAdService(
        std::vector<std::shared_ptr<IAdLoadService>> adLoadServices,
        std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logger,
        std::shared_ptr<Configs::Ads::AdServicesConfig> adServicesConfig,
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<Core::Analytics::IAnalyticServices> analyticServices,
        std::vector<std::shared_ptr<IAOAAdService>> aOaAdServices,
        std::shared_ptr<Core::Analytics::UnScaleInGameStopWatchManager> stopWatchManager);
    ~PreloadAdService() override;

    void Initialize() override;
    void Tick() override;
    void Dispose() override;

    // The preload events with their fields.
    static void Register(Platform::Registry& registry);

private:
    using Key = std::pair<IAdLoadService*, std::string>;
    struct Waiting {
        std::shared_ptr<IAdLoadService> service;
        Stopwatch watch;
    };

    Platform::Task<> IntervalLoop();
    void LoadAll(const std::shared_ptr<IAdLoadService>& service, bool rewarded);
    void Request(const std::shared_ptr<IAdLoadService>& service, const std::string& placement,
                 bool rewarded);
    void Reload(const std::string& placement, bool rewarded);
    void CheckReady(std::map<Key, Waiting>& waiting, bool rewarded);
    Stopwatch StartWatch();
    std::int64_t StopWatch(const Stopwatch& watch);

    std::vector<std::shared_ptr<IAdLoadService>> adLoadServices;
    std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logger;
    std::shared_ptr<Configs::Ads::AdServicesConfig> adServicesConfig;
    std::shared_ptr<Platform::SignalBus> signalBus;
    std::shared_ptr<Core::Analytics::IAnalyticServices> analyticServices;
    std::vector<std::shared_ptr<IAOAAdService>> aOaAdServices;
    std::shared_ptr<Core::Analytics::UnScaleInGameStopWatchManager> unScaleInGameStopWatchManager;
    std::map<Key, Waiting> interstitialAdStopwatch;
    std::map<Key, Waiting> rewardAdStopwatch;
    std::vector<std::pair<IAOAAdService*, Stopwatch>> aoaAdStartTime;
    std::vector<Platform::SignalToken> subscriptions_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The class name of an object, without its namespace.
std::string ShortClassName(const std::type_info& type);

}  // namespace ServiceImplementation::AdsServices
