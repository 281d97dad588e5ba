/*
 * Samples a curve by scanning its keys from front to back, and declares the key and curve types to
 * the registry as value types with named fields.
 */
#include "game/Scripts/Gameplay/Level/AnimationCurve.h"

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"

namespace Game::Scripts::Gameplay::Level {

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    // The first key at or after t closes the segment, so the scan relies on keys sorted by time.
    // Keys (0, 1) and (2, 5) at t = 0.5 give 1 + 4 * 0.25 = 2. Two keys sharing a time make a
    // step: t exactly there gives the earlier key's value.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            if (span <= 0) return b.value;
            return a.value + (b.value - a.value) * ((t - a.time) / span);
        }
    }
    return keys.back().value;
}

void AnimationCurve::Register(Platform::Registry& registry) {
    registry.Add<Keyframe>("Keyframe", "Game.Scripts.Gameplay.Level.Keyframe")
        .ValueType()
        .Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value);
    registry.Add<AnimationCurve>("AnimationCurve", "Game.Scripts.Gameplay.Level.AnimationCurve")
        .ValueType()
        .Field("keys", &AnimationCurve::keys);
}

RP_REGISTER_CLASS(Game, AnimationCurve)

}  // namespace Game::Scripts::Gameplay::Level
