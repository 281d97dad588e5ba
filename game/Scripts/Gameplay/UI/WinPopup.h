#pragma once
// The win popup: view WinPopupView (view key "WinPopup"; blur, closed by a tap outside, not an
// overlay), presenter WinPopupPresenter with WinPopupModel, queued by the win sequence.
//
// Each opening: shows the kill snapshot (the model's WinIcon) or, without one, the level's icon
// loaded as a local sprite; plays the win sound; wires next ("NextLevel"), home ("Home") and
// replay ("Replay"), each behind an interstitial whose continuation runs whatever the ad did:
//   next    "btn_next_level": the next-level rule (LevelAdvance.h); with a new skin waiting the
//           popup closes (the queue shows the skin popup next), else the scene reloads
//   home    "btn_home_from_win": "1.MainScene"
//   replay  "btn_replay": the scene reloads
// Once the popup is closed or hidden (Dispose) it lets go of the snapshot: the raw image and the
// model no longer hold it. The banner and MREC requests of the ad policy are not part of the
// game yet and are skipped.
#include <functional>
#include <memory>
#include <string>

#include "features/Vesperin/Scripts/MVP/FeatureButtonView.h"
#include "features/Vesperin/Scripts/Services/Ads/FeatureAdsServices.h"
#include "framework/Scripts/UIModule/Utilities/LoadImage/LoadImageHelper.h"
#include "framework/Scripts/Utilities/UserData/IHandleUserDataServices.h"
#include "game/Scripts/Blueprints/LevelBlueprint.h"
#include "game/Scripts/Gameplay/Services/SoundServices.h"
#include "game/Scripts/MVP/GamePresenterTemplates.h"
#include "game/Scripts/UserData/GameDataState.h"
#include "game/Scripts/UserData/GameProgressDataController.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace Platform {
class ParticleSystem;
class Registry;
class Texture2D;
}  // namespace Platform

namespace Game::Scripts::Gameplay::UI {

struct WinPopupModel {
    std::shared_ptr<Platform::Texture2D> WinIcon;  // the kill snapshot, may be empty
    bool HasNewSkin = false;
};

class WinPopupView : public MVP::BasePopupViewViewTemplate {
public:
    using ButtonHandle = Platform::Handle<Vesperin::Scripts::MVP::FeatureButtonView>;

    ButtonHandle nextLevelButton;
    ButtonHandle homeButton;
    ButtonHandle replayButton;
    Platform::Handle<Platform::Image> thumbnail;
    Platform::Handle<Platform::RawImage> rawImage;
    Platform::Handle<Platform::Text> textEffect;
    Platform::Handle<Platform::ParticleSystem> fireworkParticleSystem;

    static void Register(Platform::Registry& registry);

protected:
    void BindViewFields() override;
    void OnCloned(const Platform::CloneMap& map) override;
};

class WinPopupPresenter : public MVP::BasePopupPresenterTemplate<WinPopupView, WinPopupModel> {
public:
    using ILogService = Tovarin::Scripts::Utilities::LogService::ILogService;
    using UserDataStore = Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices;
    using IScreenManager = Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager;
    using SceneDirector = Tovarin::Scripts::UIModule::ScreenFlow::Managers::SceneDirector;
    using LoadImageHelper = Tovarin::Scripts::UIModule::Utilities::LoadImage::LoadImageHelper;
    using Ads = Vesperin::Scripts::Services::FeatureAdsServices;
    using Inject =
        Platform::Deps<Platform::SignalBus, IScreenManager, SceneDirector,
                       Platform::Optional<ILogService>, Platform::Optional<Services::SoundServices>,
                       Platform::Optional<UserData::GameProgressDataController>,
                       Platform::Optional<UserData::GameDataState>,
                       Platform::Optional<Blueprints::LevelBlueprint>,
                       Platform::Optional<LoadImageHelper>, Platform::Optional<Ads>,
                       Platform::Optional<UserDataStore>>;

    WinPopupPresenter(std::shared_ptr<Platform::SignalBus> signalBus,
                      std::shared_ptr<IScreenManager> screenManager,
                      std::shared_ptr<SceneDirector> sceneDirector,
                      std::shared_ptr<ILogService> logService,
                      std::shared_ptr<Services::SoundServices> soundServices,
                      std::shared_ptr<UserData::GameProgressDataController> gameProgress,
                      std::shared_ptr<UserData::GameDataState> gameDataState,
                      std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
                      std::shared_ptr<LoadImageHelper> loadImageHelper,
                      std::shared_ptr<Ads> adsServices,
                      std::shared_ptr<UserDataStore> store = nullptr);

    using BasePopupPresenterTemplate::BindData;
    Platform::Task<> BindData(WinPopupModel model) override;
    void Dispose() override;

    void NextLevelOnClick();
    void HomeOnClick();
    void ReplayOnClick();

    static constexpr const char* kMainScene = "1.MainScene";

private:
    Platform::Task<> LoadPicture(std::shared_ptr<Platform::Texture2D> snapshot);
    void WireButton(const WinPopupView::ButtonHandle& button, const std::string& name,
                    void (WinPopupPresenter::*action)());
    void AfterInterstitial(const std::string& placement,
                           std::function<void(WinPopupPresenter&)> then);
    void AdvanceAndGoOn();
    void Log(const std::string& text) const;

    std::shared_ptr<Services::SoundServices> soundServices_;
    std::shared_ptr<UserData::GameProgressDataController> gameProgress_;
    std::shared_ptr<UserData::GameDataState> gameDataState_;
    std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint_;
    std::shared_ptr<LoadImageHelper> loadImageHelper_;
    std::shared_ptr<Ads> adsServices_;
    std::shared_ptr<ILogService> log_;
    std::shared_ptr<UserDataStore> store_;
    bool hasNewSkin_ = false;
    int picture_ = 0;
};

}  // namespace Game::Scripts::Gameplay::UI
