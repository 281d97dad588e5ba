#pragma once
// RotateUIFollowOrientation: turns UI objects about z with the device orientation seen by a
// DetectRotateOrientation.
//
// On its first frame (Start) it subscribes to the detector's orientation value, which delivers
// the present value at once. Each orientation gives a target angle: PortraitUpsideDown 180,
// LandscapeLeft -90, LandscapeRight 90, everything else 0. Every live object of listObjects
// then tweens its local rotation to (x, y, target) over 0.5 s the short way round, its x and y
// kept (read as non-negative angles). A new orientation kills the tweens still running, so the
// last orientation wins. Without a detector (or its value) nothing happens. Destroying the
// component ends the subscription and its tweens. Main thread only.
#include <memory>
#include <vector>

#include "framework/Scripts/Utilities/Components/DetectRotateOrientation.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/reactive/Disposable.h"
#include "platform/tween/Tween.h"

namespace Platform {
class Registry;
}

namespace Tovarin::Scripts::UIModule::Utilities::UIStuff {

class RotateUIFollowOrientation : public Platform::Component {
public:
    using Orientation = ::Tovarin::Scripts::Utilities::DeviceOrientation;

    RotateUIFollowOrientation() = default;
    RotateUIFollowOrientation(const RotateUIFollowOrientation& other);

    // The z angle in degrees each orientation turns the objects to.
    static float TargetAngle(Orientation orientation);

    void OnChangeOrientation(Orientation orientation);
    // Sets the detector's value, which rotates the objects through the subscription.
    void RotateScreen(Orientation orientation);

    std::vector<Platform::Handle<Platform::GameObject>> listObjects;
    Platform::Handle<::Tovarin::Scripts::Utilities::DetectRotateOrientation>
        detectRotateOrientation;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Platform::IDisposable> subscription_;
    std::vector<Platform::Tween> tweens_;
};

}  // namespace Tovarin::Scripts::UIModule::Utilities::UIStuff
