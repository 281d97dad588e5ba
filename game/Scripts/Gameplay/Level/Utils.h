#pragma once
// Utils: helpers the stick figure and the level scripts share.
//   IsAgent(object)     true when the nearest ComponentTag on the object or its ancestors holds
//                       "agent"; false without one (or without an object)
//   RandomUnitVector()  (cos a, sin a), a drawn uniformly from -60 to 60 and taken as radians
//   ApplyRate(rate)     true when a uniform draw in [0, 1] is above `rate` (false with
//                       probability `rate`)
// Draws come from Platform::Random (tests drive them with its source). Main thread only.
#include "platform/engine/Math.h"

namespace Platform {
class GameObject;
}

namespace Game::Scripts::Gameplay::Level {

struct Utils {
    static bool IsAgent(const Platform::GameObject* object);
    static Platform::Vector2 RandomUnitVector();
    static bool ApplyRate(float rate);
};

}  // namespace Game::Scripts::Gameplay::Level
