#pragma once
// LoadingScreenPresenter: the game's loading screen, the first screen of "0.LoadingScene" (view
// key "FeatureLoadingScreenView"). The feature layer's loading screen with one hook filled:
// once the tables are loaded it starts preloading every level icon (each one step of the bar,
// not waited for) and asks for the scene object of the player's current level to be preloaded
// for "2.Gameplay", so the home screen and the first level open quickly; then the base hook.
// The current level is read as the progress record holds it then: the stored one once the
// player data has loaded, "1" before.
#include <memory>

#include "features/Vesperin/Scripts/Loading/FeatureLoadingScreen.h"
#include "platform/di/Inject.h"

namespace Game::Scripts::Blueprints {
class LevelBlueprint;
}
namespace Game::Scripts::UserData {
class GameProgressDataController;
}

namespace Game::Scripts::Scene {

class LoadingScreenPresenter : public Vesperin::Scripts::Loading::FeatureLoadingScreenPresenter {
public:
    // More collaborators than the container reads from a constructor by itself.
    using Inject = Platform::Deps<
        Platform::SignalBus, Vesperin::Scripts::Services::FeatureAdsServices,
        Quellspan::BlueprintControlFlow::BlueprintReaderManager,
        Vesperin::Scripts::LocalData::FeatureUserDataManager, Core::Analytics::IAnalyticServices,
        Tovarin::Scripts::Utilities::ObjectPool::ObjectPoolManager,
        Tovarin::Scripts::AssetLibrary::IGameAssets, Vesperin::Scripts::MVP::Detail::QueueContext,
        Vesperin::Scripts::MVP::Detail::Log, Vesperin::Scripts::MVP::Detail::ScreenManagerT,
        Vesperin::Scripts::MVP::Detail::Director, Vesperin::Scripts::Services::FeatureDataState,
        Blueprints::LevelBlueprint, UserData::GameProgressDataController>;

    LoadingScreenPresenter(
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<Vesperin::Scripts::Services::FeatureAdsServices> featureAdsServices,
        std::shared_ptr<Quellspan::BlueprintControlFlow::BlueprintReaderManager> blueprintReader,
        std::shared_ptr<Vesperin::Scripts::LocalData::FeatureUserDataManager> userDataManager,
        std::shared_ptr<Core::Analytics::IAnalyticServices> analyticServices,
        std::shared_ptr<Tovarin::Scripts::Utilities::ObjectPool::ObjectPoolManager> objectPool,
        std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets,
        std::shared_ptr<Vesperin::Scripts::MVP::Detail::QueueContext> gameQueueActionContext,
        std::shared_ptr<Vesperin::Scripts::MVP::Detail::Log> logService,
        std::shared_ptr<Vesperin::Scripts::MVP::Detail::ScreenManagerT> screenManager,
        std::shared_ptr<Vesperin::Scripts::MVP::Detail::Director> sceneDirector,
        std::shared_ptr<Vesperin::Scripts::Services::FeatureDataState> featureDataState,
        std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
        std::shared_ptr<UserData::GameProgressDataController> gameProgressDataController);

    Platform::Task<> OnBlueprintLoaded() override;

    std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint;
    std::shared_ptr<UserData::GameProgressDataController> gameProgressDataController;
};

}  // namespace Game::Scripts::Scene
