#pragma once
// BaseScreenPresenterCore: the class-independent part of BaseScreenPresenter<TView>: the status
// lifecycle and its signals. Concrete presenters derive from BaseScreenPresenter<TView> (or its
// model form), never from this class directly.
//
// Lifecycle (every step on the main thread; waits resume there):
//   OpenViewAsync   BindData (always, also when already Opened); if not Opened: status Opened,
//                   ScreenShowSignal (the manager updates its stack inside the fire), view Open.
//   CloseViewAsync  if not Closed: status Closed, view Close, ScreenCloseSignal, Dispose.
//   HideView        unless Hide or Destroyed: status Hide, view Hide, Dispose.
//   DestroyView     unless Destroyed: status Destroyed; when the view still exists, Dispose and
//                   the view destroys itself.
// Failures: an exception in BindData ends the open before any status change or signal; one in
// the view's Open ends it after the signal; one in the view's Close leaves the status Closed
// without ScreenCloseSignal and without Dispose. Opens and closes are not serialised.
//
// The presenter keeps itself alive (through shared ownership) while one of its operations waits,
// so a scene change that forgets it mid-animation never leaves a dangling operation. The view is
// held by a generation-checked handle: once its object is gone View() is null and the view steps
// are skipped.
#include <memory>
#include <string>
#include <typeindex>

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/IScreenPresenter.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/View/IScreenView.h"
#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "platform/di/Inject.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Handle.h"

namespace Platform {
class DiContainer;
}

namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter {

class BaseScreenPresenterCore : public IScreenPresenter {
public:
    using Inject = Platform::Deps<Platform::SignalBus>;

    explicit BaseScreenPresenterCore(std::shared_ptr<Platform::SignalBus> signalBus);
    ~BaseScreenPresenterCore() override;

    const std::string& ScreenId() const final { return screenId_; }
    bool IsClosePrevious() const override { return isClosePrevious_; }
    virtual void SetIsClosePrevious(bool value) { isClosePrevious_ = value; }
    Presenter::ScreenStatus ScreenStatus() const final { return status_; }

    void SetView(MVP::IUIView* viewInstance) final;
    void SetViewParent(Platform::Transform* parent) final;
    Platform::Transform* GetViewParent() const final;
    Platform::Transform* CurrentTransform() const final;
    int ViewSiblingIndex() const final;
    void SetViewSiblingIndex(int index) final;

    void Initialize() override {}
    Platform::Task<> OpenViewAsync() override;
    Platform::Task<> CloseViewAsync() override;
    void CloseView() override;
    void HideView() override;
    void DestroyView() override;
    void OnOverlap() override {}
    virtual void OnViewReady();
    virtual void OnViewDestroyed();
    void Dispose() override {}

    // Field injection: the container-made presenter receives the log service right after
    // construction (ScreenPresenterFactory does it).
    virtual void InjectFields(Platform::DiContainer& container);
    void SetLogger(std::shared_ptr<::Tovarin::Scripts::Utilities::LogService::ILogService> logger) {
        logger_ = std::move(logger);
    }

    // The attached view, or null (none yet, or its object is gone).
    View::IScreenView* ScreenView() const { return view_.Get(); }
    const std::shared_ptr<Platform::SignalBus>& SignalBus() const { return signalBus_; }

protected:
    // The view class the subclass works with; checked by SetView and named in the screen id.
    virtual std::type_index ViewType() const = 0;
    virtual bool AcceptsView(MVP::IUIView* view) const = 0;
    // This presenter as shared by its owner (null when nobody shares it, e.g. on the stack).
    std::shared_ptr<IScreenPresenter> Self() { return weak_from_this().lock(); }
    void SetStatus(Presenter::ScreenStatus status) { status_ = status; }
    // The base open and close steps after BindData / around the view (popups insert theirs).
    Platform::Task<> OpenCore(bool popup);
    Platform::Task<> CloseCore(bool popup);
    void HideCore(bool popup);

    std::shared_ptr<::Tovarin::Scripts::Utilities::LogService::ILogService> logger_;

private:
    void StartWaitForReady();

    std::string screenId_;
    bool isClosePrevious_ = false;
    Presenter::ScreenStatus status_ = Presenter::ScreenStatus::Closed;
    Platform::Handle<View::IScreenView> view_;
    std::shared_ptr<Platform::SignalBus> signalBus_;
    int destroyCallbackId_ = 0;
};

}  // namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter
