/*
 * Polls the device's network state from a per-frame tick and shows a popup when the connection is
 * gone. Tick adds up frame time and starts a check, which opens the popup, remembers it weakly and
 * closes it once the network is back. The checkOpenConnection flag records that a popup was
 * opened, so later checks do not open another. The service must be owned by a shared_ptr, because
 * otherwise weak_from_this is empty and a check ends at once.
 */
#include "game/Scripts/UI/ConnectionLostPopup.h"

#include <exception>

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Console.h"
#include "platform/core/Registry.h"
#include "platform/device/Device.h"
#include "platform/engine/Time.h"

namespace Game::Scripts::UI {

namespace {
// Two states count as online and every other value as offline. No request is sent from here.
bool Reachable() {
    const auto state = Platform::Device::InternetReachability();
    return state == Platform::NetworkReachability::ReachableViaCarrierDataNetwork ||
           state == Platform::NetworkReachability::ReachableViaLocalAreaNetwork;
}
}  // namespace

Platform::Task<> ConnectionLostPopupPresenter::BindData() {
    if (ConnectionLostPopupView* view = View())
        if (auto* canvas = view->Canvas.Get()) canvas->SetSortingLayerName("UI");
    return Platform::Task<>::CompletedTask();
}

CheckInternetService::CheckInternetService(std::shared_ptr<IScreenManager> screenManager)
    : screenManager_(std::move(screenManager)) {}

void CheckInternetService::Tick() {
    timer += static_cast<float>(Platform::Time::DeltaTime());
    if (timer < CheckInterval) return;
    // The overshoot is dropped, not carried over: with an interval of 1 and frames of 0.4, the
    // third frame reaches 1.2, starts one check and begins again from 0.
    timer = 0;
    Check().Forget();
}

Platform::Task<> CheckInternetService::Check() {
    return RunCheck(weak_from_this());
}

Platform::Task<> CheckInternetService::RunCheck(std::weak_ptr<CheckInternetService> weak) {
    auto self = weak.lock();
    if (!self) co_return;
    if (!Reachable() && !self->checkOpenConnection) {
        // The screen manager is held by a local pointer because self is released before the wait.
        std::shared_ptr<IScreenManager> screens = self->screenManager_;
        self.reset();  // not kept alive by a wait
        std::shared_ptr<ConnectionLostPopupPresenter> popup;
        try {
            auto open = screens->OpenScreen<ConnectionLostPopupPresenter>();
            popup = co_await open;
        } catch (const std::exception& e) {
            // After a failure popup stays null and the flag stays false, so a later check tries
            // again.
            Platform::Console::Error(std::string("The connection-lost popup did not open: ") +
                                     e.what());
        }
        // The service may have been destroyed during the wait, so it is locked again before its
        // fields are touched.
        self = weak.lock();
        if (!self) co_return;
        if (popup) {
            self->presenter_ = popup;
            self->checkOpenConnection = true;
        }
    }
    // Asked afresh, since the connection may have returned while the popup was opening; the popup
    // just opened is then closed in the same check.
    if (Reachable()) {
        self->checkOpenConnection = false;
        if (auto popup = self->Popup()) popup->CloseView();
        self->presenter_.reset();
    }
}

std::shared_ptr<ConnectionLostPopupPresenter> CheckInternetService::Popup() const {
    auto popup = presenter_.lock();
    // A popup whose view went with its scene is gone, even while something still holds it.
    if (!popup || !popup->ScreenView()) return nullptr;
    return popup;
}

}  // namespace Game::Scripts::UI

namespace {
namespace UI = Game::Scripts::UI;
namespace P = Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter;
}  // namespace

RP_REGISTRATION(Game, ConnectionLostPopupView) {
    auto view = registry.Add<UI::ConnectionLostPopupView>(
        "ConnectionLostPopupView", "Game.Scripts.UI.ConnectionLostPopupView");
    // The registered base is Component, so the fields of BaseView are added through its own
    // helper.
    view.Base<Platform::Component>();
    Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View::BaseView::RegisterFields(view);
}

RP_REGISTRATION(Game, ConnectionLostPopupPresenter) {
    registry
        .Add<UI::ConnectionLostPopupPresenter>("ConnectionLostPopupPresenter",
                                               "Game.Scripts.UI.ConnectionLostPopupPresenter")
        .Meta(P::PopupInfoAttribute("ConnectionLostPopupView", true, true, false));
}
