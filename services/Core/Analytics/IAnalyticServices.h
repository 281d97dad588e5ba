#pragma once
// The analytics hub as its callers see it: events handed over with Track, never waited for, and
// the user properties that go out with the next tracked event.
//
// NoAnalyticServices stands in where no hub is installed (tests of a single screen): it keeps
// nothing and sends nothing. CustomEvent is the free-form event: a name and its properties, in
// the order they were added.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "platform/core/OrderedMap.h"

namespace Core::Analytics {

// Marker of every analytics event class.
class IEvent {
public:
    virtual ~IEvent() = default;
};

// One event parameter or user property. The alternative is the exact value type, which the
// analytics tracker sends as is; monostate is an absent value.
using EventValue =
    std::variant<std::monostate, bool, int, std::int64_t, float, double, std::string>;
using EventProperties = Platform::OrderedMap<std::string, EventValue>;

class CustomEvent : public IEvent {
public:
    CustomEvent() = default;
    CustomEvent(std::string eventName, EventProperties eventProperties = {})
        : EventName(std::move(eventName)), EventProperties(std::move(eventProperties)) {}

    std::string EventName;
    Analytics::EventProperties EventProperties;
};

class UserProperties;

class IAnalyticServices {
public:
    virtual ~IAnalyticServices() = default;
    virtual Analytics::UserProperties& UserProperties() = 0;
    virtual void Start() = 0;
    // Returns at once; may be called before Start.
    virtual void Track(std::shared_ptr<IEvent> trackedEvent) = 0;
};

class NoAnalyticServices : public IAnalyticServices {
public:
    NoAnalyticServices();
    ~NoAnalyticServices() override;
    Analytics::UserProperties& UserProperties() override { return *properties_; }
    void Start() override {}
    void Track(std::shared_ptr<IEvent>) override {}

private:
    std::unique_ptr<Analytics::UserProperties> properties_;
};

}  // namespace Core::Analytics
