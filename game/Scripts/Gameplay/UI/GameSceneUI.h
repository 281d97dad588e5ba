#pragma once
// The head-up display over a level: view GameScreenUIView (view key "GameScreenUIView"),
// presenter GameSceneUIPresenter, opened by the level runner.
//
// The view shows "Level <order>", the progress toward the next level-progress skin (a bar from
// the last multiple of ten unlocked levels to the next) and five buttons:
//   back     interstitial "btn_level_list_gameplay", then the level list over the level with
//            game time stopped
//   restart  interstitial "btn_restart", then the scene reloads behind the fade
//   skip     rewarded "btn_next_level"; once granted the level is skipped, the next one (by
//            the next-level rule, LevelAdvance.h) becomes current and the scene reloads
//   home     "1.MainScene" behind the fade
//   shop     the gameplay skin shop over the level (it stops game time; leaving it restarts
//            the level)
// The continuation of an interstitial runs whatever the ad did (also without an ad policy). A
// screen that is not part of the game yet (level list) is logged and nothing happens, so game
// time never stops without a way back.
//
// When the view is ready (once): time scale 1; the UI event system's object off for 500 ms of
// unscaled time (a touch meant for the screen before does not land on a button); the skip button
// pulses; the buttons are wired with click records (their object name, this presenter, the
// view's object name, On). Each opening fills the labels and the bar and asks for the level
// icons to be preloaded for "1.MainScene" (when the preload signal is declared).
// On RagdollKilledSignal and HiddenUISignal the view turns transparent at once and back,
// restart and skip stop reacting; UnHiddenUISignal fades it back in over 0.2 s and re-enables
// them (home and shop are never touched). The subscriptions end with DestroyView.
#include <memory>
#include <string>

#include "features/Vesperin/Scripts/MVP/FeatureButtonView.h"
#include "features/Vesperin/Scripts/Models/FeatureInventoryDataControllerData.h"
#include "features/Vesperin/Scripts/Models/FeatureLevelDataControllerData.h"
#include "features/Vesperin/Scripts/Services/Ads/FeatureAdsServices.h"
#include "framework/Scripts/Utilities/UserData/IHandleUserDataServices.h"
#include "game/Scripts/Blueprints/LevelBlueprint.h"
#include "game/Scripts/Gameplay/Services/SoundServices.h"
#include "game/Scripts/Gameplay/Skin/SkeletonSkinService.h"
#include "game/Scripts/MVP/GamePresenterTemplates.h"
#include "game/Scripts/UserData/GameDataState.h"
#include "game/Scripts/UserData/GameProgressDataController.h"
#include "platform/engine/Handle.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Platform {
class Registry;
class SkeletonAnimation;
}  // namespace Platform

namespace Game::Scripts::Gameplay::UI {

class GameScreenUIView : public MVP::BaseScreenViewTemplate {
public:
    using ButtonHandle = Platform::Handle<Vesperin::Scripts::MVP::FeatureButtonView>;

    ButtonHandle backButton;
    ButtonHandle restartButton;
    ButtonHandle skipButton;
    ButtonHandle homeButton;
    ButtonHandle shopButton;
    Platform::Handle<Platform::Text> txtLevel;
    Platform::Handle<Platform::Slider> skinProgress;
    // Skin previews; absent on a canvas without skeleton graphics.
    Platform::Handle<Platform::SkeletonAnimation> currentSkin;
    Platform::Handle<Platform::SkeletonAnimation> nextSkin;
    Platform::Handle<Platform::Text> progressText;
    Platform::Handle<Platform::GameObject> rewardLine;
    Platform::Handle<Platform::Text> beginLevelText;
    Platform::Handle<Platform::Text> endLevelText;
    Platform::Handle<Platform::Image> progressImage;

