/*
 * Drives a message popup from its model: binding attaches the button handlers, fills in the texts
 * and picks the button group, while the handlers close the popup and run the model's callbacks.
 * Both confirm handlers go through CloseView, so closing has one path whichever button was
 * pressed. Listener ids are kept in a shared list that Dispose and the destructor both empty.
 */
#include "framework/Scripts/UIModule/CommonScreen/NotificationPopupPresenter.h"

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"

namespace Tovarin::Scripts::UIModule::CommonScreen {

using ScreenFlow::BaseScreen::Presenter::PopupInfoAttribute;

NotificationPopupPresenter::NotificationPopupPresenter(
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<::Tovarin::Scripts::Utilities::LogService::ILogService> logService,
    std::shared_ptr<::Tovarin::Scripts::Utilities::IAudioService> audioService)
    : BasePopupPresenter(std::move(signalBus), std::move(logService)),
      audioManager(std::move(audioService)) {}

// The argument is unnamed because the steps below read the Model member instead.
Platform::Task<> NotificationPopupPresenter::BindData(NotificationPopupModel) {
    Init();
    SetNotificationContent();
    SwitchMode();
    return Platform::Task<>::CompletedTask();
}

// The handle and id are stored together because removal needs both the button and the id its click
// event gave out.
void NotificationPopupPresenter::Listen(Platform::Button* button, std::function<void()> fn) {
    if (!button) return;
    listeners_.push_back(
        {Platform::Handle<Platform::Button>(button), button->OnClick().AddListener(std::move(fn))});
}

// Adds to whatever is already attached: a second bind without a Dispose in between would make one
// press run its handler twice.
void NotificationPopupPresenter::Init() {
    auto* view = View();
    if (!view) return;
    // The listeners are removed in Dispose, which the presenter outlives.
    Listen(view->BtnOk(), [this] { OkAction(); });
    Listen(view->BtnOkNotice(), [this] { OkNoticeAction(); });
    Listen(view->BtnCancel(), [this] { CloseView(); });
}

void NotificationPopupPresenter::SetNotificationContent() {
    auto* view = View();
    if (!view || !Model) return;
    if (auto* t = view->TxtTitle()) t->SetText(Model->Title);
    if (auto* t = view->TxtContent()) t->SetText(Model->Content);
}

// Both flags come from the same Type, so showing one group hides the other, including one left
// visible by an earlier bind.
void NotificationPopupPresenter::SwitchMode() {
    auto* view = View();
    if (!view || !Model) return;
    if (auto* o = view->NoticeObj()) o->SetActive(Model->Type == NotificationType::Option);
    if (auto* o = view->CloseObj()) o->SetActive(Model->Type == NotificationType::Close);
}

void NotificationPopupPresenter::PlayClick() {
    if (audioManager) audioManager->PlaySound("button_click", false, 1.0f, 1.0f, false);
}

// Both callbacks are optional and run on every close through here, also when a confirm button
// started it.
void NotificationPopupPresenter::CloseView() {
    auto keep = Self();
    PlayClick();
    BasePopupPresenter::CloseView();
    // Copies: a callback may open this popup again with another model.
    auto close = Model ? Model->CloseAction : nullptr;
    auto cancel = Model ? Model->CancelAction : nullptr;
    if (close) close();
    if (cancel) cancel();
}

void NotificationPopupPresenter::OkAction() {
    auto keep = Self();
    // Taken before CloseView, whose callbacks may rebind the popup; reading Model afterwards could
    // pick up another message's action.
    auto ok = Model ? Model->OkAction : nullptr;
    PlayClick();
    CloseView();
    if (ok) ok();
}

void NotificationPopupPresenter::OkNoticeAction() {
    auto keep = Self();
    auto ok = Model ? Model->OkNoticeAction : nullptr;
    PlayClick();
    CloseView();
    if (ok) ok();
}

// The click handlers capture `this`, so none may stay attached once the presenter is gone.
NotificationPopupPresenter::~NotificationPopupPresenter() {
    RemoveListeners();
}

void NotificationPopupPresenter::Dispose() {
    BasePopupPresenter::Dispose();
    RemoveListeners();
}

void NotificationPopupPresenter::RemoveListeners() {
    // A button destroyed in the meantime yields null from its handle and is skipped. Clearing the
    // list makes a second call, such as the destructor's after Dispose, do nothing.
    for (auto& l : listeners_)
        if (auto* b = l.button.Get()) b->OnClick().RemoveListener(l.id);
    listeners_.clear();
}

RP_REGISTRATION(UIModule, NotificationPopupPresenter) {
    registry
        .Add<NotificationPopupPresenter>(
            "NotificationPopupPresenter",
            "Tovarin.Scripts.UIModule.CommonScreen.NotificationPopupPresenter")
        .Meta(PopupInfoAttribute("UIPopupNotice", true, false, true));
}

}  // namespace Tovarin::Scripts::UIModule::CommonScreen
