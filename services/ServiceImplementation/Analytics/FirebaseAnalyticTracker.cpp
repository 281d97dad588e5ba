/*
 * Checks events against name and length limits and passes them to the analytics sink once the
 * remote config has been fetched. OnEvent checks the event name at once and queues the rest; Send
 * later checks the parameters, logs the event and converts the values. User ids and changed
 * properties take the same queue through WhenFetched, which drops a call if the tracker has gone
 * by then.
 */
#include "services/ServiceImplementation/Analytics/FirebaseAnalyticTracker.h"

#include <exception>

#include "platform/core/Console.h"
#include "platform/core/Json.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/di/RegistryRecipe.h"

namespace ServiceImplementation::Analytics {

using namespace Core::Analytics;
using Tovarin::Scripts::Utilities::LogService::LogLevel;

namespace {

// An absent value becomes JSON null; the other kinds convert directly.
Platform::Json ToJson(const EventValue& value) {
    return std::visit(
        [](const auto& v) -> Platform::Json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return nullptr;
            } else {
                return v;
            }
        },
        value);
}

// Plain ranges keep the test independent of the locale, and bytes outside ASCII never count as
// letters.
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Integers are widened to 64 bits and floats to double. What is left goes as JSON text, so true
// becomes "true" and an absent value "null".
Platform::Sdk::AnalyticsParameter Typed(const std::string& name, const EventValue& value) {
    if (const auto* v = std::get_if<std::int64_t>(&value)) return {name, *v};
    if (const auto* v = std::get_if<int>(&value)) return {name, static_cast<std::int64_t>(*v)};
    if (const auto* v = std::get_if<std::string>(&value)) return {name, *v};
    if (const auto* v = std::get_if<double>(&value)) return {name, *v};
    if (const auto* v = std::get_if<float>(&value)) return {name, static_cast<double>(*v)};
    return {name, FirebaseExtension::ToJsonText(value)};
}

}  // namespace

// The result is a text that callers compare with "Valid"; anything else is the reason for refusal,
// and the first failing rule decides. A name of 40 bytes passes and one of 41 does not.
std::string FirebaseExtension::IsNameValid(const std::optional<std::string>& name) {
    if (!name) return "Name is null";
    if (name->size() > 40) return "Name is too long";
    // The empty test must come first, because front() on an empty string is undefined.
    if (name->empty() || !IsAsciiLetter(name->front())) return "Name does not start with letter";
    for (char c : *name) {
        if (!IsAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '_')
            return "Name contains special characters";
    }
    for (const char* reserved : {"firebase_", "google_", "ga_"}) {
        // Searching from position 0 matches a prefix only, so "ga_level" is refused while
        // "my_ga_level" passes.
        if (name->rfind(reserved, 0) == 0) return "Name is reserved from google";
    }
    return "Valid";
}

// The limit is 100 bytes, with 100 itself allowed. Text is measured as it stands, without the
// quotes JSON would add, and other kinds by their JSON text, so 12345 counts as 5.
std::string FirebaseExtension::IsParameterValueValid(const EventValue& value) {
    if (std::holds_alternative<std::monostate>(value)) return "Valid";
    std::size_t length = 0;
    if (const auto* text = std::get_if<std::string>(&value)) {
        length = text->size();
    } else {
        length = ToJsonText(value).size();
    }
    return length <= 100 ? "Valid" : "Parameter too long";
}

// A text value comes out with its JSON quotes, unlike the raw string that Typed passes on.
std::string FirebaseExtension::ToJsonText(const EventValue& value) {
    return ToJson(value).dump();
}

FirebaseAnalyticTracker::FirebaseAnalyticTracker(
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<FireBaseRemoteConfig::IRemoteConfig> remoteConfig,
    std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService,
    std::shared_ptr<AnalyticConfig> config,
    std::shared_ptr<AnalyticsEventCustomizationConfig> customization,
    std::shared_ptr<Platform::Sdk::AnalyticsSink> sink)
    : CustomizedTracker(std::move(signalBus), std::move(config), std::move(customization)),
      remoteConfig_(std::move(remoteConfig)),
      logService_(std::move(logService)),
      sink_(std::move(sink)),
      self_(std::make_shared<FirebaseAnalyticTracker*>(this)) {
    // Begin comes last, when the members that the overrides use are in place.
    Begin();
}

