#pragma once
// NotificationPopupPresenter: the framework's message box (an overlay popup, view key
// "UIPopupNotice", blur on, close on tap outside off).
//
// Each bind (every open) adds three click listeners (btnOk -> OkAction, btnOkNotice ->
// OkNoticeAction, btnCancel -> CloseView), shows the title and text, and shows noticeObj for
// Option or closeObj for Close; each Dispose (after every close and hide) removes them again, so
// a press runs its handler once however often the popup was shown.
//   CloseView()       "button_click", the popup's close (not awaited), then CloseAction, then
//                     CancelAction.
//   OkAction()        "button_click", CloseView() (so the click plays twice and both close
//                     callbacks run), then the model's OkAction. OkNoticeAction() likewise.
// Callbacks run after the close has started. Every click sound is a one-shot at volume 1
// (IAudioService::PlaySound(name, false, 1, 1, false)). Parts of the view that are missing
// (see BaseView's bindings) are left alone.
#include <memory>

#include "framework/Scripts/UIModule/CommonScreen/NotificationPopupModel.h"
#include "framework/Scripts/UIModule/CommonScreen/NotificationPopupUIView.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/BasePopupPresenter.h"
#include "framework/Scripts/Utilities/AudioService/IAudioService.h"

namespace Platform {
class Registry;
}

namespace Tovarin::Scripts::UIModule::CommonScreen {

class NotificationPopupPresenter
    : public ScreenFlow::BaseScreen::Presenter::BasePopupPresenter<NotificationPopupUIView,
                                                                   NotificationPopupModel> {
public:
    // The container reads the three dependencies from this constructor.
    NotificationPopupPresenter(
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<::Tovarin::Scripts::Utilities::LogService::ILogService> logService,
        std::shared_ptr<::Tovarin::Scripts::Utilities::IAudioService> audioService);
    ~NotificationPopupPresenter() override;

    using BasePopupPresenter::BindData;
    Platform::Task<> BindData(NotificationPopupModel model) override;
    void Init();
    void SetNotificationContent();
    void SwitchMode();
    void CloseView() override;
    void OkAction();
    void OkNoticeAction();
    void Dispose() override;

    std::shared_ptr<::Tovarin::Scripts::Utilities::IAudioService> audioManager;

private:
    void PlayClick();
    void RemoveListeners();
    struct Listener {
        Platform::Handle<Platform::Button> button;
        int id = 0;
    };
    void Listen(Platform::Button* button, std::function<void()> fn);
    std::vector<Listener> listeners_;
};

}  // namespace Tovarin::Scripts::UIModule::CommonScreen
