#pragma once
// NotificationPopupUIView: the notice popup's view (view key "UIPopupNotice"). Its child
// bindings (BaseView.h): txtTitle, txtContent (Text), btnOk, btnOkNotice, btnCancel (Button),
// noticeObj (the group shown for Option) and closeObj (the group shown for Close).
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/View/BaseView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Platform {
class Registry;
}

namespace Tovarin::Scripts::UIModule::CommonScreen {

class NotificationPopupUIView : public ScreenFlow::BaseScreen::View::BaseView {
public:
    NotificationPopupUIView() = default;
    NotificationPopupUIView(const NotificationPopupUIView& other);

    Platform::Text* TxtTitle() const { return txtTitle.Get(); }
    Platform::Text* TxtContent() const { return txtContent.Get(); }
    Platform::Button* BtnOk() const { return btnOk.Get(); }
    Platform::Button* BtnOkNotice() const { return btnOkNotice.Get(); }
    Platform::Button* BtnCancel() const { return btnCancel.Get(); }
    Platform::GameObject* NoticeObj() const { return noticeObj.Get(); }
    Platform::GameObject* CloseObj() const { return closeObj.Get(); }

    Platform::Handle<Platform::Text> txtTitle;
    Platform::Handle<Platform::Text> txtContent;
    Platform::Handle<Platform::Button> btnOk;
    Platform::Handle<Platform::Button> btnOkNotice;
    Platform::Handle<Platform::Button> btnCancel;
    Platform::Handle<Platform::GameObject> noticeObj;
    Platform::Handle<Platform::GameObject> closeObj;

    static void Register(Platform::Registry& registry);

protected:
    void BindViewFields() override;
    void OnCloned(const Platform::CloneMap& map) override;
};

}  // namespace Tovarin::Scripts::UIModule::CommonScreen
