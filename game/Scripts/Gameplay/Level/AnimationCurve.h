#pragma once
// AnimationCurve: a curve authored on a level object, as keys of (time, value) sorted by time.
// Evaluate interpolates linearly between the keys around t and holds the first and the last
// value outside them; a curve without keys is 0 everywhere. Stored in prefabs as
// {"keys": [{"time": 0, "value": 1}, ...]}.
#include <vector>

namespace Platform {
class Registry;
}

namespace Game::Scripts::Gameplay::Level {

struct Keyframe {
    float time = 0;
    float value = 0;
};

struct AnimationCurve {
    std::vector<Keyframe> keys;

    float Evaluate(float t) const;
    // A straight line from (0, from) to (1, to).
    static AnimationCurve Linear(float from, float to) { return {{{0, from}, {1, to}}}; }

    static void Register(Platform::Registry& registry);
};

}  // namespace Game::Scripts::Gameplay::Level
