/*
 * Turns a 2D body towards a target angle, closing a share of the remaining gap on each update, the
 * shorter way round.
 */
#include "game/Scripts/Gameplay/Agent/Balance.h"

#include <cmath>

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody2D.h"

namespace Game::Scripts::Gameplay {

// The result lies in (-180, 180]: from 350 to 10, fmod gives -340 and adding 360 makes 20.
float Balance::ShortestTurn(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d < 0) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

void Balance::Start() {
    // Looked up once here; Update does nothing while this handle is null.
    rb = Platform::Handle<Platform::Rigidbody2D>(GetComponent<Platform::Rigidbody2D>());
}

void Balance::Update() {
    auto* body = rb.Get();
    if (!body) return;
    const float r = body->Rotation();
    // The clamp prevents overshoot: at 0.02 s, force 100 gives 2, cut to 1, the whole gap; force
    // 10 gives a fifth.
    const float t = Platform::Mathf::Clamp01(force * Platform::Time::DeltaTime());
    body->MoveRotation(r + t * ShortestTurn(r, targetRotation));
}

void Balance::Register(Platform::Registry& registry) {
    registry.Add<Balance>("Balance", "Game.Scripts.Gameplay.Balance")
        .Base<Platform::Component>()
        .Field("targetRotation", &Balance::targetRotation)
        .Field("force", &Balance::force);
}

RP_REGISTER_CLASS(Game, Balance)

}  // namespace Game::Scripts::Gameplay
