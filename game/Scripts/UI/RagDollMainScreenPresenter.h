#pragma once
// The level list (view RagDollMainScreenView, view key "RagDollMainScreenView"): a paged grid of
// every level in order. An unlocked cell starts its level; a locked one offers the early unlock.
//
// Binding: the buttons (next "Next" On, previous "Previous" Off, back, home), the scene objects
// of the levels of Order below 7 preloaded for "2.Gameplay", then the cells built and scrolled,
// not waited for. Building: every level's Icon loaded at once (a missing one is logged and shows
// the fallback picture), the records ordered by Order (stable), one model each (locked as
// GameProgressDataController::IsLevelLocked says), handed to the grid; maxItemPerPage = twice the
// grid's visible count, MaxTab = the pages; the page of GameDataState::CurrentLevel (six levels a
// page) is scrolled to and stored as CurrentTab.
//
//   next / previous   interstitial "btn_next_page" / "btn_previous_page", then the page moves
//                     by one, staying inside 0 .. MaxTab - 1
//   a cell            unlocked: CurrentLevel = its Id, then OnPlay; locked: the early unlock
//                     popup for it, which rebuilds the list when the level was unlocked
//
//   operation        here (1.MainScene)                       SelectLevelOnGameplayPresenter
//   BtnBackOnClick   interstitial "btn_back", close           time scale 1, close
//   BtnHomeOnClick   interstitial "btn_home_main_screen",     time scale 1, "1.MainScene"
//                    close                                    through the fade
//   OnPlay           "2.Gameplay" through the fade            the current scene reloaded
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/MVP/FeatureButtonView.h"
#include "features/Vesperin/Scripts/Services/Ads/FeatureAdsServices.h"
#include "framework/Scripts/UIModule/Utilities/LoadImage/LoadImageHelper.h"
#include "game/Scripts/Blueprints/LevelBlueprint.h"
#include "game/Scripts/Gameplay/Services/SoundServices.h"
#include "game/Scripts/MVP/GamePresenterTemplates.h"
#include "game/Scripts/UI/LevelItemPresenter.h"
#include "game/Scripts/UI/ScreenAdSteps.h"
#include "game/Scripts/UserData/GameDataState.h"
#include "game/Scripts/UserData/GameProgressDataController.h"

namespace Game::Scripts::UI {

class RagDollMainScreenView : public MVP::BaseScreenViewTemplate {
public:
    Platform::Handle<LevelAdapter> levelAdapter;
    Platform::Handle<Vesperin::Scripts::MVP::FeatureButtonView> btnNext;
    Platform::Handle<Vesperin::Scripts::MVP::FeatureButtonView> btnPrevious;
    Platform::Handle<Vesperin::Scripts::MVP::FeatureButtonView> btnBack;
    Platform::Handle<Vesperin::Scripts::MVP::FeatureButtonView> btnSetting;

protected:
    void DeclareFields(Vesperin::Scripts::MVP::ViewFields& f) override {
        f("levelAdapter", levelAdapter)("btnNext", btnNext)("btnPrevious", btnPrevious)(
            "btnBack", btnBack)("btnSetting", btnSetting);
    }
};

class RagDollMainScreenPresenter : public MVP::BaseScreenPresenterTemplate<RagDollMainScreenView> {
public:
    using ILogService = Tovarin::Scripts::Utilities::LogService::ILogService;
    using LoadImageHelper = Tovarin::Scripts::UIModule::Utilities::LoadImage::LoadImageHelper;
    using FeatureAdsServices = Vesperin::Scripts::Services::FeatureAdsServices;
    using Inject = Platform::Deps<Platform::SignalBus, MVP::FMVP::Detail::QueueContext, ILogService,
                                  MVP::FMVP::Detail::ScreenManagerT, MVP::FMVP::Detail::Director,
                                  Platform::Optional<Gameplay::Services::SoundServices>,
                                  UserData::GameProgressDataController, UserData::GameDataState,
                                  Blueprints::LevelBlueprint, LoadImageHelper,
                                  Platform::DiContainer, Platform::Optional<FeatureAdsServices>>;

    RagDollMainScreenPresenter(std::shared_ptr<Platform::SignalBus> signalBus,
                               std::shared_ptr<MVP::FMVP::Detail::QueueContext> queue,
                               std::shared_ptr<ILogService> logger,
                               std::shared_ptr<MVP::FMVP::Detail::ScreenManagerT> screenManager,
                               std::shared_ptr<MVP::FMVP::Detail::Director> sceneDirector,
                               std::shared_ptr<Gameplay::Services::SoundServices> soundServices,
                               std::shared_ptr<UserData::GameProgressDataController> progress,
                               std::shared_ptr<UserData::GameDataState> gameDataState,
                               std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
                               std::shared_ptr<LoadImageHelper> loadImageHelper,
                               Platform::DiContainer& diContainer,
                               std::shared_ptr<FeatureAdsServices> featureAdsServices);
    ~RagDollMainScreenPresenter() override;

    Platform::Task<> BindData() override;

    virtual void BtnBackOnClick();
    virtual void BtnHomeOnClick();
    virtual void OnPlay();

    // Builds the cells and scrolls to the current level's page (also after an early unlock).
    Platform::Task<> BuildCellsAndScroll();
    void OnClick(const LevelItemModel& model);
    void NextPage();
    void PreviousPage();

    int CurrentTab() const { return gameProgressDataController->CurrentTab(); }
    const std::vector<LevelItemModel>& LevelItemModels() const { return levelItemModelList; }

    std::shared_ptr<Gameplay::Services::SoundServices> soundServices;
    std::shared_ptr<UserData::GameProgressDataController> gameProgressDataController;
    std::shared_ptr<UserData::GameDataState> gameDataState;
    std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint;
    std::shared_ptr<LoadImageHelper> loadImageHelper;
    Platform::DiContainer* diContainer = nullptr;
    std::shared_ptr<FeatureAdsServices> featureAdsServices;
    // The page buttons' click records (the buttons own them: a record names this presenter).
    std::weak_ptr<Vesperin::Scripts::MVP::FeatureButtonModel> nextModel;
    std::weak_ptr<Vesperin::Scripts::MVP::FeatureButtonModel> previousModel;
    std::vector<LevelItemModel> levelItemModelList;
    int maxItemPerPage = 6;
    int MaxTab = 1;

protected:
    AliveToken alive_ = MakeAliveToken();

private:
    void ScrollToTab();
    bool building_ = false;
    bool rebuildAgain_ = false;
};

class SelectLevelOnGameplayPresenter : public RagDollMainScreenPresenter {
public:
    using RagDollMainScreenPresenter::RagDollMainScreenPresenter;
    void BtnBackOnClick() override;
    void BtnHomeOnClick() override;
    void OnPlay() override;
};

}  // namespace Game::Scripts::UI
