/*
 * Describes the analytics event classes to the platform registry, so that code holding only an
 * IEvent can find an event's name and read its fields. One helper adds each class under a short
 * and a full name, and the chained calls then attach its interface or base class and its own
 * fields. Base classes are registered ahead of the classes that name them. The constructor and
 * destructor of NoAnalyticServices are also here, where the UserProperties type it owns is
 * complete.
 */
#include "services/Core/Analytics/AnalyticEvents.h"

#include "platform/core/Registry.h"
#include "services/Core/Analytics/UserProperties.h"

namespace Core::Analytics {

// UserProperties receives a pointer back to its owner while that owner is still being constructed.
// The owner holds it through properties_ and destroys it, so the pointer does not outlive the
// service.
NoAnalyticServices::NoAnalyticServices()
    : properties_(std::make_unique<Analytics::UserProperties>(this)) {}
// Defaulted here rather than inline because destroying a unique_ptr needs the full UserProperties
// type, which this file includes.
NoAnalyticServices::~NoAnalyticServices() = default;

namespace {
// Builds the full name from the short one: "LevelUp" becomes "Core.Analytics.LevelUp". Nothing
// ties the string to E, so a renamed class needs its string changed by hand. The result of Add is
// returned so that the caller can chain further calls on it.
template <class E>
auto Event(Platform::Registry& registry, const char* name) {
    return registry.Add<E>(name, std::string("Core.Analytics.") + name);
}
}  // namespace

void RegisterAnalyticEventClasses(Platform::Registry& registry) {
    registry.AddInterface<IEvent>("IEvent", "Core.Analytics.IEvent");
    // EventProperties is read by the trackers directly, never as a member.
    Event<CustomEvent>(registry, "CustomEvent")
        .Interface<IEvent>()
        .Field("EventName", &CustomEvent::EventName);
    Event<GameLaunched>(registry, "GameLaunched")
        .Interface<IEvent>()
        .Field("InstallId", &GameLaunched::InstallId)
        .Field("FirstLaunch", &GameLaunched::FirstLaunch);
    // No fields of its own: InstallId and FirstLaunch come through the GameLaunched base, and so
    // does the IEvent interface, which is why only Base is named.
    Event<SessionStarted>(registry, "SessionStarted").Base<GameLaunched>();
    // An event without fields still needs its entry, since its name is all there is to send.
    Event<FocusIn>(registry, "FocusIn").Interface<IEvent>();
    Event<FocusOut>(registry, "FocusOut").Interface<IEvent>();
    Event<Heartbeat>(registry, "Heartbeat").Interface<IEvent>();
    Event<LocationChange>(registry, "LocationChange")
        .Interface<IEvent>()
        .Field("LocationNext", &LocationChange::LocationNext)
        .Field("LocationPrev", &LocationChange::LocationPrev);
    Event<AdsRevenueEvent>(registry, "AdsRevenueEvent")
        .Interface<IEvent>()
        .Field("AdsRevenueSourceId", &AdsRevenueEvent::AdsRevenueSourceId)
        .Field("AdNetwork", &AdsRevenueEvent::AdNetwork)
        .Field("AdUnit", &AdsRevenueEvent::AdUnit)
        .Field("AdFormat", &AdsRevenueEvent::AdFormat)
        .Field("NetworkPlacement", &AdsRevenueEvent::NetworkPlacement)
        .Field("Placement", &AdsRevenueEvent::Placement)
        .Field("Currency", &AdsRevenueEvent::Currency)
        .Field("Revenue", &AdsRevenueEvent::Revenue);
    Event<ServiceStatus>(registry, "ServiceStatus")
        .Interface<IEvent>()
        .Field("ServiceName", &ServiceStatus::ServiceName);
    Event<ServiceWillInit>(registry, "ServiceWillInit").Base<ServiceStatus>();
    Event<ServiceDidInit>(registry, "ServiceDidInit").Base<ServiceStatus>();
    // The class's own Error is read first, then ServiceName from the base.
    Event<ServiceFailedInit>(registry, "ServiceFailedInit")
        .Base<ServiceStatus>()
        .Field("Error", &ServiceFailedInit::Error);
    Event<IapEvent>(registry, "IapEvent")
        .Interface<IEvent>()
        .Field("PriceSku", &IapEvent::PriceSku)
        .Field("OfferSku", &IapEvent::OfferSku)
        .Field("TransactionId", &IapEvent::TransactionId);
    Event<IapTransactionWillStart>(registry, "IapTransactionWillStart").Base<IapEvent>();
    Event<IapWillValidate>(registry, "IapWillValidate").Base<IapEvent>();
    Event<IapDidConsume>(registry, "IapDidConsume").Base<IapEvent>();
    Event<IapDidRestore>(registry, "IapDidRestore").Base<IapEvent>();
    Event<IapTransactionDidFail>(registry, "IapTransactionDidFail")
        .Base<IapEvent>()
        .Field("ErrorMessage", &IapTransactionDidFail::ErrorMessage);
    Event<IapFailedRestore>(registry, "IapFailedRestore")
        .Base<IapEvent>()
        .Field("ErrorMessage", &IapFailedRestore::ErrorMessage);
    // Reading yields Receipt, CurrencyCode, Price, Featured and IsTest, then PriceSku, OfferSku
    // and TransactionId from IapEvent. Moving a Field call changes that order, and a new member
    // stays unseen by trackers until it gets its own Field call.
    Event<IapTransactionDidSucceed>(registry, "IapTransactionDidSucceed")
        .Base<IapEvent>()
        .Field("Receipt", &IapTransactionDidSucceed::Receipt)
        .Field("CurrencyCode", &IapTransactionDidSucceed::CurrencyCode)
        .Field("Price", &IapTransactionDidSucceed::Price)
        .Field("Featured", &IapTransactionDidSucceed::Featured)
        .Field("IsTest", &IapTransactionDidSucceed::IsTest);
    // IsTest is not part of IapEvent, so each purchase event that carries it registers its own
    // member.
    Event<IapDidValidate>(registry, "IapDidValidate")
        .Base<IapEvent>()
        .Field("IsTest", &IapDidValidate::IsTest);
    Event<IapFailedValidate>(registry, "IapFailedValidate")
        .Base<IapEvent>()
        .Field("IsTest", &IapFailedValidate::IsTest)
        .Field("ErrorMessage", &IapFailedValidate::ErrorMessage);
    // The three restoration process events implement IEvent directly instead of deriving from
    // IapEvent, so they carry no SKU or transaction id.
    Event<IapRestorationProcessWillStart>(registry, "IapRestorationProcessWillStart")
        .Interface<IEvent>();
    Event<IapRestorationProcessDidSucceed>(registry, "IapRestorationProcessDidSucceed")
        .Interface<IEvent>();
    Event<IapRestorationProcessDidFail>(registry, "IapRestorationProcessDidFail")
        .Interface<IEvent>();
    Event<BannerShown>(registry, "BannerShown").Interface<IEvent>();
    Event<CreditUpdated>(registry, "CreditUpdated").Interface<IEvent>();
    Event<GamePlaySessionStarted>(registry, "GamePlaySessionStarted").Interface<IEvent>();
    Event<GameQuited>(registry, "GameQuited").Interface<IEvent>();
    Event<GameStarted>(registry, "GameStarted").Interface<IEvent>();
    Event<ItemReceived>(registry, "ItemReceived").Interface<IEvent>();
    Event<LevelUp>(registry, "LevelUp").Interface<IEvent>();
    Event<LoginCompleted>(registry, "LoginCompleted").Interface<IEvent>();
    Event<LogoutCompleted>(registry, "LogoutCompleted").Interface<IEvent>();
    Event<PopupShown>(registry, "PopupShown").Interface<IEvent>();
}

}  // namespace Core::Analytics
