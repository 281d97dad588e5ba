/*
 * Shows a popup asking for a rating, with a table that scales up on opening and two buttons that
 * both end by closing it. Rating also opens the store page and records that the question must not
 * come again; postponing records nothing here. The opening tween is kept as a member so that it
 * can be stopped when the popup is bound again or destroyed.
 */
#include "game/Scripts/UI/RatePopupPresenter.h"

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"
#include "game/Scripts/Gameplay/GameConstants.h"
#include "game/Scripts/MVP/ButtonWiring.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/device/UrlOpener.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

namespace Game::Scripts::UI {

using Vesperin::Scripts::MVP::ButtonStatus;

// The progress controller must not be null, since OnRate uses it without a check.
RatePopupPresenter::RatePopupPresenter(
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<MVP::FMVP::Detail::ScreenManagerT> screenManager,
    std::shared_ptr<MVP::FMVP::Detail::Director> sceneDirector,
    std::shared_ptr<UserData::GameProgressDataController> progress)
    : BasePopupPresenterTemplate(std::move(signalBus), std::move(screenManager),
                                 std::move(sceneDirector)),
      progress_(std::move(progress)) {}

// Stops the tween so that it does not go on scaling the table after its presenter is gone.
RatePopupPresenter::~RatePopupPresenter() {
    pop_.Kill();
}

Platform::Task<> RatePopupPresenter::BindData() {
    RatePopupView* view = View();
    if (!view) return Platform::Task<>::CompletedTask();
    if (Platform::GameObject* table = view->rateTable.Get()) {
        // Only x and y start at zero. This must come before the tween is created, so that the
        // table grows from nothing.
        table->GetTransform()->SetLocalScale({0, 0, 1});
        // A second binding would otherwise leave two tweens writing the same scale.
        pop_.Kill();
        pop_ = Platform::Tweens::Scale(Platform::CurrentTweens(), table->GetTransform(), 1.0f, 0.5f)
                   .SetEase(Platform::Ease::OutBack);
    }
    const std::string viewName = view->GetGameObject()->Name();
    MVP::WireButton(view->btnLater.Get(), "", ButtonStatus::Off, viewName, Self(),
                    [this] { OnLater(); });
    MVP::WireButton(view->btnRate.Get(), "", ButtonStatus::Off, viewName, Self(),
                    [this] { OnRate(); });
    return Platform::Task<>::CompletedTask();
}

void RatePopupPresenter::OnRate() {
    // A missing application or opener skips only the store page; the lines after it still run.
    if (auto* app = Platform::Application::Current())
        if (auto* opener = app->Services().TryGet<Platform::UrlOpener>())
            opener->Open(Gameplay::GameConstants::GGStoreURL);
    progress_->NeverPopupRate();
    CloseView();
}

void RatePopupPresenter::OnLater() {
    CloseView();
}

}  // namespace Game::Scripts::UI

namespace {
namespace UI = Game::Scripts::UI;
namespace P = Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter;
}  // namespace

RP_REGISTRATION(Game, RatePopupView) {
    auto view = registry.Add<UI::RatePopupView>("RatePopupView", "Game.Scripts.UI.RatePopupView");
    view.Base<Platform::Component>();
    Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View::BaseView::RegisterFields(view);
}

RP_REGISTRATION(Game, RatePopupPresenter) {
    // The view name here must match the name under which the view is registered above.
    registry.Add<UI::RatePopupPresenter>("RatePopupPresenter", "Game.Scripts.UI.RatePopupPresenter")
        .Meta(P::PopupInfoAttribute("RatePopupView", true, true, false));
}
