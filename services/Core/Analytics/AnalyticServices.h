#pragma once
// AnalyticServices: the one analytics hub. Track hands an event over and returns at once; until
// Start has run the events wait, and Start broadcasts them in call order. Each broadcast sets the
// one EventTrackedSignal to the event and a copy of the user properties changed since the last
// broadcast (absent when none), fires it (every tracker routes it itself, synchronously) and then
// clears the changed properties, so a change goes out once, with the first event after it.
//
// Start, once: tracks GameLaunched (install id, first-launch flag), gathers the device data,
// fills the user properties from the device and install data, turns every change of UserId into
// SetUserIdSignal, then releases the waiting events. A stored install date that does not parse
// leaves the install date properties unset, with a log line.
//
// A failure inside one broadcast ends that broadcast only; it is written to the engine console
// and the next event goes out normally. An event tracked while a broadcast runs goes out right
// after it. Main thread only.
#include <deque>
#include <memory>

#include "platform/di/SignalBus.h"
#include "services/Core/Analytics/AnalyticEvents.h"
#include "services/Core/Analytics/DeviceInfo.h"
#include "services/Core/Analytics/UserProperties.h"

namespace Core::Analytics {

class AnalyticServices : public IAnalyticServices {
public:
    AnalyticServices(std::shared_ptr<DeviceInfo> deviceInfo,
                     std::shared_ptr<Platform::SignalBus> signalBus);

    Analytics::UserProperties& UserProperties() override { return userProperties_; }
    void Start() override;
    void Track(std::shared_ptr<IEvent> trackedEvent) override;

    bool IsStarted() const { return started_; }

private:
    void Drain();
    void Broadcast(const std::shared_ptr<IEvent>& trackedEvent);
    void SetupUserProperties();

    std::shared_ptr<DeviceInfo> deviceInfo_;
    std::shared_ptr<Platform::SignalBus> signalBus_;
    Analytics::UserProperties userProperties_;
    EventTrackedSignal eventTrackedSignal_;
    std::deque<std::shared_ptr<IEvent>> waiting_;
    bool started_ = false;
    bool starting_ = false;
    bool draining_ = false;
};

}  // namespace Core::Analytics
