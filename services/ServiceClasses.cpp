/*
 * Fills the class registry with the service layer's types, so that they can be found by name or by
 * interface. Classes with a Register method of their own describe themselves; the configuration
 * entry, the tracker base and the ad revenue tracker are described here.
 */
#include "services/ServiceClasses.h"

#include "platform/core/Registry.h"
#include "platform/device/Device.h"
#include "platform/di/DiContainer.h"
#include "services/Core/Analytics/AnalyticConfig.h"
#include "services/Core/Analytics/AnalyticEvents.h"
#include "services/Core/Analytics/BaseTracker.h"
#include "services/Core/Analytics/SessionController.h"
#include "services/Core/Analytics/UnScaleInGameStopWatch.h"
#include "services/ServiceImplementation/AdsServices/AppLovin/ApplovinAdRevenueTracker.h"
#include "services/ServiceImplementation/AdsServices/Preload/PreloadAdService.h"
#include "services/ServiceImplementation/Analytics/AppsflyerTracker.h"
#include "services/ServiceImplementation/Analytics/FirebaseAnalyticTracker.h"

namespace Core::Analytics {

// Asks the device at each call; no registered configuration field is read for it.
std::string AnalyticConfig::AppsflyerAppId() const {
    return Platform::Device::BundleIdentifier();
}

}  // namespace Core::Analytics

namespace ServiceImplementation {

void RegisterServiceClasses(Platform::Registry& registry) {
    using namespace Core::Analytics;
    RegisterAnalyticEventClasses(registry);
    // Each field string is paired by hand with a member pointer. Renaming a member in C++ leaves
    // its registered name alone, while editing the string changes the name the registry knows. A
    // new member stays unknown to the registry until it gets a line here.
    registry.Add<AnalyticConfig>("AnalyticConfig", "Core.Analytics.AnalyticConfig")
        .Interface<Models::IGameConfig>()
        .Field("AdjustSymbol", &AnalyticConfig::AdjustSymbol)
        .Field("isAdjustEnabled", &AnalyticConfig::isAdjustEnabled)
        .Field("AppsflyerSymbol", &AnalyticConfig::AppsflyerSymbol)
        .Field("isAppsflyerEnabled", &AnalyticConfig::isAppsflyerEnabled)
        .Field("appsflyerDevKeyIos", &AnalyticConfig::appsflyerDevKeyIos)
        .Field("appsflyerDevKeyAndroid", &AnalyticConfig::appsflyerDevKeyAndroid)
        .Field("appsflyerAppIdIos", &AnalyticConfig::appsflyerAppIdIos)
        .Field("ByteBrewSymbol", &AnalyticConfig::ByteBrewSymbol)
        .Field("isByteBrewEnabled", &AnalyticConfig::isByteBrewEnabled);
    // The shared base goes in as abstract, ahead of the concrete trackers registered next.
    registry.Add<BaseTracker>("BaseTracker", "Core.Analytics.BaseTracker").Abstract();
    Analytics::AppsflyerTracker::Register(registry);
    Analytics::FirebaseAnalyticTracker::Register(registry);
    SessionController::Register(registry);
    UnScaleInGameStopWatchManager::Register(registry);
    AdsServices::PreloadAdService::Register(registry);
    // The revenue trackers are found by their interface, so a new one needs only its entry here.
    registry.AddInterface<Core::AdsServices::IAdRevenueTracker>(
        "IAdRevenueTracker", "Core.AdsServices.IAdRevenueTracker");
    using AdsServices::AppLovin::ApplovinAdRevenueTracker;
    // Names the interface added just above and carries a binding recipe made from the class
    // itself, so the entry holds both what the tracker is and how to bind it.
    registry
        .Add<ApplovinAdRevenueTracker>("ApplovinAdRevenueTracker",
                                       "ServiceImplementation.AdsServices.AppLovin."
                                       "ApplovinAdRevenueTracker")
        .Interface<Core::AdsServices::IAdRevenueTracker>()
        .Meta(Platform::BindingRecipe::Of<ApplovinAdRevenueTracker>());
}

}  // namespace ServiceImplementation
