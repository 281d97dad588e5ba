/*
 * Binding stores the model first; the picture load takes its icon from the level's row, and a tap
 * on the unlock button later reads the same model to know what to grant. Button clicks, ad
 * callbacks and the picture load can end after the presenter is gone, so they carry a copy of the
 * shared flag alive_ and test it before they touch a member. Both buttons end in CloseView, one
 * after a rewarded ad and the other after an interstitial step.
 */
#include "game/Scripts/UI/EarlyUnlockPopupPresenter.h"

#include <exception>

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"
#include "game/Scripts/Gameplay/GameConstants.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/render/Material.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

namespace Game::Scripts::UI {

using Vesperin::Scripts::MVP::ButtonStatus;
using Vesperin::Scripts::MVP::FeatureButtonModel;

// The base and log_ both need the logger. The base is built first and gets a copy, and only log_
// takes the moved pointer; moving it into the base as well would leave log_ null.
EarlyUnlockPopupPresenter::EarlyUnlockPopupPresenter(
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<MVP::FMVP::Detail::ScreenManagerT> screenManager,
    std::shared_ptr<MVP::FMVP::Detail::Director> sceneDirector, std::shared_ptr<ILogService> logger,
    std::shared_ptr<FeatureAdsServices> featureAdsServices,
    std::shared_ptr<UserData::GameProgressDataController> progress,
    std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
    std::shared_ptr<UserData::GameDataState> gameDataState,
    std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets)
    : BasePopupPresenterTemplate(std::move(signalBus), std::move(screenManager),
                                 std::move(sceneDirector), logger),
      featureAdsServices_(std::move(featureAdsServices)),
      progress_(std::move(progress)),
      levelBlueprint_(std::move(levelBlueprint)),
      gameDataState_(std::move(gameDataState)),
      log_(std::move(logger)),
      gameAssets_(std::move(gameAssets)) {}

// Callbacks still waiting hold the same flag, so clearing it here turns their later runs into
// no-ops.
EarlyUnlockPopupPresenter::~EarlyUnlockPopupPresenter() {
    *alive_ = false;
}

Platform::Task<> EarlyUnlockPopupPresenter::BindData(EarlyUnlockPopupModel model) {
    model_ = std::move(model);
    EarlyUnlockPopupView* view = View();
    if (!view) return Platform::Task<>::CompletedTask();
    std::string icon;
    // Rows are looked up by the number as text, so level 7 is "7". An unknown level leaves the
    // icon empty: the image still turns grey, but nothing is loaded.
    if (auto record = levelBlueprint_->Find(std::to_string(model_.Level))) icon = record->Icon;
    LoadGreyPicture(icon).Forget();
    auto wire = [this, view](Vesperin::Scripts::MVP::FeatureButtonView* button,
                             void (EarlyUnlockPopupPresenter::*action)()) {
        if (!button) return;
        auto record = std::make_shared<FeatureButtonModel>();
        record->ButtonStatus = ButtonStatus::On;
        record->ScreenViewName = view->GetGameObject()->Name();
        record->ScreenPresenter = Self();
        button->InitButtonEvent(
            [this, action, alive = alive_](const auto&) {
                if (*alive) (this->*action)();
            },
            std::move(record));
    };
    wire(view->btnNoThank.Get(), &EarlyUnlockPopupPresenter::OnNoThanks);
    wire(view->btnLestGo.Get(), &EarlyUnlockPopupPresenter::OnLetsGo);
    if (Platform::GameObject* content = view->content.Get()) {
        content->GetTransform()->SetLocalScale({0.4f, 0.4f, 1});
        // A second bind may find the earlier pop still running; it is killed so that two tweens do
        // not drive the same scale.
        if (pop_.IsActive()) pop_.Kill();
        pop_ =
            Platform::Tweens::Scale(Platform::CurrentTweens(), content->GetTransform(), 1.0f, 0.5f)
                .SetEase(Platform::Ease::OutBack);
    }
    return Platform::Task<>::CompletedTask();
}

Platform::Task<> EarlyUnlockPopupPresenter::LoadGreyPicture(std::string icon) {
    auto alive = alive_;
    EarlyUnlockPopupView* view = View();
    // The handle is kept across the load instead of a raw pointer, so the image is looked up again
    // before the sprite is set.
    Platform::Handle<Platform::Image> image =
        view ? view->imgThumb : Platform::Handle<Platform::Image>();
    if (auto* img = image.Get()) {
        // The grey amount is written to a copy, since changing the image's own material would also
        // grey other images that share it.
        auto material = img->GetMaterial()
                            ? std::make_shared<Platform::Material>(*img->GetMaterial())
                            : std::make_shared<Platform::Material>();
        material->SetFloat(Gameplay::GameConstants::GrayscaleAmount, 1);
        img->SetMaterial(std::move(material));
    }
    if (icon.empty() || !gameAssets_) co_return;
    std::shared_ptr<Platform::Sprite> sprite;
    try {
        auto handle = gameAssets_->LoadAssetAsync<Platform::Sprite>(icon, true, "");
        auto load = handle.ToTask();
        sprite = co_await load;
    } catch (const std::exception& e) {
        // The flag is tested before log_, which is a member too. After a failure the sprite stays
        // null and the check below ends the method, leaving the image's picture as it was.
        if (*alive && log_) log_->Warning("Level icon " + icon + ": " + e.what());
    }
    if (!*alive || !sprite) co_return;
    if (auto* img = image.Get()) img->SetSprite(sprite);
}

void EarlyUnlockPopupPresenter::OnLetsGo() {
    // One grant serves both paths. The ads service is optional, and without it the grant runs at
    // once, with no ad.
    auto grant = [this, alive = alive_] {
        if (!*alive) return;
        // The unlock and the current level are written before ReUpdate, so a list that redraws
        // itself there already sees the new state. Level and CurrentLevel are separate fields, and
        // whoever opens the popup must fill both for the same level.
        progress_->UnlockLevel(std::to_string(model_.Level));
        gameDataState_->CurrentLevel = model_.CurrentLevel;
        if (model_.ReUpdate) model_.ReUpdate();
        CloseView();
    };
    if (featureAdsServices_)
        featureAdsServices_->ShowRewardedAd("unlock_level", grant);
    else
        grant();
}

void EarlyUnlockPopupPresenter::OnNoThanks() {
    AfterInterstitial(featureAdsServices_, "btn_no_thank", [this, alive = alive_] {
        if (*alive) CloseView();
    });
}

}  // namespace Game::Scripts::UI

namespace {
namespace UI = Game::Scripts::UI;
namespace P = Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter;
}  // namespace

RP_REGISTRATION(Game, EarlyUnlockPopupView) {
    auto view = registry.Add<UI::EarlyUnlockPopupView>("EarlyUnlockPopupView",
                                                       "Game.Scripts.UI.EarlyUnlockPopupView");
    view.Base<Platform::Component>();
    Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View::BaseView::RegisterFields(view);
}

// The view key ties this presenter to its view; the flags true, true, false stand for the blur,
// the closing tap outside and no overlay.
RP_REGISTRATION(Game, EarlyUnlockPopupPresenter) {
    registry
        .Add<UI::EarlyUnlockPopupPresenter>("EarlyUnlockPopupPresenter",
                                            "Game.Scripts.UI.EarlyUnlockPopupPresenter")
        .Meta(P::PopupInfoAttribute("EarlyUnlockPopupView", true, true, false));
}
