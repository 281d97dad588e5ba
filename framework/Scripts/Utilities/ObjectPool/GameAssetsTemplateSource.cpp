#include "framework/Scripts/Utilities/ObjectPool/GameAssetsTemplateSource.h"

#include "platform/engine/GameObject.h"

namespace Tovarin::Scripts::Utilities::ObjectPool {

GameAssetsTemplateSource::GameAssetsTemplateSource(
    std::shared_ptr<AssetLibrary::IGameAssets> gameAssets)
    : gameAssets_(std::move(gameAssets)) {}

Platform::Task<Platform::GameObject*> GameAssetsTemplateSource::LoadTemplate(
    const std::string& key) {
    return Load(key);
}

Platform::Task<Platform::GameObject*> GameAssetsTemplateSource::Load(std::string key) {
    // A template a pool may still copy is handed out again, even if someone else released the
    // key in the library meanwhile (a reload would make a second, unrelated template).
    if (auto it = held_.find(key); it != held_.end()) co_return it->second.get();
    std::weak_ptr<int> alive = alive_;
    auto handle = gameAssets_->LoadAssetAsync<Platform::GameObject>(key, false, "");
    std::shared_ptr<Platform::GameObject> loaded = co_await handle.ToTask();
    if (!alive.expired() && loaded != nullptr) held_[key] = loaded;
    co_return loaded.get();
}

void GameAssetsTemplateSource::ReleaseTemplate(const std::string& key) {
    held_.erase(key);
    gameAssets_->ReleaseAsset(key);
}

}  // namespace Tovarin::Scripts::Utilities::ObjectPool
