#pragma once
// DetectRotateOrientation: watches the device orientation. When the component is created it
// sets isAlive, fills `state` with the current orientation and starts a routine that writes
// "Start Detect Orientation" to the engine console, then, while isAlive, every 0.1 s of game
// time: when `state` differs from the device orientation, sets it and writes
// "Change Device Orientation = <device> Screen Orientation = <screen>". Destroying the
// component clears isAlive and ends the routine.
//
// The desktop has no orientation sensor: the device orientation is read from the screen's
// shape (taller than wide: Portrait, else LandscapeLeft), and so is the screen orientation.
#include <memory>
#include <string>

#include "platform/async/Task.h"
#include "platform/engine/Component.h"
#include "platform/reactive/ReactiveProperty.h"

namespace Tovarin::Scripts::Utilities {

enum class DeviceOrientation {
    Unknown,
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    FaceUp,
    FaceDown
};
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

std::string ToString(DeviceOrientation orientation);
std::string ToString(ScreenOrientation orientation);
DeviceOrientation CurrentDeviceOrientation();
ScreenOrientation CurrentScreenOrientation();

class DetectRotateOrientation : public Platform::Component {
public:
    std::shared_ptr<Platform::ReactiveProperty<DeviceOrientation>> state;
    bool isAlive = false;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Task<> Detect();
};

}  // namespace Tovarin::Scripts::Utilities
