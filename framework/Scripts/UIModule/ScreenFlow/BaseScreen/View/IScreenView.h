#pragma once
// IScreenView: what a screen or popup presenter needs of its view. BaseView is the standard
// implementation; tests may supply their own.
//
// A view is an engine component on the root object of the screen's UI. It is invisible from its
// creation until Open() or Show(), and again after Close() or Hide(). Open() and Close() play the
// view's animations and complete when they end. The callbacks are called on the main thread:
// ViewDidOpen at the end of Open(), ViewDidClose at the end of Close(), ViewDidDestroy when the
// view's object is destroyed. Add... returns an id for Remove...; removing an unknown id does
// nothing.
#include <functional>

#include "framework/Scripts/UIModule/MVP/IUIView.h"
#include "platform/async/Task.h"

namespace Platform {
class Transform;
}

namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View {

class IScreenView : public MVP::IUIView {
public:
    // The view's node in the UI hierarchy.
    virtual Platform::Transform* RectTransform() const = 0;
    // True once the view has finished its own set-up; never false again.
    virtual bool IsReadyToUse() const = 0;
    virtual Platform::Task<> Open() = 0;
    virtual Platform::Task<> Close() = 0;
    virtual void Hide() = 0;
    virtual void Show() = 0;
    virtual void DestroySelf() = 0;
    virtual int AddViewDidClose(std::function<void()> callback) = 0;
    virtual void RemoveViewDidClose(int id) = 0;
    virtual int AddViewDidOpen(std::function<void()> callback) = 0;
    virtual void RemoveViewDidOpen(int id) = 0;
    virtual int AddViewDidDestroy(std::function<void()> callback) = 0;
    virtual void RemoveViewDidDestroy(int id) = 0;
};

}  // namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View
