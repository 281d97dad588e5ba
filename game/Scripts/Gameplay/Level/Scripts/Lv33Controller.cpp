#include "game/Scripts/Gameplay/Level/Scripts/Lv33Controller.h"

#include <functional>

#include "game/Scripts/Gameplay/Level/Scripts/PropActions.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "platform/async/Awaitables.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/PrefabReferences.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace Game::Scripts::Gameplay::Level {

Lv33Controller::Lv33Controller(const Lv33Controller& other)
    : BaseLevelController(other),
      idleSpritePath(other.idleSpritePath),
      attackSpritePath(other.attackSpritePath),
      spriteRenderer(other.spriteRenderer) {}

void Lv33Controller::InjectFrom(Platform::DiContainer& container) {
    BaseLevelController::InjectFrom(container);
    signalBus = container.TryResolve<Platform::SignalBus>();
    gameAssets = container.TryResolve<Tovarin::Scripts::AssetLibrary::IGameAssets>();
}

void Lv33Controller::Start() {
    Begin().Forget();
}

Platform::Task<> Lv33Controller::Begin() {
    Platform::Handle<Lv33Controller> self(this);
    auto token = DestroyToken();
    std::function<bool()> injected = [self] {
        auto* s = self.Get();
        return !s || (s->signalBus && s->gameAssets);
    };
    auto wait = Platform::WaitUntil(injected, token);
    co_await wait;
    if (!self.Get()) co_return;
    if (!subscribed_) {
        killedToken_ = signalBus->Subscribe<Signal::RagdollKilledSignal>(
            [this](const Signal::RagdollKilledSignal&) { OnRagdollKilled(); });
        subscribed_ = true;
    }
    auto idle = LoadPropSprite(gameAssets, idleSpritePath);
    auto idleLoaded = co_await idle;
    if (!self.Get() || !idleLoaded) co_return;
    idleSprite = idleLoaded;
    auto attack = LoadPropSprite(gameAssets, attackSpritePath);
    auto attackLoaded = co_await attack;
    if (!self.Get() || !attackLoaded) co_return;
    attackSprite = attackLoaded;
    RepeatAsyncTask().Forget();
}

Platform::Task<> Lv33Controller::RepeatAsyncTask() {
    Platform::Handle<Lv33Controller> self(this);
    auto token = DestroyToken();
    while (self.Get() && isRunning && spriteRenderer.Get()) {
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
    isRunning = false;
}

void Lv33Controller::OnCollisionEnter2D(const Platform::Collision2D&) {
    isAttack = false;
    SetAttack();
}

void Lv33Controller::OnDestroy() {
    if (subscribed_ && signalBus) signalBus->TryUnsubscribe(killedToken_);
    subscribed_ = false;
}

void Lv33Controller::OnCloned(const Platform::CloneMap& map) {
    BaseLevelController::OnCloned(map);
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
