#pragma once
// FirebaseAnalyticTracker: the analytics tracker, over the analytics stand-in sink.
//
// Ready from construction; the real gate is the remote configuration: every send, property batch
// and user id waits for the run's first successful remote fetch, in one queue with the remote
// configuration's waiting reads (IRemoteConfig::RunWhenFetched), so held calls go out in the
// order they were made, at the first frame check after the fetch. Without a successful fetch
// nothing reaches the service in this run.
//
// An event name is checked before the wait (FirebaseExtension::IsNameValid); a bad one is logged
// ("Firebase: Event name error: ") and dropped. Parameters are checked after the wait
// (CheckConventions); one bad name or value drops the whole event. Parameter types follow the
// exact value type: 64- and 32-bit integers as integers, texts as texts, doubles and floats as
// doubles; anything else (a bool, an absent value) as its JSON text ("true", "null"). A user
// property is set to the JSON text of its value (a text keeps its quotes: "\"abc\"").
#include <memory>
#include <string>

#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "platform/sdk/AnalyticsSinks.h"
#include "services/ServiceImplementation/Analytics/CustomizedTracker.h"
#include "services/ServiceImplementation/FireBaseRemoteConfig/IRemoteConfig.h"

namespace Platform {
class Registry;
}

namespace ServiceImplementation::Analytics {

struct FirebaseExtension {
    // "Valid" or the text of the first rule broken.
    static std::string IsNameValid(const std::optional<std::string>& name);
    static std::string IsParameterValueValid(const Core::Analytics::EventValue& value);
    // The JSON text of a value: a text in quotes, numbers as digits, bools, null.
    static std::string ToJsonText(const Core::Analytics::EventValue& value);
};

class FirebaseAnalyticTracker : public CustomizedTracker {
public:
    FirebaseAnalyticTracker(
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<FireBaseRemoteConfig::IRemoteConfig> remoteConfig,
        std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService,
        std::shared_ptr<Core::Analytics::AnalyticConfig> analyticConfig,
        std::shared_ptr<Core::Analytics::AnalyticsEventCustomizationConfig> customization,
        std::shared_ptr<Platform::Sdk::AnalyticsSink> sink);

    // Logs the first broken rule and answers false.
    bool CheckConventions(const Core::Analytics::EventProperties& parameters) const;

    static void Register(Platform::Registry& registry);

protected:
    void OnChangedProps(const Core::Analytics::EventProperties& changedProps) override;
    void OnEvent(const std::string& name,
                 const std::optional<Core::Analytics::EventProperties>& data) override;
    void TrackerSetup() override;
    void SetUserId(const std::string& userId) override;

private:
    void Send(const std::string& name, const std::optional<Core::Analytics::EventProperties>& data);
    void WhenFetched(std::function<void()> step);

    std::shared_ptr<FireBaseRemoteConfig::IRemoteConfig> remoteConfig_;
    std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService_;
    std::shared_ptr<Platform::Sdk::AnalyticsSink> sink_;
    // Held steps reach the tracker through this, so one that runs after the tracker is gone
    // does nothing.
    std::shared_ptr<FirebaseAnalyticTracker*> self_;
};

}  // namespace ServiceImplementation::Analytics
