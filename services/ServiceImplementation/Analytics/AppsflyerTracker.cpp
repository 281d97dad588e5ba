/*
 * Turns analytics events into calls on the attribution sink. The constructor runs the setup, which
 * checks the settings, starts the sink and only then marks the tracker ready. Ordinary events and
 * changed properties are converted to text maps by ToTextValues, while purchases and ad revenue
 * are diverted by CustomEventDelegates to methods that build their own fixed fields.
 */
#include "services/ServiceImplementation/Analytics/AppsflyerTracker.h"

#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "platform/core/Numbers.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/di/RegistryRecipe.h"

namespace ServiceImplementation::Analytics {

using namespace Core::Analytics;

AppsflyerTracker::AppsflyerTracker(
    std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService,
    std::shared_ptr<Platform::SignalBus> signalBus, std::shared_ptr<AnalyticConfig> config,
    std::shared_ptr<AnalyticsEventCustomizationConfig> customization,
    std::shared_ptr<Platform::Sdk::AttributionSink> sink)
    : CustomizedTracker(std::move(signalBus), std::move(config), std::move(customization)),
      logService_(std::move(logService)),
      sink_(std::move(sink)) {
    // Begin runs in the body, once logService_ and sink_ are set, because setup needs the sink.
    // Called from a base constructor, it would not reach the overrides of this class.
    Begin();
    // An empty name map is only logged; the tracker goes on with its work.
    if (Customization().CustomEventKeys.empty() && logService_)
        logService_->Error("CustomEventKeys is empty, please Init in your ProjectInstaller");
}

// The delegates are keyed by exact event class and ignore the property argument, since they read
// the typed event itself. They capture this, so they must not outlive the tracker.
std::optional<EventDelegates> AppsflyerTracker::CustomEventDelegates() {
    EventDelegates delegates;
    delegates[std::type_index(typeid(IapTransactionDidSucceed))] =
        [this](const std::shared_ptr<IEvent>& e, const std::optional<EventProperties>&) {
            TrackIAP(e);
        };
    delegates[std::type_index(typeid(AdsRevenueEvent))] =
        [this](const std::shared_ptr<IEvent>& e, const std::optional<EventProperties>&) {
            TrackAdsRevenue(e);
        };
    return delegates;
}

void AppsflyerTracker::TrackerSetup() {
    // Only a pending tracker is set up, so a later call cannot initialise the sink a second time.
    if (TrackerReady() != TrackerReadyState::Pending) return;
    Platform::Console::Log("setting up appsflyer tracker");
    // The checks all come before the first sink call, so a missing setting throws with the sink
    // untouched and the tracker not marked ready.
    if (!analyticConfig)
        throw Platform::InvalidOperationError(
            "Appsflyer can't be initialized, AnalyticConfig not found");
    std::string appId = analyticConfig->AppsflyerAppId();
    const std::string& devKey = analyticConfig->AppsflyerDevKey();
    if (appId.empty())
        throw Platform::InvalidOperationError(
            "Appsflyer can't be initialized, Appsflyer AppId not found");
    if (devKey.empty())
        throw Platform::InvalidOperationError(
            "Appsflyer can't be initialized, Appsflyer DevKey not found");
    if (!sink_) throw Platform::InvalidOperationError("Appsflyer can't be initialized, no sink");
    // The key goes first and the app id second; both are strings, so the compiler would not notice
    // a swap. Initialize has to precede Start.
    sink_->Initialize(devKey, appId);
    sink_->Start();
    SetReady(true);
}

void AppsflyerTracker::SetUserId(const std::string& userId) {
    sink_->SetCustomerUserId(userId);
}

// The branch is chosen at compile time for each kind of value. Bool is handled ahead of the
// numbers so that true gives "true" and does not reach the number formatter.
std::string AppsflyerTracker::ToText(const EventValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<V, bool>) {
                return v ? "true" : "false";
            } else {
                return Platform::FormatNumber(v);
            }
        },
        value);
}

