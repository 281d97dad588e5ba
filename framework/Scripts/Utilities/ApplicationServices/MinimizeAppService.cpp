/*
 * Handles pause, return and quit by firing signals held as members and starting a save that is not
 * waited for. A pause stores a timestamp that the next return subtracts from the current time.
 */
#include "framework/Scripts/Utilities/ApplicationServices/MinimizeAppService.h"

#include <chrono>

namespace Tovarin::Scripts::Utilities::ApplicationServices {

MinimizeAppService::MinimizeAppService() : timeBeforeAppPause(Platform::DeviceClock::Monotonic()) {}

void MinimizeAppService::OnPause(bool pauseStatus) {
    applicationPauseSignal.PauseStatus = pauseStatus;
    if (signalBus) signalBus->Fire(applicationPauseSignal);
    // Read after the pause signal, so on a pause the time listeners take is not counted as time
    // away.
    const Platform::MonotonicTime now = Platform::DeviceClock::Monotonic();
    if (pauseStatus) {
        timeBeforeAppPause = now;
        StartSaveAll();
    } else {
        // A pause at 100.0 s and a return at 130.5 s give 30.5. The stored time is not reset here,
        // so a second return without a new pause measures from the same point.
        updateTimeAfterFocusSignal.MinimizeTime =
            std::chrono::duration<double>(now - timeBeforeAppPause).count();
        if (signalBus) signalBus->Fire(updateTimeAfterFocusSignal);
    }
}

void MinimizeAppService::OnQuit() {
    if (signalBus) signalBus->Fire(applicationQuitSignal);
    StartSaveAll();
}

void MinimizeAppService::StartSaveAll() {
    // Nobody waits; a failure is written to the console by Forget.
    if (handleUserDataServices) handleUserDataServices->SaveAll().Forget();
}

}  // namespace Tovarin::Scripts::Utilities::ApplicationServices
