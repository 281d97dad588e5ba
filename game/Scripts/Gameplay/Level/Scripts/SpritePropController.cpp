/*
 * Runs the start sequence of a prop with two sprites: wait for the injected services, subscribe,
 * load the idle sprite, then the attack sprite. Derived classes fill in the steps through Listen,
 * Sprites and OnSpritesLoaded, and OnDestroy ends the subscriptions.
 */
#include "game/Scripts/Gameplay/Level/Scripts/SpritePropController.h"

#include <functional>

#include "game/Scripts/Gameplay/Level/Scripts/PropActions.h"
#include "platform/async/Awaitables.h"
#include "platform/di/DiContainer.h"
#include "platform/render/Sprite.h"

namespace Game::Scripts::Gameplay::Level {

void SpritePropController::InjectFrom(Platform::DiContainer& container) {
    BaseLevelController::InjectFrom(container);
    signalBus = container.TryResolve<Platform::SignalBus>();
    gameAssets = container.TryResolve<Tovarin::Scripts::AssetLibrary::IGameAssets>();
}

void SpritePropController::Start() {
    Begin().Forget();
}

Platform::Task<> SpritePropController::Begin() {
    Platform::Handle<SpritePropController> self(this);
    auto token = DestroyToken();
    std::function<bool()> injected = [self] {
        auto* s = self.Get();
        // A destroyed script also ends the wait; the check after it then stops the sequence.
        return !s || (s->signalBus && s->gameAssets);
    };
    auto wait = Platform::WaitUntil(injected, token);
    co_await wait;
    if (!self.Get()) co_return;
    // Subscribing comes before loading, so signals sent during a slow load are heard, and a failed
    // load does not cost the subscriptions.
    if (!listening_) {
        tokens_ = Listen();
        listening_ = true;
    }
    auto idle = LoadPropSprite(gameAssets, Sprites().idleKey);
    auto idleLoaded = co_await idle;
    if (!self.Get() || !idleLoaded) co_return;
    Sprites().idle = idleLoaded;
    auto attack = LoadPropSprite(gameAssets, Sprites().attackKey);
    auto attackLoaded = co_await attack;
    // If only the attack sprite fails, the idle one stays stored but OnSpritesLoaded is not
    // called.
    if (!self.Get() || !attackLoaded) co_return;
    Sprites().attack = attackLoaded;
    OnSpritesLoaded();
}

void SpritePropController::OnDestroy() {
    if (signalBus)
        for (auto token : tokens_) signalBus->TryUnsubscribe(token);
    tokens_.clear();
    listening_ = false;
}

}  // namespace Game::Scripts::Gameplay::Level
