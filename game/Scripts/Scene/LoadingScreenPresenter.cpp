/*
 * Starts two kinds of preloading from the hook that runs once the blueprint tables are in, then
 * hands control to the base class's hook. The level table supplies the icon names and, through the
 * progress record's current level id, the prefab name of one level. Neither preload holds up the
 * hook: the icon task is detached with its own error handler, and the result of the prefab request
 * is dropped.
 */
#include "game/Scripts/Scene/LoadingScreenPresenter.h"

#include <string>
#include <utility>
#include <vector>

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"
#include "game/Scripts/Blueprints/LevelBlueprint.h"
#include "game/Scripts/Gameplay/GameConstants.h"
#include "game/Scripts/UserData/GameProgressDataController.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/render/Sprite.h"

namespace Game::Scripts::Scene {

// The parameter order follows the Inject list in the header, so a new collaborator has to be added
// to both. The first twelve go to the base class; the last two are kept for OnBlueprintLoaded.
LoadingScreenPresenter::LoadingScreenPresenter(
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
    std::shared_ptr<UserData::GameProgressDataController> gameProgressDataController)
    : FeatureLoadingScreenPresenter(
          std::move(signalBus), std::move(featureAdsServices), std::move(blueprintReader),
          std::move(userDataManager), std::move(analyticServices), std::move(objectPool),
          std::move(gameAssets), std::move(gameQueueActionContext), std::move(logService),
          std::move(screenManager), std::move(sceneDirector), std::move(featureDataState)),
      levelBlueprint(std::move(levelBlueprint)),
      gameProgressDataController(std::move(gameProgressDataController)) {}

// A plain function, not a coroutine: everything before the return runs during the call itself, and
// the caller waits only for the base hook's task. The level table must be set; a null progress
// controller is allowed.
Platform::Task<> LoadingScreenPresenter::OnBlueprintLoaded() {
    std::vector<std::string> icons;
    // Null records and empty icon names are skipped, but duplicates stay: icons "a", "" and "a"
    // give a list of two names.
    for (const auto& [id, record] : *levelBlueprint)
        if (record && !record->Icon.empty()) icons.push_back(record->Icon);
    if (!icons.empty()) {
        // Not waited for: a missing icon costs its picture, not the start.
        auto preload = PreloadAssets<Platform::Sprite>(std::move(icons));
        // The task and the log are parameters, not captures, because parameters live in the
        // coroutine's frame, while captures would die with the temporary lambda at the end of this
        // statement.
        [](Platform::Task<std::vector<std::shared_ptr<Platform::Sprite>>> task,
           std::shared_ptr<Vesperin::Scripts::MVP::Detail::Log> log) -> Platform::Task<> {
            try {
                co_await task;
            } catch (const std::exception& e) {
                if (log)
                    log->Warning(std::string("[Loading] A level icon did not load: ") + e.what());
            }
        }(std::move(preload), Logger)
                                                                            .Forget();
    }
    const std::string current =
        gameProgressDataController ? gameProgressDataController->Data->CurrentLevel : "1";
    // An id the table does not hold requests no prefab. The scene name is the same constant
    // GameplayInstaller is registered under.
    if (auto record = levelBlueprint->Find(current))
        PreloadAsset(Gameplay::GameConstants::Gameplay, {record->LevelPrefab});
    return FeatureLoadingScreenPresenter::OnBlueprintLoaded();
}

RP_REGISTRATION(Game, LoadingScreenPresenter) {
    registry
        .Add<LoadingScreenPresenter>("LoadingScreenPresenter",
                                     "Game.Scripts.Scene.LoadingScreenPresenter")
        .Meta(Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::ScreenInfoAttribute(
            "FeatureLoadingScreenView"));
}

}  // namespace Game::Scripts::Scene
