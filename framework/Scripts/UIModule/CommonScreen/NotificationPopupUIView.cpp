/*
 * Keeps the popup view's seven child handles right whether the view is bound by child name, copied
 * or cloned. The copy constructor takes the handles unchanged, so a fresh copy still refers to the
 * source's children until OnCloned swaps each one through the clone map. A handle added to the
 * class needs a line in the constructor, OnCloned, BindViewFields and Register alike.
 */
#include "framework/Scripts/UIModule/CommonScreen/NotificationPopupUIView.h"

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"

namespace Tovarin::Scripts::UIModule::CommonScreen {

NotificationPopupUIView::NotificationPopupUIView(const NotificationPopupUIView& other)
    : BaseView(other),
      txtTitle(other.txtTitle),
      txtContent(other.txtContent),
      btnOk(other.btnOk),
      btnOkNotice(other.btnOkNotice),
      btnCancel(other.btnCancel),
      noticeObj(other.noticeObj),
      closeObj(other.closeObj) {}

void NotificationPopupUIView::OnCloned(const Platform::CloneMap& map) {
    // This override replaces the base version, so the base's own clone step runs only because it
    // is called here.
    BaseView::OnCloned(map);
    txtTitle = map.Remap(txtTitle);
    txtContent = map.Remap(txtContent);
    btnOk = map.Remap(btnOk);
    btnOkNotice = map.Remap(btnOkNotice);
    btnCancel = map.Remap(btnCancel);
    noticeObj = map.Remap(noticeObj);
    closeObj = map.Remap(closeObj);
}

// The names are plain strings, so the compiler cannot catch one that differs from the child it
// should find.
void NotificationPopupUIView::BindViewFields() {
    BindChild(txtTitle, "txtTitle");
    BindChild(txtContent, "txtContent");
    BindChild(btnOk, "btnOk");
    BindChild(btnOkNotice, "btnOkNotice");
    BindChild(btnCancel, "btnCancel");
    BindChild(noticeObj, "noticeObj");
    BindChild(closeObj, "closeObj");
}

void NotificationPopupUIView::Register(Platform::Registry& registry) {
    auto b = registry.Add<NotificationPopupUIView>(
        "NotificationPopupUIView", "Tovarin.Scripts.UIModule.CommonScreen.NotificationPopupUIView");
    // The declared base is Component, not BaseView, so BaseView's fields are added to this class's
    // own entry by RegisterFields.
    b.Base<Platform::Component>();
    BaseView::RegisterFields(b);
    b.Field("txtTitle", &NotificationPopupUIView::txtTitle)
        .Field("txtContent", &NotificationPopupUIView::txtContent)
        .Field("btnOk", &NotificationPopupUIView::btnOk)
        .Field("btnOkNotice", &NotificationPopupUIView::btnOkNotice)
        .Field("btnCancel", &NotificationPopupUIView::btnCancel)
        .Field("noticeObj", &NotificationPopupUIView::noticeObj)
        .Field("closeObj", &NotificationPopupUIView::closeObj);
}

// Its fields are private, so the class registers itself.
RP_REGISTER_CLASS(UIModule, NotificationPopupUIView)

}  // namespace Tovarin::Scripts::UIModule::CommonScreen
