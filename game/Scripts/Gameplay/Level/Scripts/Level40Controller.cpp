/*
 * Spawns poison from a sprayer that is held still. Update compares the position with the last
 * frame's and calls OnStanding or OnMoving, which run down or refill `currentStandTime`. When the
 * count is used up, SpawnPoison takes a PoisonPoint from the pool, places and tags it and calls
 * its StartPoison, which grows the column and plays the effect. The same count drives the gauge
 * animation.
 */
#include "game/Scripts/Gameplay/Level/Scripts/Level40Controller.h"

#include "framework/Scripts/Utilities/ObjectPool/ObjectPoolExtensions.h"
#include "game/Scripts/Gameplay/Components/LevelComponents.h"
#include "game/Scripts/Gameplay/Level/Scripts/ScriptSupport.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Console.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabReferences.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

namespace Game::Scripts::Gameplay::Level {

using Tovarin::Scripts::Utilities::ObjectPool::ObjectPoolExtensions;

// --- poison --------------------------------------------------------------------------------

void PoisonPoint::StartPoison() {
    // The column grows at an even rate from its present y scale. Column and effect are
    // independent, so either may be missing.
    if (auto* column = poison.Get())
        Platform::Tweens::ScaleY(Platform::CurrentTweens(), column, kLength, kSeconds)
            .SetEase(Platform::Ease::Linear);
    if (auto* effect = poisonEffect.Get()) effect->Play();
}

void PoisonPoint::OnCloned(const Platform::CloneMap& map) {
    RemapHandles(map, poison, poisonEffect);
}

void PoisonPoint::Register(Platform::Registry& registry) {
    registry.Add<PoisonPoint>("PoisonPoint", "Game.Scripts.Gameplay.Level.PoisonPoint")
        .Base<Platform::Component>()
        .Field("poison", &PoisonPoint::poison)
        .Field("poisonEffect", &PoisonPoint::poisonEffect);
    Platform::PrefabReferences::Register<PoisonPoint>("PoisonPoint");
}

RP_REGISTER_CLASS(Game, PoisonPoint)

// --- sprayer -------------------------------------------------------------------------------

void Level40Controller::Update() {
    // The limit is on the squared distance: 1e-10 stands for 0.00001 units per frame, so tiny
    // rounding differences still count as standing.
    const auto position = GetTransform()->Position();
    if ((position - lastPosition).SqrMagnitude() < 1e-10f)
        OnStanding();
    else
        OnMoving();
    // Stored after the comparison; done earlier, the difference would be 0 in every frame and the
    // sprayer would always seem to stand.
    lastPosition = position;
    // The gauge gets the time left, not the time stood: full after a move or a spawn, falling
    // while the sprayer stands.
    if (auto* gauge = poisonAnim.Get()) gauge->SetFloat("ChangeState", currentStandTime);
}

// Spawns on the frame after the count has reached 0 or less. Refilled to 1 with frames of 0.25 s,
// it falls to 0 in four standing frames and the fifth spawns. Standing on repeats this.
void Level40Controller::OnStanding() {
    if (currentStandTime > 0) {
        currentStandTime -= Platform::Time::DeltaTime();
        return;
    }
    currentStandTime = requireStandTime;
    SpawnPoison();
    PlaySoundSafely(soundServices.get(), "23");
}

void Level40Controller::OnMoving() {
    // A move throws away the time already stood, so the full wait starts again.
    currentStandTime = requireStandTime;
}

void Level40Controller::SpawnPoison() {
    auto* made = poisonPrefab.Get();
    if (!made) {
        // OnStanding refills the count before calling this, so the error comes once per waiting
        // period and not every frame.
        Platform::Console::Error("Level40Controller: no poison template to spawn");
        return;
    }
    auto* spawned = ObjectPoolExtensions::Spawn(made);
    if (!spawned) return;
    // Placed before StartPoison so that the column grows at the spray point. Without a point the
    // copy stays where the pool left it.
    if (auto* at = poisonPoint.Get()) spawned->GetTransform()->SetPosition(at->Position());
    // Appended on every spawn, as the template's copies come back from the pool with theirs.
    if (auto* tags = spawned->GetComponentInChildren<ComponentTag>(true))
        tags->Tags.push_back("explosion");
    spawned->StartPoison();
}

void Level40Controller::OnCloned(const Platform::CloneMap& map) {
    RemapHandles(map, poisonPrefab, poisonPoint, poisonAnim);
}

// The count and the last position are not registered, as they are run-time state of Update.
void Level40Controller::Register(Platform::Registry& registry) {
    registry
        .Add<Level40Controller>("Level40Controller",
                                "Game.Scripts.Gameplay.Level.Level40Controller")
        .Base<BaseLevelController>()
        .Field("requireStandTime", &Level40Controller::requireStandTime)
        .Field("poisonPrefab", &Level40Controller::poisonPrefab)
        .Field("poisonPoint", &Level40Controller::poisonPoint)
        .Field("poisonAnim", &Level40Controller::poisonAnim);
    Platform::PrefabReferences::Register<Platform::Animator>("Animator");
}

RP_REGISTER_CLASS(Game, Level40Controller)

}  // namespace Game::Scripts::Gameplay::Level
