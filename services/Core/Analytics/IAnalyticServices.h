#pragma once
// The analytics hub as its callers see it: events handed over with Track, never waited for.
//
// Until the hub with its trackers is installed, NoAnalyticServices stands in: it keeps nothing
// and sends nothing, so callers (the loading screen's timings, the feature handlers) can track
// already. CustomEvent is the free-form event: a name and its properties.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace Core::Analytics {

// Marker of every analytics event class.
class IEvent {
public:
    virtual ~IEvent() = default;
};

using EventValue = std::variant<bool, std::int64_t, double, std::string>;

class CustomEvent : public IEvent {
public:
    CustomEvent() = default;
    CustomEvent(std::string eventName, std::map<std::string, EventValue> eventProperties)
        : EventName(std::move(eventName)), EventProperties(std::move(eventProperties)) {}

    std::string EventName;
    std::map<std::string, EventValue> EventProperties;
};

class IAnalyticServices {
public:
    virtual ~IAnalyticServices() = default;
    virtual void Start() = 0;
    // Returns at once; may be called before Start.
    virtual void Track(std::shared_ptr<IEvent> trackedEvent) = 0;
};

class NoAnalyticServices : public IAnalyticServices {
public:
    void Start() override {}
    void Track(std::shared_ptr<IEvent>) override {}
};

}  // namespace Core::Analytics
