/*
 * Stateless helpers: a tag lookup and two random draws.
 */
#include "game/Scripts/Gameplay/Level/Utils.h"

#include <cmath>

#include "game/Scripts/Gameplay/Components/LevelComponents.h"
#include "game/Scripts/Gameplay/GameConstants.h"
#include "platform/core/Random.h"
#include "platform/engine/GameObject.h"

namespace Game::Scripts::Gameplay::Level {

bool Utils::IsAgent(const Platform::GameObject* object) {
    if (!object) return false;
    auto* tags = object->GetComponentInParent<ComponentTag>();
    return tags && tags->HasTag(GameConstants::TagsStaticValue::AGENT);
}

// The length is 1 for any angle. The range of 120 radians is about 19 full turns, so the result
// can point in any direction.
Platform::Vector2 Utils::RandomUnitVector() {
    const float angle = Platform::Random::Range(-60.0f, 60.0f);
    return {std::cos(angle), std::sin(angle)};
}

// With rate 0.3, a draw of 0.5 gives true and 0.2 gives false; a rate of 1 or more never gives
// true.
bool Utils::ApplyRate(float rate) {
    return Platform::Random::Value() > rate;
}

}  // namespace Game::Scripts::Gameplay::Level
