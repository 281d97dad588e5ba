#pragma once
// SessionController: reports sessions, focus changes and a heartbeat through the hub. A scene
// component on an object of its own that survives scene changes (made by the analytics
// installer); the hub and the device info are handed in by Init.
//
// The component's first frame starts a session: a new SessionId (a GUID as 32 hexadecimal
// digits) and SessionStarted with the install id and the first-launch flag; and the heartbeat
// loop, one for the component's life: every 30 s of real time (not game time) a Heartbeat.
// Focus lost notes the device clock's UTC milliseconds and tracks FocusOut. Focus regained after
// more than 10 minutes, or with the clock now earlier than that note (it was set back), starts a
// new session; otherwise it tracks FocusIn. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Component.h"

namespace Platform {
class Registry;
}

namespace Core::Analytics {

class IAnalyticServices;
class DeviceInfo;

class SessionController : public Platform::Component {
public:
    static constexpr double HeartbeatInterval = 30;
    static constexpr std::int64_t SessionTimeout = 600000;

    void Init(std::shared_ptr<IAnalyticServices> analyticServices,
              std::shared_ptr<DeviceInfo> deviceInfo);

    const std::string& SessionId() const { return sessionId_; }

    // What the engine's focus notification calls (public for tests).
    void OnFocus(bool focused);

    static void Register(Platform::Registry& registry);

protected:
    void Start() override;
    void OnApplicationFocus(bool focused) override { OnFocus(focused); }

private:
    void StartSession();
    void EnsureHeartbeat();
    static std::int64_t NowMilliseconds();

    std::shared_ptr<IAnalyticServices> analyticServices_;
    std::shared_ptr<DeviceInfo> deviceInfo_;
    std::string sessionId_;
    std::optional<std::int64_t> focusOutTime_;
    bool heartbeatRunning_ = false;
};

}  // namespace Core::Analytics
