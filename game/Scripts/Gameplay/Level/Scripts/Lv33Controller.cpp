/*
 * Alternates a renderer between two sprites with an unawaited coroutine. The base class obtains
 * the sprites through Sprites and the subscriptions through Listen, then OnSpritesLoaded starts
 * the loop. SetAttack is the one place that flips `isAttack` and changes the picture, and both the
 * timer and collisions go through it.
 */
#include "game/Scripts/Gameplay/Level/Scripts/Lv33Controller.h"

#include "game/Scripts/Signal/GameplaySignals.h"
#include "platform/async/Awaitables.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/PrefabReferences.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace Game::Scripts::Gameplay::Level {

// The sprites and both flags keep their defaults, so a copy of a stopped plant starts out running
// again.
Lv33Controller::Lv33Controller(const Lv33Controller& other)
    : SpritePropController(other),
      idleSpritePath(other.idleSpritePath),
      attackSpritePath(other.attackSpritePath),
      spriteRenderer(other.spriteRenderer) {}

// Pairs each path with the member that receives its sprite, idle first.
SpritePropController::SpriteSlots Lv33Controller::Sprites() {
    return {idleSpritePath, idleSprite, attackSpritePath, attackSprite};
}

std::vector<Platform::SignalToken> Lv33Controller::Listen() {
    // The bus is used without a check, so Listen may be called only once `signalBus` is set.
    return {signalBus->Subscribe<Signal::RagdollKilledSignal>(
        [this](const Signal::RagdollKilledSignal&) { OnRagdollKilled(); })};
}

void Lv33Controller::OnSpritesLoaded() {
    RepeatAsyncTask().Forget();
}

Platform::Task<> Lv33Controller::RepeatAsyncTask() {
    Platform::Handle<Lv33Controller> self(this);
    auto token = DestroyToken();
    // The handle is tested first because the object may have been destroyed during the wait, and
    // the other two conditions read its members.
    while (self.Get() && isRunning && spriteRenderer.Get()) {
        // Flips before waiting: attack shows at 0 s, idle at 1 s, attack again at 2 s.
        SetAttack();
        auto wait = Platform::Delay(1.0, Platform::ClockKind::Scaled, token);
        co_await wait;
    }
}

void Lv33Controller::SetAttack() {
    isAttack = !isAttack;
    auto& shown = isAttack ? attackSprite : idleSprite;
    // Before the sprites are loaded there is nothing to show.
    if (auto* renderer = spriteRenderer.Get(); renderer && shown) renderer->SetSprite(shown);
}

void Lv33Controller::OnRagdollKilled() {
    // The loop notices this only after its current wait, but it does not flip again.
    isRunning = false;
}

void Lv33Controller::OnCollisionEnter2D(const Platform::Collision2D&) {
    // Clearing the flag first makes the flip land on attack whatever was showing. The loop's clock
    // is not restarted, so a hit 0.25 s before the next flip shows attack for just 0.25 s.
    isAttack = false;
    SetAttack();
}

void Lv33Controller::OnCloned(const Platform::CloneMap& map) {
    SpritePropController::OnCloned(map);
    spriteRenderer = map.Remap(spriteRenderer);
}

void Lv33Controller::Register(Platform::Registry& registry) {
    registry.Add<Lv33Controller>("Lv33Controller", "Game.Scripts.Gameplay.Level.Lv33Controller")
        .Base<BaseLevelController>()
        .Field("idleSpritePath", &Lv33Controller::idleSpritePath)
        .Field("attackSpritePath", &Lv33Controller::attackSpritePath)
        .Field("spriteRenderer", &Lv33Controller::spriteRenderer);
    // The sprite renderer fields of the prop scripts take prefab references.
    Platform::PrefabReferences::Register<Platform::SpriteRenderer>("SpriteRenderer");
}

RP_REGISTER_CLASS(Game, Lv33Controller)

}  // namespace Game::Scripts::Gameplay::Level
