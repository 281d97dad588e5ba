#pragma once
// AnalyticServicesInstaller: the analytics layer, in this order:
//   1 AnalyticConfig (single), the entry of ZQXConfig; when the asset has none an empty one, with
//     an error on the engine console (the attribution tracker then fails for the run)
//   2 IAnalyticServices -> AnalyticServices (cached)
//   3 DeviceInfo (cached)
//   4 SessionController, a new component on a new object kept across scenes (single, eager)
//   5 every concrete BaseTracker (the attribution and the analytics tracker) to itself, cached,
//     eager; with them their stand-in sinks, cached
//   6 AnalyticsEventCustomizationConfig (cached): the empty record for any tracker that no
//     WhenInjectedInto binding serves
//   7 EventTrackedSignal, SetUserIdSignal and AdRevenueSignal declared
//   8 UnScaleInGameStopWatchManager on a new object "UnScaleInGameTimerManager" kept across
//     scenes (single)
//
// The sinks write "analytics_events.jsonl" and "attribution_events.jsonl" in the user data
// folder; with an in-memory key/value store and no data folder of its own (a test) they keep the
// events in memory only.
namespace Platform {
class DiContainer;
}

namespace Core::Analytics {

struct AnalyticServicesInstaller {
    static constexpr const char* AnalyticsFileName = "analytics_events.jsonl";
    static constexpr const char* AttributionFileName = "attribution_events.jsonl";

    static void Install(Platform::DiContainer& container);
};

}  // namespace Core::Analytics
