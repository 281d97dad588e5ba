#pragma once
// BaseTracker: the routing every analytics tracker shares. A tracker hears every broadcast of
// the hub (EventTrackedSignal) and every user id (SetUserIdSignal) and decides for itself what
// it sends, through its customisation record (AnalyticsEventCustomizationConfig).
//
// Routing one broadcast: the event and the changed properties are taken from the signal at once.
// A failed tracker drops it; a pending one keeps it until ready. Then: changed properties go to
// OnChangedProps; an event whose exact runtime type has a delegate goes to the delegate alone
// (an IapTransactionDidSucceed first gets its receipt checked), bypassing the ignore set, the name
// map and the include set; an event of an ignored exact type is dropped; a CustomEvent goes out
// under its own EventName with its EventProperties, unmapped; any other event under the corrected
// name of its registered short class name with its members. An empty name, or a name outside a
// non-empty include set, is dropped. Otherwise OnEvent(name, parameters).
//
// Corrected name: the name map's entry for the raw name, else its snake-case form. Members: the
// event class's registered public fields, own before inherited, each under its corrected name;
// two members with one corrected name fail the event for this tracker only (logged on the engine
// console, like any failure of one routing).
//
// Concrete trackers call Begin() at the end of their constructor: it subscribes and runs
// TrackerSetup, which ends with SetReady(true) or throws (the tracker then fails for the run).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "platform/di/SignalBus.h"
#include "services/Core/Analytics/AnalyticConfig.h"
#include "services/Core/Analytics/AnalyticEvents.h"

namespace Core::Analytics {

class AnalyticsEventCustomizationConfig {
public:
    // Exact runtime types never sent.
    std::unordered_set<std::type_index> IgnoreEvents;
    // When not empty, only these final names are sent.
    std::unordered_set<std::string> IncludeEvents;
    // Raw name (a class's short name or a member name) -> the name sent instead.
    Platform::OrderedMap<std::string, std::string> CustomEventKeys;

    template <class E>
    void Ignore() {
        IgnoreEvents.insert(std::type_index(typeid(E)));
    }
};

using EventDelegate = std::function<void(const std::shared_ptr<IEvent>& trackedEvent,
                                         const std::optional<EventProperties>& changedProps)>;
using EventDelegates = std::unordered_map<std::type_index, EventDelegate>;

enum class TrackerReadyState { Pending, Ready, Failed };

class BaseTracker {
public:
    BaseTracker(std::shared_ptr<Platform::SignalBus> signalBus,
                std::shared_ptr<AnalyticConfig> analyticConfig);
    virtual ~BaseTracker();
    BaseTracker(const BaseTracker&) = delete;
    BaseTracker& operator=(const BaseTracker&) = delete;

    TrackerReadyState TrackerReady() const { return ready_; }

    // The customisation sets; absent counts as empty.
    virtual const std::unordered_set<std::type_index>* IgnoreEvents() const { return nullptr; }
    virtual const std::unordered_set<std::string>* IncludeEvents() const { return nullptr; }
    virtual const Platform::OrderedMap<std::string, std::string>* CustomEventKeys() const {
        return nullptr;
    }
    virtual std::optional<EventDelegates> CustomEventDelegates() { return std::nullopt; }

    std::string GetCorrectName(const std::string& rawName) const;
    // The event's members (see the header comment); throws InvalidOperationError on a duplicate
    // corrected name and KeyNotFoundError for an unregistered class.
    EventProperties ConvertObjectToDic(const IEvent& trackedEvent) const;
    // A store receipt wrapper {Store, TransactionID, Payload} all non-empty -> its Payload (with
    // a warning); anything else unchanged.
    static std::string CheckReceiptFormat(const std::string& receipt);

    // Routing of one broadcast (what the signal handler runs).
    void Route(std::shared_ptr<IEvent> trackedEvent, std::optional<EventProperties> changedProps);

protected:
    virtual void OnChangedProps(const EventProperties& changedProps) = 0;
    virtual void OnEvent(const std::string& name, const std::optional<EventProperties>& data) = 0;
    // Makes the outside service usable: SetReady(true), or throw to fail the tracker.
    virtual void TrackerSetup() = 0;
    virtual void SetUserId(const std::string& userId) = 0;

    void Begin();
    void SetReady(bool ready);

    std::shared_ptr<AnalyticConfig> analyticConfig;

private:
    void RouteReady(const std::shared_ptr<IEvent>& trackedEvent,
                    const std::optional<EventProperties>& changedProps);

    std::shared_ptr<Platform::SignalBus> signalBus_;
    std::vector<Platform::SignalToken> tokens_;
    TrackerReadyState ready_ = TrackerReadyState::Pending;
    std::vector<std::pair<std::shared_ptr<IEvent>, std::optional<EventProperties>>> pending_;
    std::vector<std::string> pendingUserIds_;
};

}  // namespace Core::Analytics
