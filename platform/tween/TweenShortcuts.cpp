/*
 * Builds ready-made tweens for transforms and colours on top of TweenManager::To and FromTo. The
 * move and scale calls hand a getter and setter pair to VectorTween or AxisTween; the rotation
 * calls go through RotationTween, which also adjusts the end value. The transform lambdas capture
 * a Handle and resolve it whenever they run, so a transform that is gone is skipped. The tweens
 * also get a TweenTarget built from the object, which lets the manager remove them when it dies
 * and lets Kill find them by key.
 */
#include "platform/tween/TweenShortcuts.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Errors.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Transform.h"

namespace Platform {

// Packs the slot into the upper 32 bits and the generation into the lower ones: slot 3, generation
// 5 gives 12884901893. A reused slot with a new generation therefore has a different key. Null
// gives 0, which KillTarget and CountTarget match with nothing.
std::uint64_t TweenKeyOf(const Object* obj) {
    if (!obj) return 0;
    const ObjectHandle h = obj->GetHandle();
    return (static_cast<std::uint64_t>(h.slot) << 32) | h.generation;
}

TweenTarget TweenTargetOf(const Object* obj) {
    if (!obj) return {};
    const ObjectHandle h = obj->GetHandle();
    // Captures the handle by value, so the liveness check never goes through the object pointer.
    return TweenTarget{TweenKeyOf(obj), [h] { return h.IsAlive(); }};
}

namespace Tweens {
namespace {

// Runs before the manager is touched, so a null transform throws without leaving a half-built
// tween in the list. The call name only goes into the message.
Handle<Transform> Require(Transform* t, const char* call) {
    if (!t) throw ArgumentMissingError(std::string("Tweens.") + call + ": the transform is null");
    return Handle<Transform>(t);
}

// Reads and writes one transform property through member pointers.
using Getter = Vector3 (Transform::*)() const;
using Setter = void (Transform::*)(Vector3);

Tween VectorTween(TweenManager& m, Transform* t, const char* call, Getter get, Setter set,
                  Vector3 to, float duration) {
    Handle<Transform> h = Require(t, call);
    // The zero vector is just a filler for a transform that is gone; the setter writes nothing in
    // that case.
    return m
        .To([h, get]() -> Vector3 { return h.Get() ? (h.Get()->*get)() : Vector3{}; },
            [h, set](Vector3 v) {
                if (Transform* p = h.Get()) (p->*set)(v);
            },
            to, duration)
        .SetTarget(TweenTargetOf(t));
}

Tween AxisTween(TweenManager& m, Transform* t, const char* call, Getter get, Setter set, int axis,
                float to, float duration) {
    Handle<Transform> h = Require(t, call);
    // Returns a reference, so the same lambda serves for reading and for writing. An axis other
    // than 0 or 1 means z.
    auto component = [axis](Vector3& v) -> float& {
        return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
    };
    return m
        .To(
            [h, get, component]() -> float {
                Transform* p = h.Get();
                if (!p) return 0.0f;
                Vector3 v = (p->*get)();
                return component(v);
            },
            [h, get, set, component](float x) {
                Transform* p = h.Get();
                if (!p) return;
                // Reads the whole vector afresh and changes one component: (1, 2, 3) on axis 1
                // with value 5 becomes (1, 5, 3). The other two keep what other code wrote, so
                // MoveX and MoveY can run together on one transform.
                Vector3 v = (p->*get)();
                component(v) = x;
                (p->*set)(v);
            },
            to, duration)
        .SetTarget(TweenTargetOf(t));
}

Tween RotationTween(TweenManager& m, Transform* t, const char* call, Getter get, Setter set,
                    Vector3 to, float duration) {
    Tween tween = VectorTween(m, t, call, get, set, to, duration);
    // The unchecked cast holds because VectorTween's getter returns Vector3, which makes To create
    // a ValueTweener<Vector3>. Changing that return type would break it.
    auto node = std::static_pointer_cast<TweenDetail::ValueTweener<Vector3>>(tween.Node());
    // Turns the short way round on each axis: from 350 to 10 the difference is 20, so the end
    // becomes 370 instead of running 340 degrees back. It is a function of the start because the
    // start is not read until the tween begins.
    node->SetEndAdjust([](const Vector3& start, const Vector3& end) {
        return Vector3(start.x + Mathf::DeltaAngle(start.x, end.x),
                       start.y + Mathf::DeltaAngle(start.y, end.y),
                       start.z + Mathf::DeltaAngle(start.z, end.z));
    });
    return tween;
}

}  // namespace

Tween Move(TweenManager& m, Transform* t, Vector3 to, float d) {
    return VectorTween(m, t, "Move", &Transform::Position, &Transform::SetPosition, to, d);
}
Tween MoveX(TweenManager& m, Transform* t, float to, float d) {
    return AxisTween(m, t, "MoveX", &Transform::Position, &Transform::SetPosition, 0, to, d);
}
Tween MoveY(TweenManager& m, Transform* t, float to, float d) {
    return AxisTween(m, t, "MoveY", &Transform::Position, &Transform::SetPosition, 1, to, d);
}
Tween MoveZ(TweenManager& m, Transform* t, float to, float d) {
    return AxisTween(m, t, "MoveZ", &Transform::Position, &Transform::SetPosition, 2, to, d);
}
Tween LocalMove(TweenManager& m, Transform* t, Vector3 to, float d) {
    return VectorTween(m, t, "LocalMove", &Transform::LocalPosition, &Transform::SetLocalPosition,
                       to, d);
}
Tween LocalMoveX(TweenManager& m, Transform* t, float to, float d) {
    return AxisTween(m, t, "LocalMoveX", &Transform::LocalPosition, &Transform::SetLocalPosition, 0,
                     to, d);
}
Tween LocalMoveY(TweenManager& m, Transform* t, float to, float d) {
    return AxisTween(m, t, "LocalMoveY", &Transform::LocalPosition, &Transform::SetLocalPosition, 1,
                     to, d);
}
Tween LocalMoveZ(TweenManager& m, Transform* t, float to, float d) {
    return AxisTween(m, t, "LocalMoveZ", &Transform::LocalPosition, &Transform::SetLocalPosition, 2,
                     to, d);
}
Tween Rotate(TweenManager& m, Transform* t, Vector3 to, float d) {
    return RotationTween(m, t, "Rotate", &Transform::EulerAngles, &Transform::SetEulerAngles, to,
                         d);
}
Tween LocalRotate(TweenManager& m, Transform* t, Vector3 to, float d) {
    return RotationTween(m, t, "LocalRotate", &Transform::LocalEulerAngles,
                         &Transform::SetLocalEulerAngles, to, d);
}
Tween Scale(TweenManager& m, Transform* t, Vector3 to, float d) {
    return VectorTween(m, t, "Scale", &Transform::LocalScale, &Transform::SetLocalScale, to, d);
}
Tween Scale(TweenManager& m, Transform* t, float uniform, float d) {
    return Scale(m, t, Vector3(uniform, uniform, uniform), d);
}
Tween ScaleX(TweenManager& m, Transform* t, float to, float d) {
    return AxisTween(m, t, "ScaleX", &Transform::LocalScale, &Transform::SetLocalScale, 0, to, d);
}
Tween ScaleY(TweenManager& m, Transform* t, float to, float d) {
    return AxisTween(m, t, "ScaleY", &Transform::LocalScale, &Transform::SetLocalScale, 1, to, d);
}
Tween ScaleZ(TweenManager& m, Transform* t, float to, float d) {
    return AxisTween(m, t, "ScaleZ", &Transform::LocalScale, &Transform::SetLocalScale, 2, to, d);
}

// Only alpha is tweened; the setter re-reads the colour at each step, so red, green and blue
// changed elsewhere survive. With a null owner the tween is tied to no object: Kill cannot find
// it, and whatever get and set capture must stay valid until it ends.
Tween Fade(TweenManager& m, std::function<Color()> get, std::function<void(Color)> set, float alpha,
           float d, const Object* owner) {
    if (!get || !set)
        throw ArgumentMissingError("Tweens.Fade: the colour getter or setter is empty");
    return m
        .To([get] { return get().a; },
            [get, set](float a) {
                Color c = get();
                c.a = a;
                set(c);
            },
            alpha, d)
        .SetTarget(TweenTargetOf(owner));
}

// Interpolates and writes the whole colour, alpha included, so it competes with a Fade running on
// the same colour.
Tween ColorTo(TweenManager& m, std::function<Color()> get, std::function<void(Color)> set, Color to,
              float d, const Object* owner) {
    if (!get || !set)
        throw ArgumentMissingError("Tweens.ColorTo: the colour getter or setter is empty");
    return m.To(std::move(get), std::move(set), to, d).SetTarget(TweenTargetOf(owner));
}

Tween PunchPosition(TweenManager& m, Transform* t, Vector3 punch, float d, int vibrato,
                    float elasticity) {
    Handle<Transform> h = Require(t, "PunchPosition");
    // With 0 half waves the sine would stay 0 and nothing would move.
    if (vibrato < 1) vibrato = 1;
    elasticity = Mathf::Clamp01(elasticity);
    // The rest position is taken when the punch starts (its first step).
    auto rest = std::make_shared<std::optional<Vector3>>();
    // The tweened value s is plain progress from 0 to 1. It needs the linear ease, since the
    // manager's default ease would distort the timing of the swings.
    return m
        .FromTo(
            [h, punch, vibrato, elasticity, rest](float s) {
                Transform* p = h.Get();
                if (!p) return;
                // Copies of the lambda share this one optional. It is filled once and never reset,
                // so later loops and restarts swing about the same point.
                if (!*rest) *rest = p->LocalPosition();
                // Damped swings: sin over `vibrato` half waves, fading linearly to rest.
                float wave = std::sin(s * static_cast<float>(vibrato) * Mathf::PI);
                // Elasticity scales only the swings against the punch direction. With vibrato 2
                // and elasticity 0.5, s = 0.25 gives 0.75 of the punch and s = 0.75 gives -0.125.
                // At s = 1 the fade factor is 0, which lands on the rest position.
                if (wave < 0) wave *= elasticity;
                p->SetLocalPosition(**rest + punch * (wave * (1.0f - s)));
            },
            0.0f, 1.0f, d)
        .SetEase(Ease::Linear)
        .SetTarget(TweenTargetOf(t));
}

// Reaches top-level tweens only: KillRoots passes over those inside a sequence. A null object
// kills nothing and returns 0.
int Kill(TweenManager& m, const Object* obj, bool complete) {
    return m.KillTarget(TweenKeyOf(obj), complete);
}

}  // namespace Tweens
}  // namespace Platform
