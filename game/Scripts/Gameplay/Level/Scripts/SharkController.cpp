#include "game/Scripts/Gameplay/Level/Scripts/SharkController.h"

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

SharkController::SharkController(const SharkController& other)
    : BaseLevelController(other),
      sharkIdleSpritePath(other.sharkIdleSpritePath),
      sharkAttackSpritePath(other.sharkAttackSpritePath),
      sharkSpriteRenderer(other.sharkSpriteRenderer) {}

void SharkController::InjectFrom(Platform::DiContainer& container) {
    BaseLevelController::InjectFrom(container);
    signalBus = container.TryResolve<Platform::SignalBus>();
    gameAssets = container.TryResolve<Tovarin::Scripts::AssetLibrary::IGameAssets>();
}

void SharkController::Start() {
    Begin().Forget();
}

Platform::Task<> SharkController::Begin() {
    Platform::Handle<SharkController> self(this);
    auto token = DestroyToken();
    std::function<bool()> injected = [self] {
        auto* s = self.Get();
        return !s || (s->signalBus && s->gameAssets);
    };
    auto wait = Platform::WaitUntil(injected, token);
    co_await wait;
    if (!self.Get()) co_return;
    if (tokens_.empty()) {
        tokens_.push_back(signalBus->Subscribe<Signal::PlayerBeginDragSignal>(
            [this](const Signal::PlayerBeginDragSignal&) { OnAgentBeginDrag(); }));
        tokens_.push_back(signalBus->Subscribe<Signal::PlayerEndDragSignal>(
            [this](const Signal::PlayerEndDragSignal&) { OnAgentEndDrag(); }));
    }
    auto idle = LoadPropSprite(gameAssets, sharkIdleSpritePath);
    auto idleLoaded = co_await idle;
    if (!self.Get() || !idleLoaded) co_return;
    sharkIdleSprite = idleLoaded;
    auto attack = LoadPropSprite(gameAssets, sharkAttackSpritePath);
    auto attackLoaded = co_await attack;
    if (!self.Get() || !attackLoaded) co_return;
    sharkAttackSprite = attackLoaded;
}

void SharkController::SetSharkAttack(bool) {}

void SharkController::OnAgentBeginDrag() {
    SetSharkAttack(false);
}

void SharkController::OnAgentEndDrag() {
    SetSharkAttack(false);
}

void SharkController::OnCollisionEnter2D(const Platform::Collision2D&) {
    SetSharkAttack(false);
}

void SharkController::OnDestroy() {
    if (signalBus)
        for (auto token : tokens_) signalBus->TryUnsubscribe(token);
    tokens_.clear();
}

void SharkController::OnCloned(const Platform::CloneMap& map) {
    BaseLevelController::OnCloned(map);
    sharkSpriteRenderer = map.Remap(sharkSpriteRenderer);
}

void SharkController::Register(Platform::Registry& registry) {
    registry.Add<SharkController>("SharkController", "Game.Scripts.Gameplay.Level.SharkController")
        .Base<BaseLevelController>()
        .Field("sharkIdleSpritePath", &SharkController::sharkIdleSpritePath)
        .Field("sharkAttackSpritePath", &SharkController::sharkAttackSpritePath)
        .Field("sharkSpriteRenderer", &SharkController::sharkSpriteRenderer);
    Platform::PrefabReferences::Register<Platform::SpriteRenderer>("SpriteRenderer");
}

RP_REGISTER_CLASS(Game, SharkController)

}  // namespace Game::Scripts::Gameplay::Level
