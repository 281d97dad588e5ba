/*
 * Plays one particle system, either where it stands or after moving it to a point. The system is
 * held by handle and looked up on each call, so an empty handle just means no effect.
 */
#include "game/Scripts/Gameplay/Level/VFXService.h"

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/PrefabReferences.h"
#include "platform/engine/Transform.h"
#include "platform/render/ParticleSystem.h"

namespace Game::Scripts::Gameplay::Level {

void VFXService::PlayVfx(Platform::Vector3 position) {
    auto* particles = particleSystem.Get();
    if (!particles) return;
    // Moved before playing, so the effect starts at the new point; the system stays there for a
    // later call without a position.
    particles->GetTransform()->SetPosition(position);
    particles->Play();
}

void VFXService::PlayVfx() {
    if (auto* particles = particleSystem.Get()) particles->Play();
}

// Without this, a clone would go on moving and playing the source's particle system.
void VFXService::OnCloned(const Platform::CloneMap& map) {
    particleSystem = map.Remap(particleSystem);
}

void VFXService::Register(Platform::Registry& registry) {
    registry.Add<VFXService>("VFXService", "Game.Scripts.Gameplay.Level.VFXService")
        .Base<Platform::Component>()
        .Field("particleSystem", &VFXService::particleSystem);
    Platform::PrefabReferences::Register<Platform::ParticleSystem>("ParticleSystem");
}

RP_REGISTER_CLASS(Game, VFXService)

}  // namespace Game::Scripts::Gameplay::Level
