#pragma once
// AppsflyerTracker: the install-attribution tracker, over the attribution stand-in sink.
//
// Setup (in the constructor): the app id is the bundle identifier, the dev key the configured
// Android key; an empty one fails the tracker for the run ("Appsflyer can't be initialized,
// Appsflyer AppId not found" / "... DevKey not found") while the other trackers go on. The key
// goes to the sink's Initialize only, never to a log line.
//
// Ordinary events go out as in-app events with text values; changed user properties as
// additional data. Two event types are taken over completely (their delegates ignore the ignore
// set and the name map): IapTransactionDidSucceed becomes "af_purchase" {af_currency, af_price,
// af_purchase, af_revenue, af_content_id}; AdsRevenueEvent becomes an ad-revenue record with the
// mediation network's code (applovin_max_sdk 3, ironsource_sdk 2, admob_sdk 1, the engine's own
// network 11, yandex_sdk 9, anything else 13) and {ad_unit, ad_type, placement, af_quantity "1"}.
//
// Text form of a value, one per kind: a text as it is; a bool "true" or "false"; an integer in
// plain digits; a float or double as the shortest invariant text that reads back to the same
// value ("2.99", "0.5", "1e+20"); an absent value stays absent (JSON null in the sink).
#include <memory>
#include <string>

#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "platform/sdk/AnalyticsSinks.h"
#include "services/ServiceImplementation/Analytics/CustomizedTracker.h"

namespace Platform {
class Registry;
}

namespace ServiceImplementation::Analytics {

class AppsflyerTracker : public CustomizedTracker {
public:
    AppsflyerTracker(
        std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService,
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<Core::Analytics::AnalyticConfig> analyticConfig,
        std::shared_ptr<Core::Analytics::AnalyticsEventCustomizationConfig> customization,
        std::shared_ptr<Platform::Sdk::AttributionSink> sink);

    std::optional<Core::Analytics::EventDelegates> CustomEventDelegates() override;

    static std::string ToText(const Core::Analytics::EventValue& value);
    static int MediationNetworkCode(const std::string& adsRevenueSourceId);

    static void Register(Platform::Registry& registry);

protected:
    void OnChangedProps(const Core::Analytics::EventProperties& changedProps) override;
    void OnEvent(const std::string& name,
                 const std::optional<Core::Analytics::EventProperties>& data) override;
    void TrackerSetup() override;
    void SetUserId(const std::string& userId) override;

private:
    void TrackIAP(const std::shared_ptr<Core::Analytics::IEvent>& trackedEvent);
    void TrackAdsRevenue(const std::shared_ptr<Core::Analytics::IEvent>& trackedEvent);
    static Platform::Sdk::AttributionValues ToTextValues(
        const Core::Analytics::EventProperties& values);

    std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService_;
    std::shared_ptr<Platform::Sdk::AttributionSink> sink_;
};

}  // namespace ServiceImplementation::Analytics
