/*
 * Derives the orientation from the screen's proportions and publishes changes through a reactive
 * property. Awake seeds the property and starts Detect, which samples in a loop until OnDestroy
 * clears isAlive or the destroy token cancels its wait. The two samplers yield only Portrait or
 * LandscapeLeft, although the ToString overloads name every orientation.
 */
#include "framework/Scripts/Utilities/Components/DetectRotateOrientation.h"

#include "platform/async/Awaitables.h"
#include "platform/core/Console.h"
#include "platform/device/Screen.h"
#include "platform/engine/Handle.h"

namespace Tovarin::Scripts::Utilities {

std::string ToString(DeviceOrientation orientation) {
    switch (orientation) {
        case DeviceOrientation::Portrait:
            return "Portrait";
        case DeviceOrientation::PortraitUpsideDown:
            return "PortraitUpsideDown";
        case DeviceOrientation::LandscapeLeft:
            return "LandscapeLeft";
        case DeviceOrientation::LandscapeRight:
            return "LandscapeRight";
        case DeviceOrientation::FaceUp:
            return "FaceUp";
        case DeviceOrientation::FaceDown:
            return "FaceDown";
        case DeviceOrientation::Unknown:
            break;
    }
    // Reached for Unknown and for values outside the enumerators.
    return "Unknown";
}

std::string ToString(ScreenOrientation orientation) {
    switch (orientation) {
        case ScreenOrientation::Portrait:
            return "Portrait";
        case ScreenOrientation::PortraitUpsideDown:
            return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft:
            return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight:
            return "LandscapeRight";
    }
    return "Portrait";
}

// Compares height with width, so a square screen counts as portrait: 1080 x 1080 gives Portrait,
// 1920 x 1080 gives LandscapeLeft.
DeviceOrientation CurrentDeviceOrientation() {
    return Platform::Screen::Height() >= Platform::Screen::Width()
               ? DeviceOrientation::Portrait
               : DeviceOrientation::LandscapeLeft;
}

ScreenOrientation CurrentScreenOrientation() {
    return Platform::Screen::Height() >= Platform::Screen::Width()
               ? ScreenOrientation::Portrait
               : ScreenOrientation::LandscapeLeft;
}

void DetectRotateOrientation::Awake() {
    isAlive = true;
    // Must exist before Detect starts, because its loop dereferences the property. Seeding it with
    // the present orientation keeps the first pass from reporting a change that did not happen.
    state =
        std::make_shared<Platform::ReactiveProperty<DeviceOrientation>>(CurrentDeviceOrientation());
    Detect().Forget();
}

void DetectRotateOrientation::OnDestroy() {
    isAlive = false;
}

Platform::Task<> DetectRotateOrientation::Detect() {
    // The component may be destroyed during a wait: the token ends the wait, the handle
    // guards the rest.
    Platform::Handle<DetectRotateOrientation> self(this);
    // Fetched while the component is known to exist and kept in the coroutine, so later waits need
    // not touch the component.
    Platform::CancellationToken token = DestroyToken();
    Platform::Console::Log("Start Detect Orientation");
    // The handle is tested first; isAlive may be read only while the object still exists.
    while (self.IsAlive() && self->isAlive) {
        const DeviceOrientation now = CurrentDeviceOrientation();
        if (self->state->Value() != now) {
            self->state->SetValue(now);
            Platform::Console::Log("Change Device Orientation = " + ToString(now) +
                                   " Screen Orientation = " + ToString(CurrentScreenOrientation()));
        }
        try {
            // Runs on the scaled clock, so the interval follows the time scale: at half speed the
            // samples come 0.2 real seconds apart.
            co_await Platform::Delay(0.1, Platform::ClockKind::Scaled, token);
        } catch (const Platform::OperationCanceledError&) {
            // Cancellation is a normal end here, and nobody awaits the forgotten task to receive
            // the exception.
            co_return;
        }
    }
}

}  // namespace Tovarin::Scripts::Utilities
