#pragma once
// ApplovinAdRevenueTracker: every paid impression the mediation SDK reports, of any format,
// becomes one AdRevenueSignal and then one tracked AdsRevenueEvent ("applovin_max_sdk", the ad
// unit, the revenue in "USD", the network and its placement, the show's placement, the format).
// It lives for the run and never unsubscribes.
#include <memory>

#include "platform/di/Inject.h"
#include "platform/di/SignalBus.h"
#include "platform/sdk/MediationAds.h"
#include "services/Core/AdsServices/IAdServices.h"

namespace Core::Analytics {
class IAnalyticServices;
}

namespace ServiceImplementation::AdsServices::AppLovin {

class ApplovinAdRevenueTracker : public Core::AdsServices::IAdRevenueTracker {
public:
    using Interfaces = ::Platform::Interfaces<Core::AdsServices::IAdRevenueTracker>;

    ApplovinAdRevenueTracker(std::shared_ptr<Core::Analytics::IAnalyticServices> analyticServices,
                             std::shared_ptr<::Platform::SignalBus> signalBus,
                             std::shared_ptr<::Platform::Sdk::Mediation::MediationAds> sdk);

private:
    void OnAdRevenuePaid(const ::Platform::Sdk::Mediation::AdInfo& info);

    std::shared_ptr<Core::Analytics::IAnalyticServices> analyticServices;
    std::shared_ptr<::Platform::SignalBus> signalBus;
    std::shared_ptr<::Platform::Sdk::Mediation::MediationAds> sdk_;
};

}  // namespace ServiceImplementation::AdsServices::AppLovin
