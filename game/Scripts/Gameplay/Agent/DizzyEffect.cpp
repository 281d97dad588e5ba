/*
 * Drives the stars from two parallel lists: `dizzyInstances` holds the handles and `angles` the
 * phase of the star at the same index. OnEnable fills the first list if it is empty and deals the
 * phases, Update advances and applies them, and OnCloned redirects a copy's handles.
 */
#include "game/Scripts/Gameplay/Agent/DizzyEffect.h"

#include <cmath>

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace Game::Scripts::Gameplay {

void DizzyEffect::OnEnable() {
    // Content without a star list circles its own children.
    if (dizzyInstances.empty())
        for (auto* child : GetGameObject()->GetTransform()->Children())
            dizzyInstances.emplace_back(child->GetGameObject());
    ShuffleAngles();
}

void DizzyEffect::ShuffleAngles() {
    angles.assign(dizzyInstances.size(), 0.0f);
    for (auto& angle : angles) angle = Platform::Random::Range(0.0f, 360.0f);
}

void DizzyEffect::Update() {
    // The loop indexes `angles` by star, so the two lists must agree in length before it starts.
    if (angles.size() != dizzyInstances.size()) ShuffleAngles();
    const float dt = Platform::Time::DeltaTime();
    for (size_t i = 0; i < dizzyInstances.size(); ++i) {
        auto* star = dizzyInstances[i].Get();
        // A star that is gone keeps its slot, so the others keep their angles.
        if (!star) continue;
        float& angle = angles[i];
        angle += rotationSpeed * dt;
        // With rotationSpeed 100 and a 0.02 s frame, 359 becomes 361 and wraps to 1.
        if (angle > 360.0f) angle -= 360.0f;
        auto* t = star->GetTransform();
        const float rad = angle * Platform::Mathf::Deg2Rad;
        const auto p = t->LocalPosition();
        // At 90 degrees with a = 5 and b = 3 the star sits at (0, 3); z is left as it was.
        t->SetLocalPosition({a * std::cos(rad), b * std::sin(rad), p.z});
        t->Rotate(selfRotationSpeed * dt);
    }
}

void DizzyEffect::OnCloned(const Platform::CloneMap& map) {
    Component::OnCloned(map);
    // Without this step the copy would go on steering the original's stars.
    for (auto& star : dizzyInstances) star = map.Remap(star);
}

void DizzyEffect::Register(Platform::Registry& registry) {
    registry.Add<DizzyEffect>("DizzyEffect", "Game.Scripts.Gameplay.DizzyEffect")
        .Base<Platform::Component>()
        .Field("a", &DizzyEffect::a)
        .Field("b", &DizzyEffect::b)
        .Field("rotationSpeed", &DizzyEffect::rotationSpeed)
        .Field("selfRotationSpeed", &DizzyEffect::selfRotationSpeed);
}

RP_REGISTER_CLASS(Game, DizzyEffect)

}  // namespace Game::Scripts::Gameplay
