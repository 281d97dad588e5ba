#pragma once
// Ready-made tweens of engine objects: moves (world or local, whole vector or one axis),
// rotations, scales, colour fades and a position punch.
//
// Each shortcut reads its start from the transform when the tween starts, writes through the
// transform's setters, and holds the transform by a generation-checked handle: once the object
// is destroyed the tween stops without touching it (OnKill runs). The tween's TweenTarget is
// the transform, so Tweens::Kill(mgr, transform) or mgr.KillTarget(TweenKeyOf(transform))
// stops every shortcut tween on it. One-axis tweens leave the other axes as they are at each
// step. Rotations are Euler angles in degrees and go the short way round on each axis (from
// 350 to 10 turns 20 degrees). A null transform is an ArgumentMissingError.
#include <cstdint>
#include <functional>

#include "platform/engine/Math.h"
#include "platform/tween/TweenManager.h"

namespace Platform {

class Object;
class Transform;

// Identity of an engine object as a tween target key (0 for null).
std::uint64_t TweenKeyOf(const Object* obj);
// Liveness (the object's handle) and identity of an engine object.
TweenTarget TweenTargetOf(const Object* obj);

namespace Tweens {

Tween Move(TweenManager& m, Transform* t, Vector3 to, float duration);
Tween MoveX(TweenManager& m, Transform* t, float to, float duration);
Tween MoveY(TweenManager& m, Transform* t, float to, float duration);
Tween MoveZ(TweenManager& m, Transform* t, float to, float duration);
Tween LocalMove(TweenManager& m, Transform* t, Vector3 to, float duration);
Tween LocalMoveX(TweenManager& m, Transform* t, float to, float duration);
Tween LocalMoveY(TweenManager& m, Transform* t, float to, float duration);
Tween LocalMoveZ(TweenManager& m, Transform* t, float to, float duration);
Tween Rotate(TweenManager& m, Transform* t, Vector3 eulerTo, float duration);
Tween LocalRotate(TweenManager& m, Transform* t, Vector3 eulerTo, float duration);
Tween Scale(TweenManager& m, Transform* t, Vector3 to, float duration);
Tween Scale(TweenManager& m, Transform* t, float uniform, float duration);
Tween ScaleX(TweenManager& m, Transform* t, float to, float duration);
Tween ScaleY(TweenManager& m, Transform* t, float to, float duration);
Tween ScaleZ(TweenManager& m, Transform* t, float to, float duration);

// Tweens the alpha of a colour reached through get/set, keeping the other channels as get
// reports them at each step. `owner`, when given, is the object whose death stops the fade.
Tween Fade(TweenManager& m, std::function<Color()> get, std::function<void(Color)> set, float alpha,
           float duration, const Object* owner = nullptr);
// A whole colour.
Tween ColorTo(TweenManager& m, std::function<Color()> get, std::function<void(Color)> set, Color to,
              float duration, const Object* owner = nullptr);

// Shakes the local position along `punch` and settles back where it started: `vibrato`
// swings over the duration, each smaller than the last; elasticity (0..1) sets how far the
// swings go back past the start (0 = never).
Tween PunchPosition(TweenManager& m, Transform* t, Vector3 punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);

// Kills every top-level tween whose target is obj; returns how many.
int Kill(TweenManager& m, const Object* obj, bool complete = false);

}  // namespace Tweens
}  // namespace Platform
