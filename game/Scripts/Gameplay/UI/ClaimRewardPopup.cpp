/*
 * Grants a reward while its popup opens, previews the skin and lets the player wear it. BindData
 * keeps the model, starts the claims, dresses the preview and wires the buttons, while RunClaim
 * may answer during that call or long after it. They meet in three fields: pending_ and refused_
 * tell Equip whether the reward may be worn, and run_ tells an old answer from the current
 * opening. Close and equip end in virtual methods, which the new-skin presenter overrides to
 * reload the scene.
 */
#include "game/Scripts/Gameplay/UI/ClaimRewardPopup.h"

#include <exception>

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"
#include "game/Scripts/Gameplay/Skin/SkinPaths.h"
#include "game/Scripts/MVP/ButtonWiring.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/async/Awaitables.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"

namespace Game::Scripts::Gameplay::UI {

using Vesperin::Scripts::MVP::ButtonStatus;

// The base is built first and gets a copy of logger; moving it there would leave nothing for log.
ClaimRewardPopupPresenter::ClaimRewardPopupPresenter(
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<MVP::FMVP::Detail::ScreenManagerT> screenManager,
    std::shared_ptr<MVP::FMVP::Detail::Director> sceneDirector, std::shared_ptr<ILogService> logger,
    std::shared_ptr<Skin::SkeletonSkinService> skinService,
    std::shared_ptr<UserData::GameProgressDataController> progress)
    : BasePopupPresenterTemplate(std::move(signalBus), std::move(screenManager),
                                 std::move(sceneDirector), logger),
      skeletonSkinService(std::move(skinService)),
      gameProgressDataController(std::move(progress)),
      log(std::move(logger)) {}

Platform::Task<> ClaimRewardPopupPresenter::BindData(ClaimRewardPopupModel model) {
    model_ = std::move(model);
    // Numbers this opening. If claim 1 is still waiting when BindData runs again, run_ becomes 2
    // and the late answer of claim 1 is dropped, leaving the flags of the second opening alone.
    const int run = ++run_;
    pending_ = false;
    refused_ = false;
    if (model_.OnClaim) model_.OnClaim();
    if (model_.OnClaimAsync) {
        // Set before the call, because a claim that answers at once clears the flag inside
        // RunClaim; setting it afterwards would block Equip for good.
        pending_ = true;
        RunClaim(model_.OnClaimAsync, run).Forget();
    }
    ClaimRewardPopupView* view = View();
    if (!view || refused_) return Platform::Task<>::CompletedTask();
    if (auto* skeleton = view->skeletonGraphic.Get(); skeleton && skeletonSkinService) {
        auto paths = Skin::SplitSkinPaths(model_.rewards ? model_.rewards->GetRewardId() : "");
        paths.push_back("face/face10");
        skeletonSkinService->RemoveAllSkin(skeleton);
        skeletonSkinService->SetupSkins(skeleton, paths);
        skeletonSkinService->RemoveSkinByPath(skeleton, "body");
    }
    const std::string viewName = view->GetGameObject()->Name();
    MVP::WireButton(view->closeButton.Get(), "Close button", ButtonStatus::On, viewName, Self(),
                    [this] { OnCloseButtonClick(); });
    MVP::WireButton(view->equipButton.Get(), "Equip button", ButtonStatus::On, viewName, Self(),
                    [this] { Equip(); });
    return Platform::Task<>::CompletedTask();
}

// Takes the claim by value so that the coroutine owns it: a later BindData may replace model_
// while this one is suspended.
Platform::Task<> ClaimRewardPopupPresenter::RunClaim(std::function<Platform::Task<bool>()> claim,
                                                     int run) {
    auto keep = Self();
    bool granted = false;
    try {
        // The call and the await share one try, so a throw before the task exists and one raised
        // through it both leave granted false and go on as a refusal.
        auto answer = claim();
        granted = co_await answer;
    } catch (const std::exception& e) {
        if (log) log->Error(std::string("[ClaimRewardPopup] the claim failed: ") + e.what());
    }
    // The popup may have opened again for another reward in the meantime.
    if (run != run_) co_return;
    pending_ = false;
    if (granted) co_return;
    // Raised before the wait, so Equip stays blocked during it and a BindData still under way
    // skips the preview and the wiring.
    refused_ = true;
    // A refusal given at once (coins short) arrives while the popup still binds, when a close
    // would be lost: wait until it has opened, or its view went with the scene.
    using Status = Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::ScreenStatus;
    std::function<bool()> opened = [this] {
        return ScreenStatus() != Status::Closed || View() == nullptr;
    };
    co_await Platform::WaitUntil(opened);
    // Checks again because the wait can also end without a view, or after a new opening has begun;
    // neither may be closed here.
    if (run == run_ && ScreenStatus() == Status::Opened) CloseView();
}

void ClaimRewardPopupPresenter::OnCloseButtonClick() {
    CloseView();
}

void ClaimRewardPopupPresenter::Equip() {
    if (pending_ || refused_) return;
    if (model_.rewards && gameProgressDataController)
        gameProgressDataController->SetPlayerCurrentSkin(model_.rewards->GetRewardId());
    AfterEquip();
}

void ClaimRewardPopupPresenter::AfterEquip() {
    CloseView();
}

void ClaimRewardNewSkinPopupPresenter::OnCloseButtonClick() {
    ReloadCurrentScene().Forget();
}

// Equip stores the skin before calling this, so the reload starts with the new choice in place.
void ClaimRewardNewSkinPopupPresenter::AfterEquip() {
    ReloadCurrentScene().Forget();
}

}  // namespace Game::Scripts::Gameplay::UI

namespace {
namespace GUI = Game::Scripts::Gameplay::UI;
namespace P = Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter;
}  // namespace

RP_REGISTRATION(Game, ClaimRewardPopupView) {
    auto view = registry.Add<GUI::ClaimRewardPopupView>(
        "ClaimRewardPopupView", "Game.Scripts.Gameplay.UI.ClaimRewardPopupView");
    view.Base<Platform::Component>();
    Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View::BaseView::RegisterFields(view);
}

RP_REGISTRATION(Game, ClaimRewardPopupPresenter) {
    registry
        .Add<GUI::ClaimRewardPopupPresenter>("ClaimRewardPopupPresenter",
                                             "Game.Scripts.Gameplay.UI.ClaimRewardPopupPresenter")
        .Meta(P::PopupInfoAttribute("ClaimRewardPopupView", true, true, false));
}

RP_REGISTRATION(Game, ClaimRewardNewSkinPopupPresenter) {
    registry
        .Add<GUI::ClaimRewardNewSkinPopupPresenter>(
            "ClaimRewardNewSkinPopupPresenter",
            "Game.Scripts.Gameplay.UI.ClaimRewardNewSkinPopupPresenter")
        .Base<GUI::ClaimRewardPopupPresenter>()
        .Meta(P::PopupInfoAttribute("ClaimRewardPopupView", true, true, false));
}
