/*
 * Turns paid-impression callbacks from six ad formats of the SDK into revenue events, handed first
 * to signal listeners and then to analytics. The constructor does all the wiring, so building the
 * object is what starts the tracking.
 */
#include "services/ServiceImplementation/AdsServices/AppLovin/ApplovinAdRevenueTracker.h"

#include <utility>

#include "services/Core/Analytics/AnalyticEvents.h"
#include "services/Core/Analytics/IAnalyticServices.h"

namespace ServiceImplementation::AdsServices::AppLovin {

namespace Max = ::Platform::Sdk::Mediation;

ApplovinAdRevenueTracker::ApplovinAdRevenueTracker(
    std::shared_ptr<Core::Analytics::IAnalyticServices> analyticServices,
    std::shared_ptr<::Platform::SignalBus> signalBus, std::shared_ptr<Max::MediationAds> sdk)
    : analyticServices(std::move(analyticServices)),
      signalBus(std::move(signalBus)),
      sdk_(std::move(sdk)) {
    // One handler serves all six formats and ignores the string argument, since the ad unit is
    // read from the info. It holds a bare this, so the tracker must outlive the SDK's callbacks.
    auto handler = [this](std::string, Max::AdInfo info) { OnAdRevenuePaid(info); };
    for (auto* format : {&sdk_->Banner, &sdk_->Interstitial, &sdk_->Rewarded, &sdk_->AppOpen,
                         &sdk_->MRec, &sdk_->RewardedInterstitial})
        format->OnAdRevenuePaid.Add(handler);
}

void ApplovinAdRevenueTracker::OnAdRevenuePaid(const Max::AdInfo& info) {
    auto revenue = std::make_shared<Core::Analytics::AdsRevenueEvent>();
    revenue->AdsRevenueSourceId = "applovin_max_sdk";
    revenue->AdUnit = info.AdUnitIdentifier;
    revenue->Revenue = info.Revenue;
    revenue->Currency = "USD";
    revenue->NetworkPlacement = info.NetworkPlacement;
    revenue->Placement = info.Placement;
    revenue->AdNetwork = info.NetworkName;
    revenue->AdFormat = info.AdFormat;
    // Without an analytics service the signal still fires and only the tracking is skipped.
    signalBus->Fire(Core::Analytics::AdRevenueSignal(revenue));
    if (analyticServices) analyticServices->Track(revenue);
}

}  // namespace ServiceImplementation::AdsServices::AppLovin
