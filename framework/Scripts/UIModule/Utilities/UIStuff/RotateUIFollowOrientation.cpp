/*
 * Listens to a detector's orientation value and turns a list of objects to match it. Start makes
 * the subscription, each value it delivers reaches OnChangeOrientation, and that method replaces
 * the running tweens with a new set. The tweens are kept in tweens_ so that the next orientation
 * or OnDestroy can kill them. RotateScreen does not turn anything directly: it writes the
 * detector's value and relies on the subscription made in Start.
 */
#include "framework/Scripts/UIModule/Utilities/UIStuff/RotateUIFollowOrientation.h"

#include <cmath>

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/Application.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenShortcuts.h"

namespace Tovarin::Scripts::UIModule::Utilities::UIStuff {

namespace {

constexpr float kRotateSeconds = 0.5f;

// Brings an angle into the range from 0 up to 360. fmod keeps the sign of its input, so negative
// results need a full turn added: -90 stays -90 and becomes 270, while 450 gives 90 straight away.
float NonNegative(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

}  // namespace

// References and tweens belong to the original's scene; a copy starts fresh with the fields.
RotateUIFollowOrientation::RotateUIFollowOrientation(const RotateUIFollowOrientation& other)
    : Platform::Component(other),
      listObjects(other.listObjects),
      detectRotateOrientation(other.detectRotateOrientation) {}

float RotateUIFollowOrientation::TargetAngle(Orientation orientation) {
    switch (orientation) {
        case Orientation::PortraitUpsideDown:
            return 180.0f;
        case Orientation::LandscapeLeft:
            return -90.0f;
        case Orientation::LandscapeRight:
            return 90.0f;
        default:
            return 0.0f;
    }
}

void RotateUIFollowOrientation::Start() {
    auto* detector = detectRotateOrientation.Get();
    // There is no later attempt: a detector whose value does not exist yet at this point leaves
    // the component without a subscription.
    if (!detector || !detector->state) return;
    // The callback captures this, so the subscription must not outlive the component; OnDestroy
    // disposes it.
    subscription_ =
        detector->state->Subscribe([this](const Orientation& o) { OnChangeOrientation(o); });
}

void RotateUIFollowOrientation::OnDestroy() {
    // The subscription ends before the tweens are killed, so no further orientation can start new
    // ones on a component that is going away.
    if (subscription_) subscription_->Dispose();
    subscription_.reset();
    for (auto& t : tweens_) t.Kill();
    tweens_.clear();
}

void RotateUIFollowOrientation::OnChangeOrientation(Orientation orientation) {
    // Turning towards an older orientation must not fight the new one.
    for (auto& t : tweens_) t.Kill();
    // Finished tweens leave the list here too, so it holds at most one entry per object however
    // often the device turns.
    tweens_.clear();
    auto* app = Platform::Application::Current();
    auto* tweens = app ? app->Services().TryGet<Platform::TweenManager>() : nullptr;
    // The old tweens are already killed by now, so without a tween manager the objects stay at the
    // angle they had reached.
    if (!tweens) return;
    const float angle = TargetAngle(orientation);
    for (const auto& handle : listObjects) {
        Platform::GameObject* go = handle.Get();
        if (!go) continue;
        Platform::Transform* t = go->GetTransform();
        Platform::Vector3 e = t->LocalEulerAngles();
        // For LandscapeLeft, an object at local angles (-10, 0, 0) gets the target (350, 0, -90):
        // x is the same direction written as a non-negative angle, and z is passed on with its
        // sign.
        tweens_.push_back(Platform::Tweens::LocalRotate(
            *tweens, t, {NonNegative(e.x), NonNegative(e.y), angle}, kRotateSeconds));
    }
}

void RotateUIFollowOrientation::RotateScreen(Orientation orientation) {
    auto* detector = detectRotateOrientation.Get();
    if (detector && detector->state) detector->state->SetValue(orientation);
}

RP_REGISTRATION(UIModule, RotateUIFollowOrientation) {
    registry
        .Add<RotateUIFollowOrientation>(
            "RotateUIFollowOrientation",
            "Tovarin.Scripts.UIModule.Utilities.UIStuff.RotateUIFollowOrientation")
        .Base<Platform::Component>()
        .Field("listObjects", &RotateUIFollowOrientation::listObjects)
        .Field("detectRotateOrientation", &RotateUIFollowOrientation::detectRotateOrientation);
}

}  // namespace Tovarin::Scripts::UIModule::Utilities::UIStuff
