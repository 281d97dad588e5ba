#pragma once
// SceneDirector: changes the engine's scene by content key through the asset library and
// brackets the change with StartLoadingNewSceneSignal and FinishLoadingNewSceneSignal (the
// screen manager forgets its screens at the start).
//
// CurrentSceneName (process-wide) is the key of the current scene: empty until the first change,
// set at the start of a load, before the new scene exists, so everything made while it loads
// already carries the new name. Screen ids are made from it (ScreenHelper).
//
// LoadSingleSceneByKeyAsync(name, mode, activeOnLoad):
//   start signal ([current], [name], name); CurrentSceneName = name; load the new scene held
//   (not activated); with activeOnLoad, activate it, then unload the scene left and release its
//   automatically released content; finish signal ([left], [name], name). Our scene manager
//   holds back every scene operation behind a held load, so without activeOnLoad the scene left
//   (and its content) goes once the caller has activated the new scene.
// ReloadCurrentScene(): start signal; unload the current scene first (its content stays; an
//   empty stand-in scene keeps the engine's last-scene rule); load it again, activated; finish
//   signal ([scene], [scene], scene).
// Failures of the asset library end the task after the start signal and without the finish
// signal; CurrentSceneName keeps the new name. Nothing is caught. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "framework/Scripts/AssetLibrary/IGameAssets.h"
#include "platform/async/CancellationSource.h"
#include "platform/di/Inject.h"
#include "platform/di/SignalBus.h"

namespace Tovarin::Scripts::UIModule::ScreenFlow::Managers {

class SceneDirector {
public:
    using Inject = Platform::Deps<Platform::SignalBus, AssetLibrary::IGameAssets>;
    using SceneResult = std::shared_ptr<AssetLibrary::SceneInstance>;

    static inline std::string CurrentSceneName;

    SceneDirector(std::shared_ptr<Platform::SignalBus> signalBus,
                  std::shared_ptr<AssetLibrary::IGameAssets> gameAssets);
    ~SceneDirector();
    SceneDirector(const SceneDirector&) = delete;
    SceneDirector& operator=(const SceneDirector&) = delete;

    Platform::Task<SceneResult> LoadSingleSceneAsync(
        std::string sceneName, Platform::LoadSceneMode loadMode = Platform::LoadSceneMode::Single,
        bool activeOnLoad = true);
    Platform::Task<SceneResult> LoadSingleSceneByKeyAsync(
        std::string sceneName, Platform::LoadSceneMode loadMode = Platform::LoadSceneMode::Single,
        bool activeOnLoad = true);
    Platform::Task<SceneResult> ReloadCurrentScene();
    // Unloads a scene the asset library loaded, then starts the release of its content.
    Platform::Task<> UnloadSceneAsync(std::string sceneName);
    // Loads through the engine's own scene loading by name (single, activated).
    Platform::Task<> LoadSingleSceneByNameAsync(std::string sceneName);
    // The first scene single, the rest additive, all activated; `activesScene` becomes active.
    Platform::Task<> LoadMultipleSceneAsync(std::string activesScene,
                                            std::vector<std::string> sceneNames);

private:
    Platform::Task<> UnloadWhenLive(SceneResult loaded, std::string lastScene);

    std::shared_ptr<Platform::SignalBus> signalBus_;
    std::shared_ptr<AssetLibrary::IGameAssets> gameAssets_;
    // Cancelled when the director goes; its coroutines check it after every wait, since a scene
    // change can end (at shutdown, from the scheduler's drain) after the director is gone.
    Platform::CancellationSource lifetime_;
};

}  // namespace Tovarin::Scripts::UIModule::ScreenFlow::Managers
