/*
 * Reports sessions, focus changes and a regular heartbeat to the analytics hub. Start opens the
 * first session, and OnFocus opens another when the time out of focus was too long or cannot be
 * measured. A single heartbeat loop, started with the first session, runs across later ones until
 * the component is destroyed.
 */
#include "services/Core/Analytics/SessionController.h"

#include <algorithm>
#include <chrono>

#include "platform/async/Awaitables.h"
#include "platform/async/Task.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/device/Device.h"
#include "platform/device/DeviceClock.h"
#include "services/Core/Analytics/AnalyticEvents.h"
#include "services/Core/Analytics/DeviceInfo.h"

namespace Core::Analytics {

namespace {

Platform::Task<> HeartbeatLoop(IAnalyticServices* hub, Platform::CancellationToken token) {
    try {
        while (true) {
            // Waits before tracking, so the first heartbeat comes one full interval after the loop
            // starts. Cancelling the token makes this wait throw, which is the loop's normal way
            // out.
            co_await Platform::Delay(SessionController::HeartbeatInterval,
                                     Platform::ClockKind::Realtime, token);
            hub->Track(std::make_shared<Heartbeat>());
        }
    } catch (const Platform::OperationCanceledError&) {
    }
}

}  // namespace

void SessionController::Init(std::shared_ptr<IAnalyticServices> analyticServices,
                             std::shared_ptr<DeviceInfo> deviceInfo) {
    analyticServices_ = std::move(analyticServices);
    deviceInfo_ = std::move(deviceInfo);
}

void SessionController::Start() {
    StartSession();
}

void SessionController::StartSession() {
    if (!analyticServices_ || !deviceInfo_) return;
    std::string id = Platform::Device::NewGuid();
    // Without its hyphens the 36-character GUID becomes a 32-character id.
    id.erase(std::remove(id.begin(), id.end(), '-'), id.end());
    sessionId_ = id;
    auto started = std::make_shared<SessionStarted>();
    started->InstallId = deviceInfo_->InstallId();
    started->FirstLaunch = deviceInfo_->IsFirstLaunch();
    analyticServices_->Track(started);
    EnsureHeartbeat();
}

void SessionController::EnsureHeartbeat() {
    // StartSession runs again after a long absence; without this check each new session would add
    // another loop and multiply the heartbeats.
    if (heartbeatRunning_) return;
    heartbeatRunning_ = true;
    // The hub outlives this component (the container holds it); the token ends the loop with it.
    HeartbeatLoop(analyticServices_.get(), DestroyToken()).Forget();
}

void SessionController::OnFocus(bool focused) {
    if (!analyticServices_) return;
    if (!focused) {
        focusOutTime_ = NowMilliseconds();
        analyticServices_->Track(std::make_shared<FocusOut>());
        return;
    }
    // Gaining focus counts only after a recorded loss, so a focus signal at launch tracks nothing
    // and opens no second session.
    if (!focusOutTime_) return;
    std::int64_t out = *focusOutTime_;
    focusOutTime_.reset();
    std::int64_t now = NowMilliseconds();
    // An absence of exactly SessionTimeout still continues the session. A wall clock set back, say
    // from 5000 to 4000, leaves the gap unknown and starts a new one.
    if (now - out > SessionTimeout || now < out) {
        StartSession();
    } else {
        analyticServices_->Track(std::make_shared<FocusIn>());
    }
}

// Uses UTC wall time in milliseconds, the unit in which OnFocus compares the gap with
// SessionTimeout.
std::int64_t SessionController::NowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(Platform::DeviceClock::UtcNow().time_since_epoch()).count();
}

void SessionController::Register(Platform::Registry& registry) {
    registry.Add<SessionController>("SessionController", "Core.Analytics.SessionController")
        .Base<Platform::Component>();
}

}  // namespace Core::Analytics
