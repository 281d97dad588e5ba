#pragma once
// GamePlaySystem: plays one level in the gameplay scene.
//
// Initialize, in order: open the head-up display (not awaited); start the set-up (runs to its
// content load and goes on later); subscribe to RagdollKilledSignal; follow the screen manager's
// current screen.
// Set-up: clear GamePlayDataState; take GameDataState::CurrentLevel (a decimal integer), select
// and start it in the feature layer's level progress, and take its "Level" record; load the
// record's LevelPrefab and spawn it from the object pool; get or make the presenter of its
// LevelControllerView (the camera shake; a level whose presenter cannot be made is logged and
// goes on); register the ids of every
// MappingObjectFromBlueprint under it (root first, depth-first, inactive ones too; the first of an
// id wins); start one scaled-time timer per starter row in row order (its source resolved now,
// leniently; a StartDelay that is not a number is 0; a row always runs in a later pass than the
// set-up); fire LoadGameCompleteSignal; set the UI camera's orthographic size to 10.8. A level that
// cannot be set up (id not a number, missing from the table, a prefab that does not load) is logged
// on the engine console with its id and the cause (for a prefab: its file, object, component,
// field and why), LoadGameCompleteSignal is not fired, and the game goes back to "1.MainScene". On
// the kill the win rows run at once, in row order, sources resolved then. The current screen
// decides IsGamePause (set unless the head-up display is on top); when the win popup comes on top
// the level object is deactivated. Dispose stops the starter timers and removes the subscriptions.
// Main thread only.
#include <memory>
#include <string>

#include "features/Vesperin/Scripts/Models/FeatureLevelDataControllerData.h"
#include "framework/Scripts/AssetLibrary/IGameAssets.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/SceneDirector.h"
#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "game/Scripts/Blueprints/LevelBlueprint.h"
#include "game/Scripts/Gameplay/Behaviour/BehaviourSystem.h"
#include "game/Scripts/Gameplay/GamePlayDataState.h"
#include "game/Scripts/UserData/GameDataState.h"
#include "platform/async/CancellationSource.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Hooks.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Handle.h"
#include "platform/reactive/Disposable.h"

namespace Platform {
class Camera;
class Registry;
}  // namespace Platform

namespace Game::Scripts::Gameplay {

namespace Level {
class LevelControllerPresenter;
}

class GamePlaySystem : public Platform::IInitializable,
                       public Platform::IDisposableHook,
                       public Platform::ITickable {
public:
    using IScreenManager = Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager;
    using SceneDirector = Tovarin::Scripts::UIModule::ScreenFlow::Managers::SceneDirector;
    using ILogService = Tovarin::Scripts::Utilities::LogService::ILogService;
    using LevelData = Vesperin::Scripts::Models::FeatureLevelDataControllerData;
    using Inject =
        Platform::Deps<UserData::GameDataState, GamePlayDataState,
                       Tovarin::Scripts::AssetLibrary::IGameAssets, Blueprints::LevelBlueprint,
                       Behaviour::BehaviourSystem, Platform::SignalBus, IScreenManager,
                       Platform::DiContainer, Platform::Optional<LevelData>,
                       Platform::Optional<SceneDirector>, Platform::Optional<ILogService>>;

    GamePlaySystem(std::shared_ptr<UserData::GameDataState> gameDataState,
                   std::shared_ptr<GamePlayDataState> gamePlayDataState,
                   std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets,
                   std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
                   std::shared_ptr<Behaviour::BehaviourSystem> behaviourSystem,
                   std::shared_ptr<Platform::SignalBus> signalBus,
                   std::shared_ptr<IScreenManager> screenManager, Platform::DiContainer& container,
                   std::shared_ptr<LevelData> levelData,
                   std::shared_ptr<SceneDirector> sceneDirector,
                   std::shared_ptr<ILogService> logService);
    ~GamePlaySystem() override;

    void Initialize() override;
    void Dispose() override;
    void Tick() override {}

    void OnKilledRagdoll();
    void OnSceneOpen(const IScreenManager::PresenterPtr& screen);
    // Runs every chained row at once, in row order.
    void DoPlayActionsList();
    void AdjustCameraSize(float baseWidth, float baseHeight, Platform::Camera* camera);

    // The set-up; completes once the level is set up or has been given up.
    Platform::Task<> SetUpGame();
    const Platform::Task<>& SetUpTask() const { return setUpTask_; }

    Platform::GameObject* CurrentLevelObject() const { return currentLevelObj.Get(); }
    // The presenter of the level object's controller view (null until the level is spawned).
    const std::shared_ptr<Level::LevelControllerPresenter>& ControllerPresenter() const {
        return levelControllerPresenter;
    }
    std::shared_ptr<Blueprints::LevelRecord> CurrentLevelRecord;

    static constexpr float kCameraSize = 10.8f;
    static void Register(Platform::Registry& registry);

private:
    void PlayStartActionsList();
    void WinPlayActionsList();
    Platform::Task<> DelayAction(float seconds, Platform::Handle<Platform::GameObject> source,
                                 std::string key, std::string value);
    void GiveUp(const std::string& why);

    std::shared_ptr<UserData::GameDataState> gameDataState_;
    std::shared_ptr<GamePlayDataState> gamePlayDataState_;
    std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets_;
    std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint_;
    std::shared_ptr<Behaviour::BehaviourSystem> behaviourSystem_;
    std::shared_ptr<Platform::SignalBus> signalBus_;
    std::shared_ptr<IScreenManager> screenManager_;
    Platform::DiContainer& container_;
    std::shared_ptr<LevelData> levelData_;
    std::shared_ptr<SceneDirector> sceneDirector_;
    std::shared_ptr<ILogService> logService_;

    Platform::Handle<Platform::GameObject> currentLevelObj;
    std::shared_ptr<Platform::GameObject> levelTemplate_;
    std::shared_ptr<Level::LevelControllerPresenter> levelControllerPresenter;
    std::shared_ptr<Platform::IDisposable> screenChangeDisposable;
    Platform::SignalToken killedToken_;
    Platform::CancellationSource lifetime_;
    Platform::Task<> setUpTask_ = Platform::Task<>::CompletedTask();
    bool disposed_ = false;
};

}  // namespace Game::Scripts::Gameplay