// An absent value and an empty text stay distinct: the first becomes nullopt, the second "".
// ToText alone would turn both into "".
Platform::Sdk::AttributionValues AppsflyerTracker::ToTextValues(const EventProperties& values) {
    Platform::Sdk::AttributionValues out;
    for (const auto& [key, value] : values) {
        if (std::holds_alternative<std::monostate>(value)) {
            out[key] = std::nullopt;
        } else {
            out[key] = ToText(value);
        }
    }
    return out;
}

void AppsflyerTracker::OnChangedProps(const EventProperties& changedProps) {
    sink_->SetAdditionalData(ToTextValues(changedProps));
}

void AppsflyerTracker::OnEvent(const std::string& name,
                               const std::optional<EventProperties>& data) {
    Platform::Console::Log("Appsflyer: On Event " + name);
    // An event without data is still sent, with an empty map.
    sink_->SendEvent(name, data ? ToTextValues(*data) : Platform::Sdk::AttributionValues{});
}

// A null event or one of another class fails the cast, is logged and sends nothing.
void AppsflyerTracker::TrackIAP(const std::shared_ptr<IEvent>& trackedEvent) {
    auto* purchase = dynamic_cast<IapTransactionDidSucceed*>(trackedEvent.get());
    if (!purchase) {
        Platform::Console::Error("trackedEvent in TrackIAP is not of correct type");
        return;
    }
    // The price is formatted once and used for three fields, so a price of 2.99 puts "2.99" in
    // af_price, af_purchase and af_revenue alike.
    std::string price = Platform::FormatNumber(purchase->Price);
    Platform::Sdk::AttributionValues values;
    values["af_currency"] = purchase->CurrencyCode;
    values["af_price"] = price;
    values["af_purchase"] = price;
    values["af_revenue"] = price;
    values["af_content_id"] = purchase->OfferSku;
    sink_->SendEvent("af_purchase", values);
}

// The comparison is exact, so an empty id or one in different letter case falls through to 13.
int AppsflyerTracker::MediationNetworkCode(const std::string& id) {
    if (id == AdRevenueConstants::ARSourceAppLovinMAX) return 3;
    if (id == AdRevenueConstants::ARSourceIronSource) return 2;
    if (id == AdRevenueConstants::ARSourceAdMob) return 1;
    if (id == AdRevenueConstants::ARSourceEngineAds) return 11;
    if (id == AdRevenueConstants::ARSourceYandex) return 9;
    return 13;
}

void AppsflyerTracker::TrackAdsRevenue(const std::shared_ptr<IEvent>& trackedEvent) {
    auto* revenue = dynamic_cast<AdsRevenueEvent*>(trackedEvent.get());
    if (!revenue) {
        Platform::Console::Error("trackedEvent in AdsRevenue is not of correct type");
        return;
    }
    Platform::Sdk::AttributionValues parameters;
    parameters["ad_unit"] = revenue->AdUnit;
    parameters["ad_type"] = revenue->AdFormat;
    parameters["placement"] = revenue->Placement;
    // The quantity is text because the parameters hold text values; the revenue itself travels as
    // a number in the record below.
    parameters["af_quantity"] = std::string("1");
    Platform::Sdk::AttributionAdRevenue record;
    record.monetizationNetwork = revenue->AdNetwork;
    record.mediationNetwork = MediationNetworkCode(revenue->AdsRevenueSourceId);
    record.currencyIso4217Code = revenue->Currency;
    record.eventRevenue = revenue->Revenue;
    sink_->LogAdRevenue(record, parameters);
}

// The base named here is BaseTracker rather than the direct parent CustomizedTracker, and the
// binding recipe is attached to the same entry.
void AppsflyerTracker::Register(Platform::Registry& registry) {
    registry
        .Add<AppsflyerTracker>("AppsflyerTracker",
                               "ServiceImplementation.Analytics.AppsflyerTracker")
        .Base<BaseTracker>()
        .Meta(Platform::BindingRecipe::Of<AppsflyerTracker>());
}

}  // namespace ServiceImplementation::Analytics
