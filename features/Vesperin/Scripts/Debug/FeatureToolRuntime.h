#pragma once
// FeatureToolRuntime: toggles the developer console (Platform::DevConsole on the same object)
// with a gesture: in a frame where a finger goes down while more than four touches are on the
// screen, the console closes when open and opens when closed. So four fingers do nothing and the
// fifth going down toggles. On a desktop without touch the console key (backquote, KeyInput)
// stands for the gesture.
//
// At creation it finds the console on its object and makes it read-only unless this device is
// listed in the stored "DebugDevices" preference (FeatureDebugDevices). Without a console on its
// object it does nothing. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Platform {
class DevConsole;
class Registry;
}  // namespace Platform

namespace Vesperin::Scripts::Debug {

class FeatureToolRuntime : public Platform::Component {
public:
    Platform::DevConsole* Console() const;
    // Whether this frame's input makes the gesture.
    static bool GestureThisFrame();

    static void Register(Platform::Registry& registry);

protected:
    void Awake() override;
    void Update() override;

private:
    Platform::Handle<Platform::DevConsole> console_;
};

}  // namespace Vesperin::Scripts::Debug