// The tracker is ready at once; waiting for the remote config is left to each call in WhenFetched.
void FirebaseAnalyticTracker::TrackerSetup() {
    SetReady(true);
}

void FirebaseAnalyticTracker::WhenFetched(std::function<void()> step) {
    // With no remote config there is nothing to wait for, and the step is dropped.
    if (!remoteConfig_) return;
    // Steps capture a bare this, so the weak copy of self_ is tested before one runs. It expires
    // with the tracker, and a step held past that point is skipped.
    std::weak_ptr<FirebaseAnalyticTracker*> self = self_;
    remoteConfig_->RunWhenFetched([self, step = std::move(step)] {
        if (self.expired()) return;
        // A failing step is logged here, so its exception does not reach the remote config's
        // runner.
        try {
            step();
        } catch (const std::exception& e) {
            Platform::Console::Exception(std::string("Firebase: a held call failed: ") + e.what());
        }
    });
}

// The id is captured by value, because the caller's string may be gone when the step runs.
void FirebaseAnalyticTracker::SetUserId(const std::string& userId) {
    WhenFetched([this, userId] { sink_->SetUserId(userId); });
}

// Values are sent as JSON text, so 3 arrives as "3" and a text keeps its quotes.
void FirebaseAnalyticTracker::OnChangedProps(const EventProperties& changedProps) {
    WhenFetched([this, changedProps] {
        for (const auto& [key, value] : changedProps)
            sink_->SetUserProperty(key, FirebaseExtension::ToJsonText(value));
    });
}

// A bad name is reported straight away and never queued.
void FirebaseAnalyticTracker::OnEvent(const std::string& name,
                                      const std::optional<EventProperties>& data) {
    std::string valid = FirebaseExtension::IsNameValid(name);
    if (valid != "Valid") {
        if (logService_) logService_->Error("Firebase: Event name error: " + name + " " + valid);
        return;
    }
    WhenFetched([this, name, data] { Send(name, data); });
}

// The first bad name or value ends the check, and Send then drops the whole event rather than the
// one parameter.
bool FirebaseAnalyticTracker::CheckConventions(const EventProperties& parameters) const {
    for (const auto& [key, value] : parameters) {
        std::string nameCheck = FirebaseExtension::IsNameValid(key);
        if (nameCheck != "Valid") {
            if (logService_)
                logService_->Error("Parameter name error: [" + key + ", " +
                                   FirebaseExtension::ToJsonText(value) + "] " + nameCheck);
            return false;
        }
        std::string valueCheck = FirebaseExtension::IsParameterValueValid(value);
        if (valueCheck != "Valid") {
            if (logService_)
                logService_->Error("Parameter value error: " +
                                   FirebaseExtension::ToJsonText(value) + " " + valueCheck);
            return false;
        }
    }
    return true;
}

void FirebaseAnalyticTracker::Send(const std::string& name,
                                   const std::optional<EventProperties>& data) {
    // Absent and empty data both send the bare name, but they log differently: empty data shows as
    // "{}".
    if (!data) {
        sink_->LogEvent(name);
        if (logService_) logService_->Log("Firebase: OnEvent - " + name, LogLevel::LOG);
        return;
    }
    if (!CheckConventions(*data)) return;
    // The log line is written before the sink call and shows plain JSON, not the widened types
    // that the sink receives.
    if (logService_) {
        Platform::Json json = Platform::Json::object();
        for (const auto& [key, value] : *data) json[key] = ToJson(value);
        logService_->Log("Firebase: OnEvent - " + name + " - " + json.dump(), LogLevel::LOG);
    }
    if (data->empty()) {
        sink_->LogEvent(name);
        return;
    }
    std::vector<Platform::Sdk::AnalyticsParameter> parameters;
    parameters.reserve(data->size());
    // Parameters keep the order in which the properties are iterated.
    for (const auto& [key, value] : *data) parameters.push_back(Typed(key, value));
    sink_->LogEvent(name, parameters);
}

void FirebaseAnalyticTracker::Register(Platform::Registry& registry) {
    registry
        .Add<FirebaseAnalyticTracker>("FirebaseAnalyticTracker",
                                      "ServiceImplementation.Analytics.FirebaseAnalyticTracker")
        .Base<BaseTracker>()
        .Meta(Platform::BindingRecipe::Of<FirebaseAnalyticTracker>());
}

}  // namespace ServiceImplementation::Analytics
