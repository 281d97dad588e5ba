/*
 * Shows a skin offer and, once the player agrees, hands the purchase to the reward popup. BindData
 * stores the record, wires the two buttons and dresses the preview figure. Confirm reads the
 * stored record again and opens ClaimRewardPopup with a callback that runs the purchase, so
 * nothing is bought in this presenter's own call. The callback's bool tells that popup whether the
 * payment went through. The registrations at the end name the view and the presenter.
 */
#include "game/Scripts/UI/Shop/ShopConfirmPopup.h"

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"
#include "game/Scripts/Gameplay/Skin/SkinPaths.h"
#include "game/Scripts/Gameplay/UI/ClaimRewardPopup.h"
#include "game/Scripts/MVP/ButtonWiring.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"

namespace Game::Scripts::UI {

using Vesperin::Scripts::MVP::ButtonStatus;

namespace {
// Gives null for a record with an empty deliverable list, which both callers take as nothing to
// sell. Later deliverables play no part in this popup.
std::shared_ptr<Vesperin::Scripts::Rewards::IRewardRecord> FirstDeliverable(
    const Shop::ShopRecord& record) {
    auto deliverables = record.GetDeliverables();
    return deliverables.empty() ? nullptr : deliverables.front();
}
}  // namespace

ShopConfirmPopupPresenter::ShopConfirmPopupPresenter(
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<MVP::FMVP::Detail::ScreenManagerT> screenManager,
    std::shared_ptr<MVP::FMVP::Detail::Director> sceneDirector, std::shared_ptr<ILogService> logger,
    std::shared_ptr<Gameplay::Skin::SkeletonSkinService> skinService,
    std::shared_ptr<Shop::FeatureTransactionService> transactions,
    std::shared_ptr<UserData::GameProgressDataController> progress)
    : BasePopupPresenterTemplate(std::move(signalBus), std::move(screenManager),
                                 std::move(sceneDirector), std::move(logger)),
      skinService_(std::move(skinService)),
      transactions_(std::move(transactions)),
      progress_(std::move(progress)) {}

Platform::Task<> ShopConfirmPopupPresenter::BindData(ShopConfirmPopupModel model) {
    record_ = std::move(model.Record);
    ShopConfirmPopupView* view = View();
    auto reward = record_ ? FirstDeliverable(*record_) : nullptr;
    // A missing record and a record without deliverables both end here, before a button is wired
    // or the preview is touched. record_ is already replaced by then, so Confirm finds the same
    // emptiness and returns too.
    if (!view || !reward) return Platform::Task<>::CompletedTask();
    const std::string viewName = view->GetGameObject()->Name();
    MVP::WireButton(view->noThanksButton.Get(), "No_Thanks", ButtonStatus::On, viewName, Self(),
                    [this] { CloseView(); });
    MVP::WireButton(view->confirmButton.Get(), "Confirm_" + reward->GetRewardId(), ButtonStatus::On,
                    viewName, Self(), [this] { Confirm(); });
    if (auto* skeleton = view->skeletonGraphic.Get()) {
        std::vector<std::string> skins{"face/face1"};
        for (auto& path : Gameplay::Skin::SplitSkinPaths(reward->GetRewardId()))
            skins.push_back(std::move(path));
        skinService_->SetupSkins(skeleton, skins);
    }
    return Platform::Task<>::CompletedTask();
}

void ShopConfirmPopupPresenter::Confirm() {
    auto reward = record_ ? FirstDeliverable(*record_) : nullptr;
    if (!reward) return;
    Gameplay::UI::ClaimRewardPopupModel model;
    model.rewards = reward;
    // The callback lives in the other popup's model. A strong pointer there would keep this
    // presenter alive for as long as that model exists.
    std::weak_ptr<ShopConfirmPopupPresenter> weak =
        std::static_pointer_cast<ShopConfirmPopupPresenter>(Self());
    // With its own references to the service and the record, the callback can start the purchase
    // even if this presenter is already gone.
    std::shared_ptr<Shop::FeatureTransactionService> transactions = transactions_;
    std::shared_ptr<Shop::ShopRecord> record = record_;
    model.OnClaimAsync = [weak, transactions, record]() -> Platform::Task<bool> {
        auto purchase = transactions->DoPurchase(record);
        const bool paid = co_await purchase;
        // Only the closing depends on this presenter still existing; the result is returned either
        // way.
        if (paid)
            if (auto self = weak.lock()) self->CloseView();
        co_return paid;
    };
    OpenScreen<Gameplay::UI::ClaimRewardPopupPresenter>(std::move(model)).Forget();
}

}  // namespace Game::Scripts::UI

namespace {
namespace UI = Game::Scripts::UI;
namespace P = Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter;
}  // namespace

RP_REGISTRATION(Game, ShopConfirmPopupView) {
    auto view = registry.Add<UI::ShopConfirmPopupView>("ShopConfirmPopupView",
                                                       "Game.Scripts.UI.ShopConfirmPopupView");
    view.Base<Platform::Component>();
    Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View::BaseView::RegisterFields(view);
}

RP_REGISTRATION(Game, ShopConfirmPopupPresenter) {
    registry
        .Add<UI::ShopConfirmPopupPresenter>("ShopConfirmPopupPresenter",
                                            "Game.Scripts.UI.ShopConfirmPopupPresenter")
        .Meta(P::PopupInfoAttribute("ShopConfirmPopupView", true, true, false));
}
