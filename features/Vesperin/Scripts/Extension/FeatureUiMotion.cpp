/*
 * Converts world positions into anchored offsets, so that the next layout pass reproduces them.
 * Both tweens run a plain 0 to 1 value and turn each step into a world position for SetUiPosition,
 * which does the conversion afresh every time. Their start position sits in shared storage, filled
 * by the first step that finds the object alive.
 */
#include "features/Vesperin/Scripts/Extension/FeatureUiMotion.h"

#include <cmath>
#include <memory>
#include <optional>

#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/RectTransform.h"

namespace Vesperin::Scripts::Extension {

void SetUiPosition(Platform::Transform* transform, Platform::Vector3 world) {
    if (!transform) return;
    auto* rect = transform->GetGameObject()->GetComponent<Platform::RectTransform>();
    if (!rect) {
        transform->SetPosition(world);
        return;
    }
    // The anchor reference point: where the rectangle puts its pivot for a zero offset.
    rect->ApplyPosition();
    // This read must come after ApplyPosition and before SetPosition, while local position and
    // anchored offset still agree. With placed.x 130 and an offset of 30, ref.x is 100; if the
    // target then lands at local x 180, the new offset is 80.
    const Platform::Vector3 placed = transform->LocalPosition();
    const Platform::Vector2 ref{placed.x - rect->anchoredPosition.x,
                                placed.y - rect->anchoredPosition.y};
    transform->SetPosition(world);
    const Platform::Vector3 local = transform->LocalPosition();
    rect->SetAnchoredPosition({local.x - ref.x, local.y - ref.y});
}

Platform::Tween UiMove(Platform::TweenManager& tweens, Platform::Transform* transform,
                       Platform::Vector3 to, float duration) {
    Platform::Handle<Platform::Transform> h(transform);
    auto from = std::make_shared<std::optional<Platform::Vector3>>();
    return tweens
        .FromTo(
            [h, to, from](float s) {
                Platform::Transform* t = h.Get();
                if (!t) return;
                // Later steps reuse this start; reading it again would compound the movement. An
                // eased s of 1.1 from 0 to 100 gives 110.
                if (!*from) *from = t->Position();
                SetUiPosition(t, **from + (to - **from) * s);
            },
            0.0f, 1.0f, duration)
        .SetTarget(Platform::TweenTargetOf(transform));
}

Platform::Tween UiPunch(Platform::TweenManager& tweens, Platform::Transform* transform,
                        Platform::Vector3 punch, float duration, int vibrato, float elasticity) {
    Platform::Handle<Platform::Transform> h(transform);
    if (vibrato < 1) vibrato = 1;
    elasticity = elasticity < 0 ? 0 : elasticity > 1 ? 1 : elasticity;
    auto rest = std::make_shared<std::optional<Platform::Vector3>>();
    return tweens
        .FromTo(
            [h, punch, vibrato, elasticity, rest](float s) {
                Platform::Transform* t = h.Get();
                if (!t) return;
                if (!*rest) *rest = t->Position();
                // Vibrato counts half waves. With vibrato 2 and elasticity 0.5, s = 0.25 gives
                // 0.75 of the punch, and s = 0.75 gives -1 * 0.5 * 0.25 = -0.125.
                float wave = std::sin(s * static_cast<float>(vibrato) * 3.14159265f);
                if (wave < 0) wave *= elasticity;
                SetUiPosition(t, **rest + punch * (wave * (1.0f - s)));
            },
            0.0f, 1.0f, duration)
        .SetEase(Platform::Ease::Linear)
        .SetTarget(Platform::TweenTargetOf(transform));
}

}  // namespace Vesperin::Scripts::Extension
