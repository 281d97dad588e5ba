/*
 * Shows the stored level and leads on to the other screens. Once the view is ready the screen
 * opens itself, and binding starts the picture load and connects the buttons through Wire to the
 * handlers below. The stored progress is read for the picture and again on play, when it is copied
 * into the shared game state before the gameplay scene opens. Work that can outlast the presenter
 * tests a copy of alive_ first, and starting_ keeps a second tap on play from opening the scene
 * twice.
 */
#include "game/Scripts/UI/MainScreenPresenter.h"

#include <exception>

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"
#include "game/Scripts/DailyQuest/DailyQuestPresenter.h"
#include "game/Scripts/Gameplay/GameConstants.h"
#include "game/Scripts/UI/RagDollMainScreenPresenter.h"
#include "game/Scripts/UI/SettingPopupPresenter.h"
#include "game/Scripts/UI/Shop/ShopPresenter.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"

namespace Game::Scripts::UI {

using Vesperin::Scripts::MVP::FeatureButtonModel;
using Vesperin::Scripts::MVP::FeatureButtonView;

MainScreenPresenter::MainScreenPresenter(
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<MVP::FMVP::Detail::QueueContext> queue, std::shared_ptr<ILogService> logger,
    std::shared_ptr<MVP::FMVP::Detail::ScreenManagerT> screenManager,
    std::shared_ptr<MVP::FMVP::Detail::Director> sceneDirector,
    std::shared_ptr<Gameplay::Services::SoundServices> soundServices,
    std::shared_ptr<UserData::GameProgressDataController> progress,
    std::shared_ptr<LoadImageHelper> loadImageHelper,
    std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
    std::shared_ptr<UserData::GameDataState> gameDataState,
    std::shared_ptr<FeatureAdsServices> featureAdsServices)
    : BaseScreenPresenterTemplate(std::move(signalBus), std::move(queue), std::move(logger),
                                  std::move(screenManager), std::move(sceneDirector)),
      soundServices_(std::move(soundServices)),
      progress_(std::move(progress)),
      loadImageHelper_(std::move(loadImageHelper)),
      levelBlueprint_(std::move(levelBlueprint)),
      gameDataState_(std::move(gameDataState)),
      featureAdsServices_(std::move(featureAdsServices)) {}

MainScreenPresenter::~MainScreenPresenter() {
    *alive_ = false;
}

void MainScreenPresenter::OnViewReady() {
    BaseScreenPresenterTemplate::OnViewReady();
    OpenViewAsync().Forget();
}

Platform::Task<> MainScreenPresenter::BindData() {
    LoadLevelPicture().Forget();
    progress_->SetCurrentTab(0);
    if (MainScreenView* view = View()) {
        Wire(view->playMaxButton.Get(), "Play", &MainScreenPresenter::OnPlay);
        Wire(view->setting.Get(), "Setting", &MainScreenPresenter::OnSetting);
        Wire(view->mission.Get(), "Mission", &MainScreenPresenter::OnMission);
        Wire(view->showList.Get(), "show list", &MainScreenPresenter::OnShowList);
        Wire(view->shop.Get(), "Skins", &MainScreenPresenter::OnShop);
    }
    // The ads service is optional; without it the screen binds the same way, only with no banner
    // request.
    if (featureAdsServices_)
        featureAdsServices_->CheckToShowCollapseOrMRect<MainScreenPresenter>(
            Core::AdsServices::AdViewPosition::BottomCenter);
    return Platform::Task<>::CompletedTask();
}

void MainScreenPresenter::Wire(FeatureButtonView* button, const std::string& name,
                               void (MainScreenPresenter::*action)()) {
    if (!button) return;
    auto record = std::make_shared<FeatureButtonModel>();
    record->ButtonName = name;
    record->ScreenViewName = View() ? View()->GetGameObject()->Name() : std::string();
    record->ScreenPresenter = Self();
    button->InitButtonEvent(
        [this, action, alive = alive_](const auto&) {
            // The handlers are virtual, and a call through a member pointer still dispatches
            // virtually, so a derived screen's override runs without wiring the button again.
            if (*alive) (this->*action)();
        },
        std::move(record));
}

Platform::Task<> MainScreenPresenter::LoadLevelPicture() {
    auto alive = alive_;
    auto record = levelBlueprint_->Find(progress_->Data->CurrentLevel);
    // Without a row there is no Order, Icon or prefab to use, so the text, the picture and the
    // preload are all skipped.
    if (!record) {
        if (Logger) Logger->Warning("No level " + progress_->Data->CurrentLevel + " in the table");
        co_return;
    }
    // The text is set before the load, so the level number does not wait for the picture.
    if (MainScreenView* view = View())
        if (auto* text = view->txtLevelItemView.Get())
            text->SetText("level " + std::to_string(record->Order));
    std::shared_ptr<Platform::Sprite> sprite;
    try {
        auto load = loadImageHelper_->LoadLocalSprite(record->Icon);
        sprite = co_await load;
    } catch (const std::exception& e) {
        // A failed load does not end the method: the sprite stays null, and the level's prefab is
        // still preloaded below.
        if (*alive && Logger) Logger->Warning("Level icon " + record->Icon + ": " + e.what());
    }
    // Everything after this point uses members, so the check has to come straight after the wait.
    if (!*alive) co_return;
    // A missing icon can come back as the fallback sprite instead of an exception, so it is
    // recognised by the sprite's name.
    if (sprite && sprite->Name() == LoadImageHelper::kFallbackSprite && Logger)
        Logger->Warning("Level icon " + record->Icon + " is missing");
    // The view is fetched again, since the one used for the text may have gone during the load.
    if (MainScreenView* view = View())
        if (auto* image = view->thumbMax.Get()) image->SetSprite(sprite);
    PreloadAsset(Gameplay::GameConstants::Gameplay, {record->LevelPrefab});
}

void MainScreenPresenter::OnPlay() {
    // The flag stays set after a successful load and is cleared only when opening the scene fails,
    // so the player can then try again.
    if (starting_) return;
    starting_ = true;
    if (featureAdsServices_) featureAdsServices_->HideCollapsibleBannerAd();
    // The early unlock popup also writes this field, so it is set again here: play starts the
    // stored level, whatever was there before.
    gameDataState_->CurrentLevel = progress_->Data->CurrentLevel;
    // The presenter and the flag are passed as parameters and not captured. Parameters are kept in
    // the coroutine's frame, while captures would live in the lambda object, which is destroyed at
    // the end of this statement, before the load is done.
    [](MainScreenPresenter* self, AliveToken alive) -> Platform::Task<> {
        auto load = self->OpenScene(Gameplay::GameConstants::Gameplay, true);
        try {
            co_await load;
        } catch (...) {
            if (*alive) self->starting_ = false;
            // The exception is passed on after the reset, so the failure still reaches the task
            // and is not swallowed here.
            throw;
        }
    }(this, alive_)
                                                           .Forget();
}

void MainScreenPresenter::OnShowList() {
    if (featureAdsServices_) featureAdsServices_->HideCollapsibleBannerAd();
    // The list opens from the continuation, after the ad step; by then this screen may have been
    // destroyed, so the flag is tested before OpenScreen uses it. The settings and mission
    // handlers follow the same order.
    AfterInterstitial(featureAdsServices_, "btn_level_list_home", [this, alive = alive_] {
        if (*alive) OpenScreen<RagDollMainScreenPresenter>().Forget();
    });
}

void MainScreenPresenter::OnSetting() {
    if (featureAdsServices_) featureAdsServices_->HideCollapsibleBannerAd();
    AfterInterstitial(featureAdsServices_, "btn_setting", [this, alive = alive_] {
        if (*alive) OpenScreen<SettingPopupPresenter>().Forget();
    });
}

void MainScreenPresenter::OnMission() {
    if (featureAdsServices_) featureAdsServices_->HideCollapsibleBannerAd();
    AfterInterstitial(featureAdsServices_, "btn_mission", [this, alive = alive_] {
        if (*alive) OpenScreen<DailyQuest::DailyQuestPresenter>().Forget();
    });
}

// Unlike the other handlers, this one neither hides the banner nor goes through an ad step, so the
// shop opens directly and needs no flag.
void MainScreenPresenter::OnShop() {
    OpenScreen<ShopPresenter>().Forget();
}

}  // namespace Game::Scripts::UI

namespace {
namespace UI = Game::Scripts::UI;
namespace P = Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter;
}  // namespace

RP_REGISTRATION(Game, MainScreenView) {
    auto view =
        registry.Add<UI::MainScreenView>("MainScreenView", "Game.Scripts.UI.MainScreenView");
    view.Base<Platform::Component>();
    // The fields of the base view are registered on this type as well, as for the popup view.
    Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View::BaseView::RegisterFields(view);
}

RP_REGISTRATION(Game, MainScreenPresenter) {
    registry
        .Add<UI::MainScreenPresenter>("MainScreenPresenter", "Game.Scripts.UI.MainScreenPresenter")
        .Meta(P::ScreenInfoAttribute("MainScreenView"));
}
