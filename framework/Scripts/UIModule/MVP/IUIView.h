#pragma once
// The two smallest contracts of the UI module: every view (screen views and list-item views) is
// an IUIView, every presenter takes its view through IUIPresenter::SetView. Views are engine
// components; presenters refer to them through generation-checked handles, never by keeping a
// raw pointer past the call.
namespace Tovarin::Scripts::UIModule::MVP {

// Marker of every view. Polymorphic so that a view can be found as a component and checked
// with dynamic_cast.
class IUIView {
public:
    virtual ~IUIView() = default;
};

class IUIPresenter {
public:
    virtual ~IUIPresenter() = default;
    // Attaches the view. A view of the wrong class is a programming error (InvalidCastError).
    virtual void SetView(IUIView* viewInstance) = 0;
};

}  // namespace Tovarin::Scripts::UIModule::MVP
