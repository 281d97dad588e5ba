#pragma once
// The common analytics events and the signals of the analytics layer.
//
// Every event class is registered (RegisterAnalyticEventClasses) with its public fields in
// declaration order: a tracker sends an event under its registered short name and reads its
// parameters from the registered fields (own fields first, then the base classes'). An event
// class that is not registered cannot be sent by name.
//
// Tracked in this system: GameLaunched (hub start), SessionStarted, FocusIn, FocusOut, Heartbeat
// and LocationChange (sessions and user properties), CustomEvent, IapTransactionDidSucceed and
// AdsRevenueEvent. The rest are vocabulary the trackers' name maps may mention.
//
// EventTrackedSignal: one instance owned by the hub, overwritten before each broadcast; handlers
// copy its two fields at once. SetUserIdSignal: the UserId property changed. AdRevenueSignal: a
// paid ad impression.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "services/Core/Analytics/IAnalyticServices.h"

namespace Platform {
class Registry;
}

namespace Core::Analytics {

class GameLaunched : public IEvent {
public:
    std::string InstallId;
    bool FirstLaunch = false;
};
class SessionStarted : public GameLaunched {};
class FocusIn : public IEvent {};
class FocusOut : public IEvent {};
class Heartbeat : public IEvent {};

class LocationChange : public IEvent {
public:
    LocationChange() = default;
    LocationChange(std::string next, std::string previous)
        : LocationNext(std::move(next)), LocationPrev(std::move(previous)) {}
    std::string LocationNext;
    std::string LocationPrev;
};

class AdsRevenueEvent : public IEvent {
public:
    std::string AdsRevenueSourceId;
    std::string AdNetwork;
    std::string AdUnit;
    std::string AdFormat;
    std::string NetworkPlacement;
    std::string Placement;
    std::string Currency;
    double Revenue = 0;
};

class ServiceStatus : public IEvent {
public:
    std::string ServiceName;
};
class ServiceWillInit : public ServiceStatus {};
class ServiceDidInit : public ServiceStatus {};
class ServiceFailedInit : public ServiceStatus {
public:
    std::string Error;
};

class IapEvent : public IEvent {
public:
    std::string PriceSku;
    std::string OfferSku;
    std::string TransactionId;
};
class IapTransactionWillStart : public IapEvent {};
class IapWillValidate : public IapEvent {};
class IapDidConsume : public IapEvent {};
class IapDidRestore : public IapEvent {};
class IapTransactionDidFail : public IapEvent {
public:
    std::string ErrorMessage;
};
class IapFailedRestore : public IapEvent {
public:
    std::string ErrorMessage;
};
class IapTransactionDidSucceed : public IapEvent {
public:
    std::string Receipt;
    std::string CurrencyCode;
    double Price = 0;
    bool Featured = false;
    bool IsTest = false;
};
class IapDidValidate : public IapEvent {
public:
    bool IsTest = false;
};
class IapFailedValidate : public IapEvent {
public:
    bool IsTest = false;
    std::string ErrorMessage;
};
class IapRestorationProcessWillStart : public IEvent {};
class IapRestorationProcessDidSucceed : public IEvent {};
class IapRestorationProcessDidFail : public IEvent {};

class BannerShown : public IEvent {};
class CreditUpdated : public IEvent {};
class GamePlaySessionStarted : public IEvent {};
class GameQuited : public IEvent {};
class GameStarted : public IEvent {};
class ItemReceived : public IEvent {};
class LevelUp : public IEvent {};
class LoginCompleted : public IEvent {};
class LogoutCompleted : public IEvent {};
class PopupShown : public IEvent {};

// Ad revenue source ids that something compares.
struct AdRevenueConstants {
    static constexpr const char* ARSourceAppLovinMAX = "applovin_max_sdk";
    static constexpr const char* ARSourceAdMob = "admob_sdk";
    static constexpr const char* ARSourceIronSource = "ironsource_sdk";
    static constexpr const char* ARSourceYandex = "yandex_sdk";
    static constexpr const char* ARSourceEngineAds = "engine_ads_sdk";
};

struct EventTrackedSignal {
    std::shared_ptr<IEvent> TrackedEvent;
    std::optional<EventProperties> ChangedProps;
};

struct SetUserIdSignal {
    std::string UserId;
};

struct AdRevenueSignal {
    AdRevenueSignal() = default;
    explicit AdRevenueSignal(std::shared_ptr<Analytics::AdsRevenueEvent> adsRevenueEvent)
        : AdsRevenueEvent(std::move(adsRevenueEvent)) {}
    std::shared_ptr<Analytics::AdsRevenueEvent> AdsRevenueEvent;
};

// The common events, CustomEvent and IEvent, with their fields.
void RegisterAnalyticEventClasses(Platform::Registry& registry);

}  // namespace Core::Analytics
