/*
 * Loads sprites by content key and pictures by web address. An address passes down from
 * LoadSpriteFromUrl through DownloadSpriteInternal and LoadTextureFromUrl to
 * DownloadTextureFromUrlInternal, which joins a filed request or has Send make one; the texture
 * then travels back up, filling textureCache_ and spriteCache_ on the way. Send and its waiters
 * share only a Download record, and its finished flag is what wakes them.
 */
#include "framework/Scripts/UIModule/Utilities/LoadImage/LoadImageHelper.h"

#include <cstddef>
#include <exception>
#include <span>

#include "framework/Scripts/Utilities/Helpers/ExtensionMethod.h"
#include "platform/async/Awaitables.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Image.h"

namespace Tovarin::Scripts::UIModule::Utilities::LoadImage {

using Platform::Sprite;
using Platform::Texture2D;
using Ext = ::Tovarin::Scripts::Utilities::Extension::ComponentExtension;

LoadImageHelper::LoadImageHelper(
    std::shared_ptr<AssetLibrary::IGameAssets> gameAssets,
    std::shared_ptr<::Tovarin::Scripts::Utilities::LogService::ILogService> logger,
    std::shared_ptr<::Tovarin::Scripts::Utilities::ObjectPool::ObjectPoolManager> objectPoolManager)
    : gameAssets_(std::move(gameAssets)),
      logger_(std::move(logger)),
      objectPoolManager_(std::move(objectPoolManager)) {}

LoadImageHelper::~LoadImageHelper() = default;

Platform::Task<std::shared_ptr<Sprite>> LoadImageHelper::LoadSprite(std::string key) {
    auto handle = gameAssets_->LoadAssetAsync<Sprite>(key, true, "");
    auto load = handle.ToTask();
    co_return co_await load;
}

Platform::Task<std::shared_ptr<Sprite>> LoadImageHelper::LoadLocalSprite(std::string key) {
    std::shared_ptr<Sprite> sprite;
    try {
        sprite = co_await LoadSprite(key);
    } catch (const std::exception&) {
        sprite = nullptr;  // falls back below, without a log line
    }
    // The language forbids co_await inside a catch handler, so the second load waits until here,
    // where its own error also passes to the caller.
    if (sprite) co_return sprite;
    co_return co_await LoadSprite(kFallbackSprite);
}

std::shared_ptr<Sprite> LoadImageHelper::CreateSpriteFromTexture(std::shared_ptr<Texture2D> tex) {
    if (!tex) return nullptr;
    return Sprite::Create(std::move(tex), Platform::Vector2{0, 0});
}

// Runs detached from its callers, so it takes the address by value and shares ownership of the
// record; both stay valid even if nobody waits any longer.
Platform::Task<> LoadImageHelper::Send(std::string url, std::shared_ptr<Download> download) {
    try {
        if (!http_) http_ = std::make_unique<Platform::HttpClient>();
        ++requestsSent_;
        auto get = http_->GetAsync(Platform::HttpRequest(url));
        Platform::HttpResult result = co_await get;
        if (result.Succeeded()) {
            const auto* bytes = reinterpret_cast<const std::byte*>(result.Body.data());
            download->texture =
                Texture2D::LoadPng(std::span<const std::byte>(bytes, result.Body.size()));
            // A body that decodes to null counts as a failure even though the request itself
            // succeeded.
            download->succeeded = download->texture != nullptr;
            if (!download->succeeded) download->error = "No picture at " + url;
        } else {
            download->error =
                result.Message.empty() ? Platform::ToString(result.Error) : result.Message;
        }
    } catch (const std::exception& e) {
        download->error = e.what();
        logger_->Exception(e);
    }
    // Reached after success, a failed result and a caught exception alike. Waiters poll this flag,
    // so a path that skipped it would leave them waiting for ever; it comes last so that the other
    // fields are final when it is seen.
    download->finished = true;
}

Platform::Task<std::shared_ptr<Texture2D>> LoadImageHelper::DownloadTextureFromUrlInternal(
    std::string url) {
    std::shared_ptr<Download> download;
    try {
        if (auto it = downloading_.find(url); it != downloading_.end()) {
            download = it->second;
        } else {
            // Comes before the record is filed, so an address rejected here by an exception leaves
            // no entry behind and is checked afresh next time.
            Platform::HttpClient::CheckAddress(url);
            download = std::make_shared<Download>();
            downloading_[url] = download;
            Send(url, download).Forget();
        }
        if (!download->finished) {
            auto finished = [download] { return download->finished; };
            co_await Platform::WaitUntil(finished);
        }
    } catch (const std::exception& e) {
        logger_->Exception(e);
        co_return nullptr;
    }
    if (download->succeeded) {
        // With two callers waiting on one request, the first to resume erases the entry; the
        // second finds none and still takes the texture from its own pointer. Comparing records
        // keeps a late waiter from erasing a newer request for the same address.
        if (auto it = downloading_.find(url); it != downloading_.end() && it->second == download)
            downloading_.erase(it);
        co_return download->texture;
    }
    logger_->Error(download->error);
    co_return nullptr;
}

Platform::Task<std::shared_ptr<Texture2D>> LoadImageHelper::LoadTextureFromUrl(std::string url) {
    if (auto it = textureCache_.find(url); it != textureCache_.end()) co_return it->second;
    std::shared_ptr<Texture2D> texture = co_await DownloadTextureFromUrlInternal(url);
    if (!texture) {
        logger_->Error("LoadTextureFromUrl " + url + " - Null texture");
        co_return nullptr;
    }
    // Callers that shared one download each get here with the same texture; the first files it and
    // the later ones change nothing.
    textureCache_.try_emplace(url, texture);
    CacheSpriteWhenDownloadTextextComplete(url, texture);
    co_return texture;
}

void LoadImageHelper::CacheSpriteWhenDownloadTextextComplete(
    const std::string& url, const std::shared_ptr<Texture2D>& texture) {
    if (url.empty() || !texture) return;
    // Looks before creating, so no sprite is built just to be thrown away.
    if (!spriteCache_.contains(url)) spriteCache_.emplace(url, CreateSpriteFromTexture(texture));
}

Platform::Task<std::shared_ptr<Sprite>> LoadImageHelper::DownloadSpriteInternal(std::string url) {
    std::shared_ptr<Texture2D> texture = co_await LoadTextureFromUrl(url);
    if (!texture) co_return nullptr;
    auto sprite = CreateSpriteFromTexture(texture);
    // Keeps a sprite that is already filed, as LoadTextureFromUrl files one after a fresh
    // download. The sprite returned here can therefore be a different object from the cached one,
    // over the same texture.
    spriteCache_.try_emplace(url, sprite);
    co_return sprite;
}

Platform::Task<std::shared_ptr<Sprite>> LoadImageHelper::LoadSpriteFromUrl(std::string url) {
    if (auto it = spriteCache_.find(url); it != spriteCache_.end()) co_return it->second;
    co_return co_await DownloadSpriteInternal(url);
}

Platform::Task<> LoadImageHelper::LoadSpriteFromUrl(
    Platform::Image* imageComponent, std::string url,
    std::function<void(Platform::Image*)> onLoadingIconLoaded) {
    if (!imageComponent) throw Platform::ArgumentMissingError("imageComponent");
    // The raw pointer may dangle after a wait, so everything past the first co_await goes through
    // this handle.
    Platform::Handle<Platform::Image> image = imageComponent;
    if (auto it = spriteCache_.find(url); it != spriteCache_.end()) {
        imageComponent->SetSprite(it->second);
        co_return;
    }
    if (downloading_.contains(url)) co_return;

    auto download = DownloadSpriteInternal(url);
    const bool preserve = imageComponent->preserveAspect;
    // Read before the image is made transparent, because the fade must end at the caller's alpha:
    // an image at 0.8 drops to 0 and later returns to 0.8, not to 1.
    const float alpha = imageComponent->GetColor().a;
    imageComponent->preserveAspect = true;
    imageComponent->SetColor(Ext::CloneAndSetAlpha(imageComponent->GetColor(), 0));

    auto spawn = objectPoolManager_->Spawn(iconLoadingAssetPath_, imageComponent->GetTransform());
    Platform::GameObject* icon = co_await spawn;
    Platform::Handle<Platform::GameObject> iconHandle = icon;
    if (onLoadingIconLoaded)
        onLoadingIconLoaded(icon ? icon->GetComponent<Platform::Image>() : nullptr);

    std::shared_ptr<Sprite> sprite = co_await download;
    if (!sprite) co_return;
    // Done before the image is checked, so the indicator goes back to the pool even when the image
    // has gone. The handle skips an indicator that was itself destroyed meanwhile.
    if (Platform::GameObject* live = iconHandle.Get()) objectPoolManager_->Recycle(live);
    Platform::Image* target = image.Get();
    if (!target) co_return;  // the image went away while the picture downloaded
    target->preserveAspect = preserve;
    target->SetSprite(sprite);
    auto* app = Platform::Application::Current();
    auto* tweens = app ? app->Services().TryGet<Platform::TweenManager>() : nullptr;
    // Without a tween manager nothing would raise the alpha again, so it is restored in one step.
    if (!tweens) {
        target->SetColor(Ext::CloneAndSetAlpha(target->GetColor(), alpha));
        co_return;
    }
    // The fade outlives this coroutine, so its getter and setter look the image up on each call;
    // once the image is destroyed they give a default colour and ignore writes.
    Platform::Tweens::Fade(
        *tweens, [image] { return image.Get() ? image.Get()->GetColor() : Platform::Color{}; },
        [image](Platform::Color c) {
            if (auto* i = image.Get()) i->SetColor(c);
        },
        alpha, 0.5f, target);
}

}  // namespace Tovarin::Scripts::UIModule::Utilities::LoadImage
