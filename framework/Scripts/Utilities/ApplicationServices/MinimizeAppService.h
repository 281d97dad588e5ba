#pragma once
// MinimizeAppService: turns the engine's pause and quit notifications into signals and saves
// all player data when the application leaves the foreground or quits.
//
// Pause(true): fires ApplicationPauseSignal{true}, notes the time, starts SaveAll. Pause(false):
// fires ApplicationPauseSignal{false}, then UpdateTimeAfterFocusSignal with the seconds since
// the last pause (since the service was made when there was none). Quit: fires
// ApplicationQuitSignal, then starts SaveAll. The signal fires before the save, so listeners
// still see the unsaved state. Time away is measured on the device's monotonic clock, so
// changes of time zone, daylight saving or the device date never distort it.
//
// A scene component on an object of its own in the persistent scene, made by
// ApplicationServiceInstaller; signalBus and handleUserDataServices are set there. Main thread.
#include <memory>

#include "framework/Scripts/Utilities/ApplicationServices/ApplicationSignals.h"
#include "framework/Scripts/Utilities/UserData/IHandleUserDataServices.h"
#include "platform/device/DeviceClock.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Component.h"

namespace Tovarin::Scripts::Utilities::ApplicationServices {

class MinimizeAppService : public Platform::Component {
public:
    MinimizeAppService();

    // What the engine's notifications call (public for the engine and tests).
    void OnPause(bool pauseStatus);
    void OnQuit();

    std::shared_ptr<Platform::SignalBus> signalBus;
    std::shared_ptr<UserData::IHandleUserDataServices> handleUserDataServices;

protected:
    void OnApplicationPause(bool paused) override { OnPause(paused); }
    void OnApplicationQuit() override { OnQuit(); }

private:
    void StartSaveAll();

    ApplicationPauseSignal applicationPauseSignal;
    ApplicationQuitSignal applicationQuitSignal;
    UpdateTimeAfterFocusSignal updateTimeAfterFocusSignal;
    Platform::MonotonicTime timeBeforeAppPause;
};

}  // namespace Tovarin::Scripts::Utilities::ApplicationServices
