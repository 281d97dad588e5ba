#pragma once
// LoadImageHelper: sprites by content key (with the fixed fallback sprite "None_Texture") and
// pictures by web address, downloaded once per run and shared between concurrent requests.
//
// Content keys: LoadLocalSprite(key) loads a Sprite through the asset library (automatic
// release, active scene); a failing or empty load falls back to "None_Texture" without a log
// line; an error of that second load ends the task.
//
// Web addresses (keys are the address texts as passed): the first request for an address
// sends one GET and files it in DownloadingOperation; every request made meanwhile waits on the
// same request and gets the same texture (PNG body). On success the texture and a sprite over
// it (pivot at the bottom-left corner) are cached for the rest of the run and the request is
// forgotten. On failure the logger gets the request's error text and
// "LoadTextureFromUrl <url> - Null texture"; the finished request stays filed, so later requests
// for that address fail at once with the same lines and nothing is sent again. A body that is
// no picture is reported through logger.Exception and gives nothing the same way.
//
// LoadSpriteFromUrl(image, url, onLoadingIconLoaded): a cached address sets the sprite at once;
// an address in flight (or failed) leaves the image unchanged; otherwise the image turns
// transparent with preserve-aspect on, a pooled "LoadingIcon" is spawned under it until the
// picture arrives, then the sprite is set and its alpha fades back in over 0.5 s. Without a
// picture the indicator and the transparency stay.
//
// One instance for the whole run (the root installer binds it cached); the caches are never
// emptied. Main thread only; waits resume there (the download runs on a network worker).
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/Scripts/AssetLibrary/IGameAssets.h"
#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "framework/Scripts/Utilities/ObjectPool/ObjectPoolManager.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/net/HttpClient.h"

namespace Platform {
class Image;
class Sprite;
class Texture2D;
}  // namespace Platform

namespace Tovarin::Scripts::UIModule::Utilities::LoadImage {

class LoadImageHelper {
public:
    using Inject = Platform::Deps<AssetLibrary::IGameAssets,
                                  ::Tovarin::Scripts::Utilities::LogService::ILogService,
                                  ::Tovarin::Scripts::Utilities::ObjectPool::ObjectPoolManager>;

    LoadImageHelper(std::shared_ptr<AssetLibrary::IGameAssets> gameAssets,
                    std::shared_ptr<::Tovarin::Scripts::Utilities::LogService::ILogService> logger,
                    std::shared_ptr<::Tovarin::Scripts::Utilities::ObjectPool::ObjectPoolManager>
                        objectPoolManager);
    ~LoadImageHelper();

    Platform::Task<std::shared_ptr<Platform::Sprite>> LoadLocalSprite(std::string key);

    Platform::Task<> LoadSpriteFromUrl(
        Platform::Image* imageComponent, std::string url,
        std::function<void(Platform::Image*)> onLoadingIconLoaded = {});
    Platform::Task<std::shared_ptr<Platform::Sprite>> LoadSpriteFromUrl(std::string url);
    Platform::Task<std::shared_ptr<Platform::Texture2D>> LoadTextureFromUrl(std::string url);

    // A sprite over the whole texture, pivot (0, 0).
    static std::shared_ptr<Platform::Sprite> CreateSpriteFromTexture(
        std::shared_ptr<Platform::Texture2D> tex);

    // A download filed under its address; finished stays false while in flight.
    struct Download {
        bool finished = false;
        bool succeeded = false;
        std::string error;
        std::shared_ptr<Platform::Texture2D> texture;
    };
    const std::map<std::string, std::shared_ptr<Download>>& DownloadingOperation() const {
        return downloading_;
    }
    // GETs sent so far (at most one per address per run).
    int RequestsSent() const { return requestsSent_; }

    static constexpr const char* kFallbackSprite = "None_Texture";
    static constexpr const char* kLoadingIcon = "LoadingIcon";

private:
    Platform::Task<std::shared_ptr<Platform::Texture2D>> DownloadTextureFromUrlInternal(
        std::string url);
    Platform::Task<std::shared_ptr<Platform::Sprite>> DownloadSpriteInternal(std::string url);
    void CacheSpriteWhenDownloadTextextComplete(
        const std::string& url, const std::shared_ptr<Platform::Texture2D>& texture);
    Platform::Task<> Send(std::string url, std::shared_ptr<Download> download);
    Platform::Task<std::shared_ptr<Platform::Sprite>> LoadSprite(std::string key);

    std::map<std::string, std::shared_ptr<Platform::Sprite>> spriteCache_;
    std::map<std::string, std::shared_ptr<Platform::Texture2D>> textureCache_;
    std::map<std::string, std::shared_ptr<Download>> downloading_;
    std::shared_ptr<AssetLibrary::IGameAssets> gameAssets_;
    std::shared_ptr<::Tovarin::Scripts::Utilities::LogService::ILogService> logger_;
    std::shared_ptr<::Tovarin::Scripts::Utilities::ObjectPool::ObjectPoolManager>
        objectPoolManager_;
    std::string iconLoadingAssetPath_ = kLoadingIcon;
    std::unique_ptr<Platform::HttpClient> http_;
    int requestsSent_ = 0;
};

}  // namespace Tovarin::Scripts::UIModule::Utilities::LoadImage
