#pragma once
// GameAssetsTemplateSource: the object pool's templates from the asset library. A key is
// loaded as a scene-object asset (GameObject) with isAutoUnload off and no target scene, so a
// template stays loaded across scene changes until the pool releases it (ReleaseTemplate ->
// IGameAssets::ReleaseAsset). The source keeps its own reference to each template it handed
// out until ReleaseTemplate, and hands that same template out again for its key; so a release
// of the key by another user of the library never destroys (or replaces) a template that a
// pool still copies. A load that fails ends the task with the library's error.
// Bound to IPoolTemplateSource where the pool is bound. Main thread only.
#include <memory>
#include <string>
#include <unordered_map>

#include "framework/Scripts/AssetLibrary/IGameAssets.h"
#include "framework/Scripts/Utilities/ObjectPool/IPoolTemplateSource.h"
#include "platform/di/Inject.h"

namespace Tovarin::Scripts::Utilities::ObjectPool {

class GameAssetsTemplateSource : public IPoolTemplateSource {
public:
    using Inject = Platform::Deps<AssetLibrary::IGameAssets>;
    using Interfaces = Platform::Interfaces<IPoolTemplateSource>;

    explicit GameAssetsTemplateSource(std::shared_ptr<AssetLibrary::IGameAssets> gameAssets);

    Platform::Task<Platform::GameObject*> LoadTemplate(const std::string& key) override;
    void ReleaseTemplate(const std::string& key) override;

    // Templates held now.
    std::size_t HeldCount() const { return held_.size(); }

private:
    Platform::Task<Platform::GameObject*> Load(std::string key);

    std::shared_ptr<AssetLibrary::IGameAssets> gameAssets_;
    std::unordered_map<std::string, std::shared_ptr<Platform::GameObject>> held_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Tovarin::Scripts::Utilities::ObjectPool
