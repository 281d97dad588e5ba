#pragma once
// FeaturePreLoadServices: warms the asset library before and after scene changes, from the
// "FeaturePreload" table.
//
// On StartLoadingNewSceneSignal (start) and FinishLoadingNewSceneSignal (finish), for every target
// scene of the signal: the first record, in table order, whose SourceScene is the signal's first
// current scene, whose TargetScene is that target (exact text) and whose IsStartLoad is the
// phase; none, or one marked IsManuallyLoadOnly, preloads nothing. Otherwise its six lists are
// preloaded for the target scene, in order: ListGameObject (objects), ListTextures, ListSprite,
// ListScriptableObject (data assets), ListTextAssets, ListAudioClips. An empty list asks for
// nothing. FeatureManuallyPreloadSignal preloads its own lists the same way, without the table.
// Nothing waits for the loads. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/di/Hooks.h"
#include "platform/di/SignalBus.h"

namespace Tovarin::Scripts::AssetLibrary {
class IGameAssets;
}
namespace Vesperin::Scripts::Blueprints {
class FeaturePreloadBlueprint;
}

namespace Vesperin::Scripts::Services {

class FeaturePreLoadServices : public Platform::IInitializable, public Platform::IDisposableHook {
public:
    using IGameAssets = Tovarin::Scripts::AssetLibrary::IGameAssets;

    FeaturePreLoadServices(std::shared_ptr<Platform::SignalBus> signalBus,
                           std::shared_ptr<IGameAssets> gameAssets,
                           std::shared_ptr<Blueprints::FeaturePreloadBlueprint> preloadBlueprint);
    ~FeaturePreLoadServices() override;

    void Initialize() override;
    void Dispose() override;

    // Asks the asset library for the keys as content class T for sceneName; nothing for none.
    template <class T>
    void PreLoad(const std::string& sceneName, const std::vector<std::string>* keys);

    void CheckToPreload(const std::string& source, const std::string& target, bool start);

private:
    struct Lists {
        const std::vector<std::string>* gameObjects;
        const std::vector<std::string>* textures;
        const std::vector<std::string>* sprites;
        const std::vector<std::string>* dataAssets;
        const std::vector<std::string>* textAssets;
        const std::vector<std::string>* audioClips;
    };
    void PreLoadAll(const std::string& sceneName, const Lists& lists);
    void OnSceneChange(const std::vector<std::string>& current,
                       const std::vector<std::string>& targets, bool start);

    std::shared_ptr<Platform::SignalBus> signalBus_;
    std::shared_ptr<IGameAssets> gameAssets_;
    std::shared_ptr<Blueprints::FeaturePreloadBlueprint> preloadBlueprint_;
    std::vector<Platform::SignalToken> tokens_;
};

}  // namespace Vesperin::Scripts::Services
