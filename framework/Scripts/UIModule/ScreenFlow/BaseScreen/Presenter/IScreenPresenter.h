#pragma once
// IScreenPresenter: the contract the screen manager drives for every screen and popup.
//
// A presenter is a plain object made by the current scene's container; the manager keeps it
// (shared ownership) until the next scene change. It is an IInitializable (Initialize runs once,
// right after creation) and has a Dispose step that runs after every close and hide and before a
// destroy, so it runs many times and the presenter is used again after it.
//
// IScreenPresenterWithModel<TModel> adds OpenView(model) for presenters opened with a model.
#include <memory>
#include <string>

#include "framework/Scripts/UIModule/MVP/IUIView.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenStatus.h"
#include "platform/async/Task.h"
#include "platform/di/Hooks.h"

namespace Platform {
class Transform;
}

namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter {

class IScreenPresenter : public MVP::IUIPresenter,
                         public Platform::IInitializable,
                         public Platform::IDisposableHook,
                         public std::enable_shared_from_this<IScreenPresenter> {
public:
    virtual const std::string& ScreenId() const = 0;
    virtual bool IsClosePrevious() const = 0;
    virtual Presenter::ScreenStatus ScreenStatus() const = 0;
    virtual void SetViewParent(Platform::Transform* parent) = 0;
    virtual Platform::Transform* GetViewParent() const = 0;
    virtual Platform::Transform* CurrentTransform() const = 0;
    virtual Platform::Task<> BindData() = 0;
    virtual Platform::Task<> OpenViewAsync() = 0;
    virtual Platform::Task<> CloseViewAsync() = 0;
    virtual void CloseView() = 0;
    virtual void HideView() = 0;
    virtual void DestroyView() = 0;
    virtual void OnOverlap() = 0;
    virtual int ViewSiblingIndex() const = 0;
    virtual void SetViewSiblingIndex(int index) = 0;
};

// The model form's own operation; implemented beside IScreenPresenter by the model bases.
template <class TModel>
class IScreenPresenterWithModel {
public:
    virtual ~IScreenPresenterWithModel() = default;
    virtual Platform::Task<> OpenView(TModel model) = 0;
};

}  // namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter
