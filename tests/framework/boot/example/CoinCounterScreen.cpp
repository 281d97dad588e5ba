/*
 * Shows the wallet's coin count in a text label for as long as the screen is bound. BindData
 * subscribes to the wallet's Coins and each value passed on is written to the view's label;
 * Dispose ends that subscription. The registrations make the view's label field and the
 * presenter's screen name known to the registry.
 */
#include "CoinCounterScreen.h"

#include <string>

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"

namespace WorkedExample {

CoinCounterPresenter::CoinCounterPresenter(std::shared_ptr<Platform::SignalBus> bus,
                                           std::shared_ptr<CoinWallet> wallet)
    : BaseScreenPresenter(std::move(bus)), wallet_(std::move(wallet)) {}

Platform::Task<> CoinCounterPresenter::BindData() {
    // Binding again replaces the old subscription, so one change does not update the label twice.
    if (shown_) shown_->Dispose();
    shown_ = wallet_->Coins.Subscribe([this](const int& coins) {
        if (auto* view = View())
            if (auto* label = view->txtCoins.Get()) label->SetText(std::to_string(coins));
    });
    return Platform::Task<>::CompletedTask();
}

void CoinCounterPresenter::Dispose() {
    BaseScreenPresenter::Dispose();
    // The callback captures this, so the subscription must not outlive the presenter.
    if (shown_) shown_->Dispose();
    shown_.reset();
}

RP_REGISTRATION(WorkedExample, CoinCounterView) {
    auto view = registry.Add<CoinCounterView>("CoinCounterView", "WorkedExample.CoinCounterView");
    view.Base<Platform::Component>();
    CoinCounterView::RegisterFields(view);
    view.Field("txtCoins", &CoinCounterView::txtCoins);
}

RP_REGISTRATION(WorkedExample, CoinCounterPresenter) {
    namespace P = Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter;
    registry.Add<CoinCounterPresenter>("CoinCounterPresenter", "WorkedExample.CoinCounterPresenter")
        .Meta(P::ScreenInfoAttribute("UICoinCounter"));
}

}  // namespace WorkedExample
