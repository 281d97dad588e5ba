#pragma once
// Item contracts: an item (a list or grid cell, a reward icon, a quest row) is a presenter bound
// to a view component. Items have no status, no signals and no stack: the owner makes or hands
// the view, binds a model as often as it needs and disposes the presenter when it drops it.
#include "framework/Scripts/UIModule/MVP/IUIView.h"
#include "platform/async/Task.h"

namespace Platform {
class Transform;
}

namespace Tovarin::Scripts::UIModule::MVP {

class IUIItemPresenter {
public:
    virtual ~IUIItemPresenter() = default;
    // Shows or hides the view's object; does nothing by default.
    virtual void SetActiveView(bool value) { (void)value; }
};

// An item presenter of view TView bound to models of TModel.
template <class TView, class TModel>
class IUIItemPresenterOf : public virtual IUIItemPresenter, public virtual IUIPresenter {
public:
    virtual Platform::Task<> SetView(Platform::Transform* parent) = 0;
    virtual void SetView(TView* viewInstance) = 0;
    virtual void BindData(TModel param) = 0;
    using IUIPresenter::SetView;
};

}  // namespace Tovarin::Scripts::UIModule::MVP
