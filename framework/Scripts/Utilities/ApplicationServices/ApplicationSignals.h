#pragma once
// The application lifecycle signals. MinimizeAppService fires one object of each again and
// again: read the fields during the call, keep no reference.
namespace Tovarin::Scripts::Utilities::ApplicationServices {

// True when the application goes to the background, false when it comes back.
struct ApplicationPauseSignal {
    explicit ApplicationPauseSignal(bool pauseStatus = false) : PauseStatus(pauseStatus) {}
    bool PauseStatus;
};

struct ApplicationQuitSignal {};

// Seconds between the last pause and this return.
struct UpdateTimeAfterFocusSignal {
    double MinimizeTime = 0;
};

}  // namespace Tovarin::Scripts::Utilities::ApplicationServices
