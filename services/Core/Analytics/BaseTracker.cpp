/*
 * Turns each broadcast of the hub into calls on a concrete tracker, and holds broadcasts back
 * while that tracker is still setting up. Begin subscribes and starts the setup; Route then drops,
 * stores or forwards according to ready_, and SetReady replays what was stored. RouteReady picks a
 * delegate or builds a name and parameters, using the class registry for typed events. Its
 * exceptions are caught per event, so one bad event stops neither the tracker nor the other
 * listeners on the bus.
 */
#include "services/Core/Analytics/BaseTracker.h"

#include <any>
#include <cstdint>
#include <exception>

#include "framework/Scripts/Utilities/Helpers/StringExtension.h"
#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "platform/core/Json.h"
#include "platform/core/Registry.h"

namespace Core::Analytics {

namespace {

// Two levels of absence: nullopt means the type is not a scalar known here and the caller must
// fall back to JSON, while an EventValue holding monostate means the field itself has no value.
// The pointer form of any_cast matches the exact type without conversion, so a short, for example,
// ends up as nullopt.
std::optional<EventValue> ScalarValue(const std::any& value) {
    if (!value.has_value()) return EventValue{};
    if (const auto* v = std::any_cast<std::string>(&value)) return EventValue(*v);
    if (const auto* v = std::any_cast<bool>(&value)) return EventValue(*v);
    if (const auto* v = std::any_cast<int>(&value)) return EventValue(*v);
    if (const auto* v = std::any_cast<std::int64_t>(&value)) return EventValue(*v);
    // Where int64_t is defined as long, long long is a different type that the test above does not
    // match.
    if (const auto* v = std::any_cast<long long>(&value))
        return EventValue(static_cast<std::int64_t>(*v));
    if (const auto* v = std::any_cast<float>(&value)) return EventValue(*v);
    if (const auto* v = std::any_cast<double>(&value)) return EventValue(*v);
    if (const auto* v = std::any_cast<std::optional<std::string>>(&value))
        return *v ? EventValue(**v) : EventValue{};
    return std::nullopt;
}

}  // namespace

BaseTracker::BaseTracker(std::shared_ptr<Platform::SignalBus> signalBus,
                         std::shared_ptr<AnalyticConfig> config)
    : analyticConfig(std::move(config)), signalBus_(std::move(signalBus)) {}

BaseTracker::~BaseTracker() {
    if (!signalBus_) return;
    // The subscribed handlers capture this, so they must be gone from the bus before the tracker
    // is.
    for (auto token : tokens_) signalBus_->TryUnsubscribe(token);
}

// Must be called from the concrete constructor, not from this base's, because TrackerSetup is pure
// virtual here. Subscribing comes before the setup so that signals fired while it is pending are
// held and not missed.
void BaseTracker::Begin() {
    tokens_.push_back(
        signalBus_->Subscribe<EventTrackedSignal>([this](const EventTrackedSignal& signal) {
            Route(signal.TrackedEvent, signal.ChangedProps);
        }));
    tokens_.push_back(signalBus_->Subscribe<SetUserIdSignal>([this](const SetUserIdSignal& signal) {
        if (ready_ == TrackerReadyState::Ready) {
            SetUserId(signal.UserId);
        } else if (ready_ == TrackerReadyState::Pending) {
            pendingUserIds_.push_back(signal.UserId);
        }
    }));
    try {
        TrackerSetup();
    } catch (const std::exception& e) {
        Platform::Console::Exception(e.what());
        // Does nothing if the setup had already called SetReady before it threw, since the first
        // result stands.
        SetReady(false);
    }
}

void BaseTracker::SetReady(bool ready) {
    if (ready_ != TrackerReadyState::Pending) return;
    ready_ = ready ? TrackerReadyState::Ready : TrackerReadyState::Failed;
    // Both lists are moved to locals and emptied, so the replay loops run over containers that a
    // nested call cannot change. On failure the held items are simply discarded.
    auto held = std::move(pending_);
    pending_.clear();
    auto ids = std::move(pendingUserIds_);
    pendingUserIds_.clear();
    if (!ready) return;
    // User ids go first: with ids A and B and one event held, the tracker gets A, then B, then the
    // event, which is therefore sent under B.
    for (auto& id : ids) SetUserId(id);
    for (auto& [trackedEvent, changed] : held) RouteReady(trackedEvent, changed);
}

// Takes its arguments by value because the hub reuses one signal object; a held entry needs its
// own copy of the properties and its own share of the event.
void BaseTracker::Route(std::shared_ptr<IEvent> trackedEvent,
                        std::optional<EventProperties> changedProps) {
    switch (ready_) {
        case TrackerReadyState::Failed:
            return;
        case TrackerReadyState::Pending:
            pending_.emplace_back(std::move(trackedEvent), std::move(changedProps));
            return;
        case TrackerReadyState::Ready:
            RouteReady(trackedEvent, changedProps);
            return;
    }
}

void BaseTracker::RouteReady(const std::shared_ptr<IEvent>& trackedEvent,
                             const std::optional<EventProperties>& changedProps) {
    try {
        // Comes before any filtering, so property changes reach the tracker even when the event
        // they travel with is ignored or has no name.
        if (changedProps) OnChangedProps(*changedProps);
        if (!trackedEvent) return;
        // The dynamic type of the object. The lookups below compare it exactly, so a class derived
        // from a listed one does not match.
        const std::type_index type(typeid(*trackedEvent));
        if (auto delegates = CustomEventDelegates()) {
            auto it = delegates->find(type);
            if (it != delegates->end()) {
                // Rewrites the receipt in the event object itself, which the trackers share, so
                // later listeners see the replaced text too.
                if (auto* purchase = dynamic_cast<IapTransactionDidSucceed*>(trackedEvent.get()))
                    purchase->Receipt = CheckReceiptFormat(purchase->Receipt);
                // An entry with an empty function still consumes the event, and nothing is sent.
                if (it->second) it->second(trackedEvent, changedProps);
                return;
            }
        }
        if (const auto* ignore = IgnoreEvents(); ignore && ignore->count(type)) return;

        std::string name;
        std::optional<EventProperties> parameters;
        if (type == std::type_index(typeid(CustomEvent))) {
            const auto& custom = static_cast<const CustomEvent&>(*trackedEvent);
            name = custom.EventName;
            parameters = custom.EventProperties;
        } else {
            Platform::ObjectRef ref = Platform::Registry::Instance().Ref(trackedEvent.get());
            if (ref.info->Type() != type)
                throw Platform::KeyNotFoundError("the event's class is not registered");
            name = GetCorrectName(ref.info->ShortName());
            parameters = ConvertObjectToDic(*trackedEvent);
        }
        if (name.empty()) return;
        // Compares the final name: if the name map turns GameLaunched into launch, the include set
        // must hold launch.
        if (const auto* include = IncludeEvents();
            include && !include->empty() && !include->count(name))
            return;
        OnEvent(name, parameters);
    } catch (const std::exception& e) {
        Platform::Console::Exception(std::string("Analytics tracker: routing an event failed: ") +
                                     e.what());
    }
}

// One map serves class names and member names alike, so an entry for a member name applies in each
// event that has such a member. Mapping a class name to an empty string suppresses the event,
// because RouteReady drops empty names.
std::string BaseTracker::GetCorrectName(const std::string& rawName) const {
    if (const auto* keys = CustomEventKeys()) {
        auto it = keys->find(rawName);
        if (it != keys->end()) return it->second;
    }
    return Utilities::Extension::StringExtension::ToSnakeCase(rawName);
}

EventProperties BaseTracker::ConvertObjectToDic(const IEvent& trackedEvent) const {
    Platform::ObjectRef ref =
        Platform::Registry::Instance().Ref(const_cast<IEvent*>(&trackedEvent));
    if (ref.info->Type() != std::type_index(typeid(trackedEvent)))
        throw Platform::KeyNotFoundError("the event's class is not registered");
    EventProperties members;
    for (const Platform::FieldInfo* field : ref.info->Fields()) {
        if (!field->IsPublic()) continue;
        std::string key = GetCorrectName(field->Name());
        // Fails instead of overwriting, so no value is lost unnoticed. If the map sends two fields
        // to the same key, the second one throws.
        if (members.count(key))
            throw Platform::InvalidOperationError(
                "An item with the same key has already been added. Key: " + key + " (" +
                ref.info->ShortName() + ")");
        std::any raw = field->Get(ref);
        auto value = ScalarValue(raw);
        // Not a scalar: sent as its JSON text, or as an empty string when the field cannot be
        // converted.
        if (!value)
            value =
                EventValue(field->IsJsonConvertible() ? field->ToJson(ref).dump() : std::string());
        members.emplace(std::move(key), std::move(*value));
    }
    return members;
}

std::string BaseTracker::CheckReceiptFormat(const std::string& receipt) {
    // With exceptions turned off, malformed text gives a discarded value, so a plain receipt that
    // is not JSON passes through unchanged.
    Platform::Json json = Platform::Json::parse(receipt, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return receipt;
    auto text = [&](const char* key) -> std::string {
        auto it = json.find(key);
        return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    std::string payload = text("Payload");
    // A missing key and a value that is not a string both read as empty here. A wrapper whose
    // TransactionID is the number 7 is therefore returned whole, while the string "7" lets the
    // payload through.
    if (payload.empty() || text("Store").empty() || text("TransactionID").empty()) return receipt;
    Platform::Console::Warning(
        "[AnalyticService BaseTracker] Wrong receipt parameter detected. Replacing it with "
        "Receipt.Payload");
    return payload;
}

}  // namespace Core::Analytics
