#pragma once
// Moving UI objects. A RectTransform places its object from its anchored position at every
// layout pass, so a UI object moved through its Transform alone jumps back. These move it
// through its anchored position instead (objects without a RectTransform move as usual):
//   SetUiPosition   to a world position at once;
//   UiMove          tweens the world position (ease as the caller sets; Back eases overshoot);
//   UiPunch         shakes about the position it has when the punch starts, as
//                   Tweens::PunchPosition does, and settles back there.
// Each tween reads its start at its first step, stops with the object, and is targeted at the
// object's transform (Tweens::Kill on the transform stops it).
#include "platform/engine/Math.h"
#include "platform/tween/TweenManager.h"

namespace Platform {
class Transform;
}

namespace Vesperin::Scripts::Extension {

void SetUiPosition(Platform::Transform* transform, Platform::Vector3 world);
Platform::Tween UiMove(Platform::TweenManager& tweens, Platform::Transform* transform,
                       Platform::Vector3 to, float duration);
Platform::Tween UiPunch(Platform::TweenManager& tweens, Platform::Transform* transform,
                        Platform::Vector3 punch, float duration, int vibrato, float elasticity);

}  // namespace Vesperin::Scripts::Extension
