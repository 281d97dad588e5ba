#pragma once
// What the prop scripts do to their props, tolerating authored content that is missing: a
// sound row the table lacks or an animation the skeleton lacks writes one console error and
// the script goes on (a tap cut short there would lose its count or leave UI input off); a
// sprite that does not load writes one console error naming its key.
#include <functional>
#include <memory>
#include <string>

#include "platform/async/Awaitables.h"
#include "platform/async/Task.h"
#include "platform/engine/Handle.h"

namespace Platform {
class SkeletonAnimation;
class Sprite;
}  // namespace Platform

namespace Tovarin::Scripts::AssetLibrary {
class IGameAssets;
}

namespace Game::Scripts::Gameplay::Services {
class SoundServices;
}

namespace Game::Scripts::Gameplay::Level {

// Plays a "CommonSound" row once at volume 1 (nothing without a sound service).
void PlayPropSound(Services::SoundServices* sounds, const std::string& id);
// Plays `name` once on track 0 (nothing without a skeleton).
void PlayPropAnimation(Platform::SkeletonAnimation* animation, const std::string& name);
// The sprite of a content key through the asset library, or nullptr (logged) when it fails.
Platform::Task<std::shared_ptr<Platform::Sprite>> LoadPropSprite(
    std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> assets, std::string key);

// Waits (checked each frame) until the script has its signal bus, then calls `then` on it;
// ends quietly when cancelled or when the script is destroyed.
template <class Script>
Platform::Task<> WhenBusInjected(Platform::Handle<Script> script, Platform::CancellationToken token,
                                 void (Script::*then)()) {
    std::function<bool()> injected = [script] {
        auto* s = script.Get();
        return !s || s->signalBus != nullptr;
    };
    auto wait = Platform::WaitUntil(injected, token);
    co_await wait;
    if (auto* s = script.Get()) (s->*then)();
}

}  // namespace Game::Scripts::Gameplay::Level
