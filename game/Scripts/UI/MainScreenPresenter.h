#pragma once
// The home screen, the first screen of "1.MainScene" (view MainScreenView, view key
// "MainScreenView"): the level the player has reached with its picture, a play button that
// starts it, and buttons for the level list, the settings, the daily quests and the skin shop.
//
// The scene's installer makes the presenter without binding it; once its view is ready it opens
// itself. Binding: the level picture (not waited for), the list page back to 0, the buttons
// wired with the click records "Play", "Setting", "Mission", "show list" and "Skins".
//   play       GameDataState::CurrentLevel = the stored level, then "2.Gameplay" through the fade
//   show list  interstitial "btn_level_list_home", then the level list
//   setting    interstitial "btn_setting", then the settings popup
//   mission    interstitial "btn_mission", then the daily quests popup
//   shop       the skin shop
// Before each of the first four the collapsible banner hides; binding asks for the collapsible
// banner or an MREC at the bottom centre. The picture: the stored level's Icon (a missing one is
// logged and shows the fallback picture), "level N" with its Order, and its scene object preloaded
// for "2.Gameplay". Main thread only.
#include <memory>
#include <string>

#include "features/Vesperin/Scripts/MVP/FeatureButtonView.h"
#include "features/Vesperin/Scripts/Services/Ads/FeatureAdsServices.h"
#include "framework/Scripts/UIModule/Utilities/LoadImage/LoadImageHelper.h"
#include "game/Scripts/Blueprints/LevelBlueprint.h"
#include "game/Scripts/Gameplay/Services/SoundServices.h"
#include "game/Scripts/MVP/GamePresenterTemplates.h"
#include "game/Scripts/UI/ScreenAdSteps.h"
#include "game/Scripts/UserData/GameDataState.h"
#include "game/Scripts/UserData/GameProgressDataController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Game::Scripts::UI {

class MainScreenView : public MVP::BaseScreenViewTemplate {
public:
    Platform::Handle<Vesperin::Scripts::MVP::FeatureButtonView> playMaxButton;
    Platform::Handle<Vesperin::Scripts::MVP::FeatureButtonView> setting;
    Platform::Handle<Vesperin::Scripts::MVP::FeatureButtonView> mission;
    Platform::Handle<Vesperin::Scripts::MVP::FeatureButtonView> showList;
    Platform::Handle<Vesperin::Scripts::MVP::FeatureButtonView> shop;
    Platform::Handle<Platform::Image> thumbMax;
    Platform::Handle<Platform::Text> txtLevelItemView;

protected:
    void DeclareFields(Vesperin::Scripts::MVP::ViewFields& f) override {
        f("playMaxButton", playMaxButton)("setting", setting)("mission", mission)(
            "showList", showList)("shop", shop)("thumbMax", thumbMax)("txtLevelItemView",
                                                                      txtLevelItemView);
    }
};

class MainScreenPresenter : public MVP::BaseScreenPresenterTemplate<MainScreenView> {
public:
    using ILogService = Tovarin::Scripts::Utilities::LogService::ILogService;
    using LoadImageHelper = Tovarin::Scripts::UIModule::Utilities::LoadImage::LoadImageHelper;
    using FeatureAdsServices = Vesperin::Scripts::Services::FeatureAdsServices;
    using Inject = Platform::Deps<Platform::SignalBus, MVP::FMVP::Detail::QueueContext, ILogService,
                                  MVP::FMVP::Detail::ScreenManagerT, MVP::FMVP::Detail::Director,
                                  Platform::Optional<Gameplay::Services::SoundServices>,
                                  UserData::GameProgressDataController, LoadImageHelper,
                                  Blueprints::LevelBlueprint, UserData::GameDataState,
                                  Platform::Optional<FeatureAdsServices>>;

    MainScreenPresenter(std::shared_ptr<Platform::SignalBus> signalBus,
                        std::shared_ptr<MVP::FMVP::Detail::QueueContext> queue,
                        std::shared_ptr<ILogService> logger,
                        std::shared_ptr<MVP::FMVP::Detail::ScreenManagerT> screenManager,
                        std::shared_ptr<MVP::FMVP::Detail::Director> sceneDirector,
                        std::shared_ptr<Gameplay::Services::SoundServices> soundServices,
                        std::shared_ptr<UserData::GameProgressDataController> progress,
                        std::shared_ptr<LoadImageHelper> loadImageHelper,
                        std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
                        std::shared_ptr<UserData::GameDataState> gameDataState,
                        std::shared_ptr<FeatureAdsServices> featureAdsServices);
    ~MainScreenPresenter() override;

    void OnViewReady() override;
    Platform::Task<> BindData() override;

protected:
    virtual void OnPlay();
    virtual void OnShowList();
    virtual void OnSetting();
    virtual void OnMission();
    virtual void OnShop();

private:
    Platform::Task<> LoadLevelPicture();
    void Wire(Vesperin::Scripts::MVP::FeatureButtonView* button, const std::string& name,
              void (MainScreenPresenter::*action)());

    std::shared_ptr<Gameplay::Services::SoundServices> soundServices_;
    std::shared_ptr<UserData::GameProgressDataController> progress_;
    std::shared_ptr<LoadImageHelper> loadImageHelper_;
    std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint_;
    std::shared_ptr<UserData::GameDataState> gameDataState_;
    std::shared_ptr<FeatureAdsServices> featureAdsServices_;
    AliveToken alive_ = MakeAliveToken();
    bool starting_ = false;
};

}  // namespace Game::Scripts::UI
