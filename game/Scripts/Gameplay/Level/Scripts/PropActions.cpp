/*
 * Wraps the sound, animation and sprite calls of the prop scripts so that a std::exception from
 * them becomes a console error instead of leaving the caller halfway through. The sprite loader
 * reports failure through a null result, which its caller has to check.
 */
#include "game/Scripts/Gameplay/Level/Scripts/PropActions.h"

#include <exception>

#include "framework/Scripts/AssetLibrary/IGameAssets.h"
#include "game/Scripts/Gameplay/Services/SoundServices.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Console.h"
#include "platform/render/Sprite.h"

namespace Game::Scripts::Gameplay::Level {

void PlayPropSound(Services::SoundServices* sounds, const std::string& id) {
    if (!sounds) return;
    try {
        sounds->PlaySound(id, 1.0f, false);
    } catch (const std::exception& e) {
        Platform::Console::Error("Prop sound '" + id + "' not played: " + e.what());
    }
}

void PlayPropAnimation(Platform::SkeletonAnimation* animation, const std::string& name) {
    // A skeleton that exists but is not valid is skipped silently; only a failing SetAnimation
    // call is logged.
    if (!animation || !animation->IsValid()) return;
    try {
        animation->SetAnimation(name, false);
    } catch (const std::exception& e) {
        Platform::Console::Error("Prop animation '" + name + "' not played: " + e.what());
    }
}

// Both parameters are taken by value, so the coroutine keeps the library alive and the key
// readable while it is suspended.
Platform::Task<std::shared_ptr<Platform::Sprite>> LoadPropSprite(
    std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> assets, std::string key) {
    std::shared_ptr<Platform::Sprite> sprite;
    std::string failure = "no asset library";
    if (assets) {
        try {
            auto handle = assets->LoadAssetAsync<Platform::Sprite>(key, true, "");
            auto load = handle.ToTask();
            // The await stays inside the try block so that an error raised when the load finishes
            // is caught as well.
            sprite = co_await load;
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    if (!sprite) Platform::Console::Error("Prop sprite '" + key + "' did not load: " + failure);
    co_return sprite;
}

}  // namespace Game::Scripts::Gameplay::Level
