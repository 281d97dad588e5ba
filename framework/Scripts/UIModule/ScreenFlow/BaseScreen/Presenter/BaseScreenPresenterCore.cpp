/*
 * Drives a presenter and its view through opening, closing, hiding and destroying, firing bus
 * signals along the way. SetView attaches the view and arranges for OnViewReady; without a live
 * view, opening and closing still change the status and fire their signals. Each transition sets
 * the status before it awaits or calls out, so a repeated request returns early. The view can be
 * destroyed at any moment, so methods fetch it from the handle when needed and check for null.
 */
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/BaseScreenPresenterCore.h"

#include "framework/Scripts/UIModule/ScreenFlow/ScreenHelper.h"
#include "framework/Scripts/UIModule/ScreenFlow/Signals/ScreenSignals.h"
#include "platform/async/Awaitables.h"
#include "platform/core/Errors.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Transform.h"

namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter {

using namespace ScreenFlow::Signals;

BaseScreenPresenterCore::BaseScreenPresenterCore(std::shared_ptr<Platform::SignalBus> signalBus)
    : signalBus_(std::move(signalBus)) {
    // Checked once here because the later Fire calls use the bus without a null test.
    if (!signalBus_)
        throw Platform::ArgumentMissingError("a screen presenter needs the signal bus");
}

BaseScreenPresenterCore::~BaseScreenPresenterCore() {
    // An id of 0 means that no callback is registered. Once the view is gone the handle gives null
    // and nothing is left to unregister.
    if (auto* v = view_.Get(); v && destroyCallbackId_ != 0)
        v->RemoveViewDidDestroy(destroyCallbackId_);
}

void BaseScreenPresenterCore::InjectFields(Platform::DiContainer& container) {
    // A model presenter's constructor may already have set a logger, and that one is kept.
    if (!logger_)
        logger_ = container.TryResolve<::Tovarin::Scripts::Utilities::LogService::ILogService>();
}

void BaseScreenPresenterCore::SetView(MVP::IUIView* viewInstance) {
    if (!viewInstance) throw Platform::ArgumentMissingError("SetView needs a view");
    // Runs before any member changes, so a rejected view leaves the previous one attached.
    if (!AcceptsView(viewInstance))
        throw Platform::InvalidCastError(
            "the view given to " + ::UIModule::ScreenFlow::ScreenHelper::SimpleName(typeid(*this)) +
            " is not a " + ::UIModule::ScreenFlow::ScreenHelper::SimpleName(ViewType()));
    auto* screenView = dynamic_cast<View::IScreenView*>(viewInstance);
    if (auto* old = view_.Get(); old && destroyCallbackId_ != 0 && old != screenView)
        old->RemoveViewDidDestroy(destroyCallbackId_);
    destroyCallbackId_ = 0;
    view_ = Platform::Handle<View::IScreenView>(screenView);
    screenId_ = ::UIModule::ScreenFlow::ScreenHelper::GetScreenId(ViewType());
    if (screenView->IsReadyToUse()) {
        OnViewReady();
    } else {
        StartWaitForReady();
    }
}

void BaseScreenPresenterCore::StartWaitForReady() {
    // Checked once per frame; a view that is replaced or destroyed first never reports.
    auto weak = weak_from_this();
    Platform::Handle<View::IScreenView> view = view_;
    // The values are passed as parameters, not captured: parameters are copied into the coroutine
    // frame, while captures would die with this temporary lambda at the first suspension.
    [](std::weak_ptr<IScreenPresenter> weak, Platform::Handle<View::IScreenView> view,
       BaseScreenPresenterCore* raw) -> Platform::Task<> {
        do {
            co_await Platform::NextFrame();
        } while (view.IsAlive() && !view->IsReadyToUse());
        // The lock comes before any use of raw, and self then keeps the presenter alive during
        // OnViewReady.
        auto self = weak.lock();
        if (!self || !view.IsAlive() || raw->view_ != view) co_return;
        raw->OnViewReady();
    }(weak, view, this)
                                            .Forget();
}

void BaseScreenPresenterCore::OnViewReady() {
    auto* v = view_.Get();
    // The id test makes a second call harmless: one destroy callback stays registered, not two.
    if (!v || destroyCallbackId_ != 0) return;
    // The destructor removes the callback, so `this` outlives every call of it.
    destroyCallbackId_ = v->AddViewDidDestroy([this] { OnViewDestroyed(); });
}

void BaseScreenPresenterCore::OnViewDestroyed() {
    destroyCallbackId_ = 0;
    signalBus_->Fire(ScreenSelfDestroyedSignal{Self()});
}

void BaseScreenPresenterCore::SetViewParent(Platform::Transform* parent) {
    if (!parent) {
        if (logger_) logger_->LogWithColor("is null", Platform::Color(0, 1, 0, 1));
        return;
    }
    if (auto* v = view_.Get())
        if (auto* rt = v->RectTransform()) rt->SetParent(parent, true);
}

Platform::Transform* BaseScreenPresenterCore::GetViewParent() const {
    auto* rt = CurrentTransform();
    return rt ? rt->Parent() : nullptr;
}

Platform::Transform* BaseScreenPresenterCore::CurrentTransform() const {
    auto* v = view_.Get();
    return v ? v->RectTransform() : nullptr;
}

int BaseScreenPresenterCore::ViewSiblingIndex() const {
    auto* rt = CurrentTransform();
    // -1 tells "no view" apart from index 0, the first sibling.
    return rt ? rt->GetSiblingIndex() : -1;
}

void BaseScreenPresenterCore::SetViewSiblingIndex(int index) {
    if (auto* rt = CurrentTransform()) rt->SetSiblingIndex(index);
}

Platform::Task<> BaseScreenPresenterCore::OpenViewAsync() {
    auto keep = Self();
    // Binding precedes OpenCore's status check, so reopening an Opened screen refreshes its data
    // but fires no signal.
    co_await BindData();
    co_await OpenCore(false);
}

Platform::Task<> BaseScreenPresenterCore::OpenCore(bool popup) {
    // Holds shared ownership in the coroutine frame, so the presenter survives its suspensions
    // even if every other owner lets go.
    auto keep = Self();
    if (status_ == Presenter::ScreenStatus::Opened) co_return;
    status_ = Presenter::ScreenStatus::Opened;
    signalBus_->Fire(ScreenShowSignal{keep});
    if (popup) {
        signalBus_->Fire(PopupShowedSignal{keep});
        co_await Platform::EndOfFrame();
    }
    // Fetched only after the popup's wait, since the view may have been destroyed during that
    // frame.
    if (auto* v = view_.Get()) co_await v->Open();
}

Platform::Task<> BaseScreenPresenterCore::CloseViewAsync() {
    return CloseCore(false);
}

Platform::Task<> BaseScreenPresenterCore::CloseCore(bool popup) {
    auto keep = Self();
    if (status_ == Presenter::ScreenStatus::Closed) co_return;
    // Set before the await, so a second close made while the view is still closing returns without
    // firing the signals twice.
    status_ = Presenter::ScreenStatus::Closed;
    if (auto* v = view_.Get()) co_await v->Close();
    if (popup) signalBus_->Fire(PopupHiddenSignal{keep});
    signalBus_->Fire(ScreenCloseSignal{keep});
    Dispose();
}

void BaseScreenPresenterCore::CloseView() {
    // Does not wait for the closing to finish; callers that depend on the end await CloseViewAsync
    // instead. The call is virtual, so a popup closes by its own form.
    CloseViewAsync().Forget();
}

void BaseScreenPresenterCore::HideView() {
    HideCore(false);
}

void BaseScreenPresenterCore::HideCore(bool popup) {
    if (status_ == Presenter::ScreenStatus::Hide) return;
    // A destroyed presenter's view is gone or going; popups are not told either.
    if (status_ == Presenter::ScreenStatus::Destroyed) return;
    status_ = Presenter::ScreenStatus::Hide;
    if (auto* v = view_.Get()) v->Hide();
    if (popup) signalBus_->Fire(PopupHiddenSignal{Self()});
    // Hide does not block a later CloseCore or DestroyView, which dispose again, so a Dispose
    // override must tolerate repeated calls.
    Dispose();
}

void BaseScreenPresenterCore::DestroyView() {
    if (status_ == Presenter::ScreenStatus::Destroyed) return;
    status_ = Presenter::ScreenStatus::Destroyed;
    auto* v = view_.Get();
    if (!v) return;
    // Comes before DestroySelf so that a Dispose override can still reach the view.
    Dispose();
    v->DestroySelf();
}

}  // namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter
