#pragma once
// WinState: entered once per scene when the figure dies; runs the win sequence, without being
// waited for, in scaled game time (a time scale of 0 holds it):
//   1. the level is passed and all data saved; 2. CountWinLevel + 1 (saved with the next save);
//   3. the UI event system's object is deactivated, so no touch reaches a screen;
//   4. 0.5 s; 5. the UI camera's orthographic size is tweened to x1.1 over 0.5 s, then 0.5 s;
//   6. 3 s; 7. TrackingQuestSignal("play_level", "", 1) when quests are installed;
//   8. the popups are queued on the current screen (the head-up display): the rate popup when
//      due, the win popup with the snapshot, and the new-skin popup when every tenth unlocked
//      level earns the next level-progress skin (that count then goes into LevelRewardClaimed);
//   9. the UI event system's object is reactivated.
// Input comes back whatever happens: a step that throws is logged, the steps after it are
// skipped, and step 9 still runs (also when the state goes mid-way, if the object is alive).
//
// The kill snapshot runs on every RagdollKilledSignal of the scene, whatever the state: a light
// haptic, 6 frames, then a square of min(UI camera pixel height, 500) pixels around the figure's
// "head", its centre clamped so the square stays inside the view. It replaces the previous
// snapshot; with no head (or no capture service) the snapshot stays empty and the win popup
// shows the level's icon. The capture culls to "Default", "Ground", "Rope" and "Agent".

#include <memory>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/Models/FeatureInventoryDataControllerData.h"
#include "features/Vesperin/Scripts/Models/FeatureLevelDataControllerData.h"
#include "features/Vesperin/Scripts/Services/ScreenCapture/FeatureScreenCaptureService.h"
#include "features/Vesperin/Scripts/Services/Vibration/IFeatureVibrationService.h"
#include "features/Vesperin/Scripts/StateMachine/IFeatureGameState.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/SceneDirector.h"
#include "framework/Scripts/UIModule/Utilities/GameQueueAction/GameQueueActionContext.h"
#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "game/Scripts/Gameplay/UI/GameplayScreens.h"
#include "game/Scripts/UserData/GameDataState.h"
#include "game/Scripts/UserData/GameProgressDataController.h"
#include "platform/async/CancellationSource.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Handle.h"

namespace Platform {
class Camera;
class GameObject;
class Texture2D;
}  // namespace Platform

namespace Game::Scripts::Gameplay {
class GamePlaySystem;
}

namespace Game::Scripts::Gameplay::States {

class WinState : public Vesperin::Scripts::StateMachine::IFeatureGameState {
public:
    using IFeatureGameState = Vesperin::Scripts::StateMachine::IFeatureGameState;
    using Interfaces = Platform::Interfaces<IFeatureGameState>;
    using IScreenManager = Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager;
    using SceneDirector = Tovarin::Scripts::UIModule::ScreenFlow::Managers::SceneDirector;
    using QueueContext =
        Tovarin::Scripts::UIModule::Utilities::GameQueueAction::GameQueueActionContext;
    using ILogService = Tovarin::Scripts::Utilities::LogService::ILogService;
    using Inventory = Vesperin::Scripts::Models::FeatureInventoryDataControllerData;
    using LevelData = Vesperin::Scripts::Models::FeatureLevelDataControllerData;
    using Capture = Vesperin::Scripts::Services::ScreenCapture::FeatureScreenCaptureService;
    using Vibration = Vesperin::Scripts::Services::IFeatureVibrationService;
    using Inject =
        Platform::Deps<IScreenManager, Platform::Optional<GamePlaySystem>, Platform::SignalBus,
                       Platform::Optional<Inventory>, Platform::Optional<Capture>,
                       Platform::Optional<Vibration>, UserData::GameDataState,
                       Platform::Optional<SceneDirector>, UserData::GameProgressDataController,
                       QueueContext, LevelData, Platform::Optional<ILogService>>;

    WinState(std::shared_ptr<IScreenManager> screenManager,
             std::shared_ptr<GamePlaySystem> gamePlaySystem,
             std::shared_ptr<Platform::SignalBus> signalBus, std::shared_ptr<Inventory> inventory,
             std::shared_ptr<Capture> screenCapture, std::shared_ptr<Vibration> vibration,
             std::shared_ptr<UserData::GameDataState> gameDataState,
             std::shared_ptr<SceneDirector> sceneDirector,
             std::shared_ptr<UserData::GameProgressDataController> gameProgress,
             std::shared_ptr<QueueContext> queueContext, std::shared_ptr<LevelData> levelData,
             std::shared_ptr<ILogService> logService);
    ~WinState() override;

    void Enter() override;
    void Exit() override {}

    // The sequence started by Enter; completed before the first win.
    const Platform::Task<>& WinSequenceTask() const { return sequence_; }
    const std::shared_ptr<Platform::Texture2D>& CurrentTexture() const { return currentTexture; }

    static constexpr int kMaxSnapshotSize = 500;
    static constexpr int kSkinEveryLevels = 10;

private:
    Platform::Task<> WinSequence();
    void RunWinSteps();
    Platform::Task<> ChangeOrthoCamera();
    void CheckToShowNewSkin();
    void CheckShowRateOrWin(bool hasNewSkin);
    bool CanShowRate();
    void SetInputActive(bool active);
    Platform::Task<> TakeSnapshot();
    void CaptureSnapshot();
    Platform::Camera* UICamera() const;
    void Log(const std::string& text, bool error) const;

    std::shared_ptr<IScreenManager> screenManager_;
    std::shared_ptr<GamePlaySystem> gamePlaySystem_;
    std::shared_ptr<Platform::SignalBus> signalBus_;
    std::shared_ptr<Inventory> inventory_;
    std::shared_ptr<Capture> screenCapture_;
    std::shared_ptr<Vibration> vibration_;
    std::shared_ptr<UserData::GameDataState> gameDataState_;
    std::shared_ptr<SceneDirector> sceneDirector_;
    std::shared_ptr<UserData::GameProgressDataController> gameProgress_;
    std::shared_ptr<QueueContext> queueContext_;
    std::shared_ptr<LevelData> levelData_;
    std::shared_ptr<ILogService> logService_;

    std::shared_ptr<Platform::Texture2D> currentTexture;
    Platform::Handle<Platform::GameObject> eventSystemObject_;
    Platform::SignalToken killedToken_;
    Platform::CancellationSource lifetime_;
    Platform::Task<> sequence_ = Platform::Task<>::CompletedTask();
};

}  // namespace Game::Scripts::Gameplay::States