    static void Register(Platform::Registry& registry);

protected:
    void BindViewFields() override;
    void OnCloned(const Platform::CloneMap& map) override;
};

class GameSceneUIPresenter : public MVP::BaseScreenPresenterTemplate<GameScreenUIView> {
public:
    using QueueContext = Vesperin::Scripts::MVP::Detail::QueueContext;
    using ILogService = Tovarin::Scripts::Utilities::LogService::ILogService;
    using UserDataStore = Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices;
    using IScreenManager = Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager;
    using SceneDirector = Tovarin::Scripts::UIModule::ScreenFlow::Managers::SceneDirector;
    using Ads = Vesperin::Scripts::Services::FeatureAdsServices;
    using Inventory = Vesperin::Scripts::Models::FeatureInventoryDataControllerData;
    using LevelData = Vesperin::Scripts::Models::FeatureLevelDataControllerData;
    using Inject = Platform::Deps<
        Platform::SignalBus, Platform::Optional<QueueContext>, Platform::Optional<ILogService>,
        IScreenManager, SceneDirector, Platform::Optional<UserData::GameProgressDataController>,
        Platform::Optional<UserData::GameDataState>, Platform::Optional<Blueprints::LevelBlueprint>,
        Platform::Optional<Services::SoundServices>, Platform::Optional<Ads>,
        Platform::Optional<Skin::SkeletonSkinService>, Platform::Optional<Inventory>,
        Platform::Optional<LevelData>, Platform::Optional<UserDataStore>>;

    GameSceneUIPresenter(std::shared_ptr<Platform::SignalBus> signalBus,
                         std::shared_ptr<QueueContext> queueContext,
                         std::shared_ptr<ILogService> logService,
                         std::shared_ptr<IScreenManager> screenManager,
                         std::shared_ptr<SceneDirector> sceneDirector,
                         std::shared_ptr<UserData::GameProgressDataController> gameProgress,
                         std::shared_ptr<UserData::GameDataState> gameDataState,
                         std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
                         std::shared_ptr<Services::SoundServices> soundServices,
                         std::shared_ptr<Ads> adsServices,
                         std::shared_ptr<Skin::SkeletonSkinService> skinService,
                         std::shared_ptr<Inventory> inventory, std::shared_ptr<LevelData> levelData,
                         std::shared_ptr<UserDataStore> store = nullptr);
    ~GameSceneUIPresenter() override;

    void Initialize() override;
    void OnViewReady() override;
    Platform::Task<> BindData() override;
    void DestroyView() override;

    void BackButtonOnClick();
    void RestartButtonOnClick();
    void SkipButtonOnClick();
    void HomeButtonClick();
    void ShopButtonClick();
    void HiddenUI();
    void UnHiddenUI();

    static constexpr const char* kMainScene = "1.MainScene";
    static constexpr int kInputBlockMs = 500;

private:
    void WireButton(const GameScreenUIView::ButtonHandle& button, void (GameSceneUIPresenter::*)());
    void SetButtonsInteractable(bool on);
    void OnSkipGranted();
    Platform::Task<> SwitchInputOff();
    void FillProgress(GameScreenUIView& view);
    void FillSkins(GameScreenUIView& view);
    void Log(const std::string& text) const;

    std::shared_ptr<UserData::GameProgressDataController> gameProgress_;
    std::shared_ptr<UserData::GameDataState> gameDataState_;
    std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint_;
    std::shared_ptr<Services::SoundServices> soundServices_;
    std::shared_ptr<Ads> adsServices_;
    std::shared_ptr<Skin::SkeletonSkinService> skinService_;
    std::shared_ptr<Inventory> inventory_;
    std::shared_ptr<LevelData> levelData_;
    std::shared_ptr<ILogService> log_;
    std::shared_ptr<UserDataStore> store_;
    std::vector<Platform::SignalToken> tokens_;
    Platform::Tween skipPulse_;
    Platform::Tween fade_;
    bool viewReadyDone_ = false;
};

}  // namespace Game::Scripts::Gameplay::UI
