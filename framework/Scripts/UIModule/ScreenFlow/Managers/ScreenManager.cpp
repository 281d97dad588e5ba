/*
 * Keeps the stack of open screens and makes their presenters on request. GetScreen creates or
 * finds a presenter and attaches its view, but does not put it on the stack; that happens when the
 * presenter's show signal reaches OnShowScreen, and a close signal takes it off again. Closing
 * methods therefore only ask presenters to close and let the signal do the bookkeeping. The stack,
 * the current and previous presenter and the per-class maps are changed together by these
 * handlers, so the order of steps inside them matters.
 */
#include "framework/Scripts/UIModule/ScreenFlow/Managers/ScreenManager.h"

#include <algorithm>
#include <exception>

#include "framework/Scripts/UIModule/CommonScreen/NotificationPopupPresenter.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/BasePopupPresenter.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/View/IScreenView.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "framework/Scripts/Utilities/Binding/ContainerBindingUtils.h"
#include "platform/async/TaskCombinators.h"
#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProjectContext.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/input/KeyInput.h"

namespace Tovarin::Scripts::UIModule::ScreenFlow::Managers {

using namespace Signals;
using BaseScreen::Presenter::IPopupPresenter;
using BaseScreen::Presenter::IScreenPresenter;
using BaseScreen::Presenter::ScreenStatus;
using BaseScreen::View::IScreenView;

namespace {

// Decided by the interface the presenter implements, not by its screen info record.
bool IsPopup(const IScreenPresenter& p) {
    return dynamic_cast<const IPopupPresenter*>(&p) != nullptr;
}

}  // namespace

ScreenManager::ScreenManager(
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<::Tovarin::Scripts::Utilities::LogService::ILogService> logService,
    std::shared_ptr<AssetLibrary::IGameAssets> gameAssets) {
    Init(std::move(signalBus), std::move(logService), std::move(gameAssets));
}

// Cancelling first makes suspended requests throw when they resume. The subscriptions must go as
// well, because their callbacks hold a plain pointer to this object.
ScreenManager::~ScreenManager() {
    lifetime_.Cancel();
    Dispose();
}

void ScreenManager::Init(
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<::Tovarin::Scripts::Utilities::LogService::ILogService> logService,
    std::shared_ptr<AssetLibrary::IGameAssets> gameAssets) {
    // Makes a repeated Init possible: the old tokens are removed from the old bus before
    // signalBus_ is replaced. Otherwise each signal from that bus would still be handled here,
    // twice if the same bus is passed again.
    Dispose();
    signalBus_ = std::move(signalBus);
    logService_ = std::move(logService);
    gameAssets_ = std::move(gameAssets);
    activeScreens_.clear();
    typeToLoadedScreenPresenter_.clear();
    typeToPendingScreen_.clear();
    // Only the bus is required here. A missing asset library is reported when a view has to be
    // loaded, and a missing log service just silences the error in OnManualInitScreen.
    if (!signalBus_)
        throw Platform::ArgumentMissingError("the screen manager needs the signal bus");
    tokens_.push_back(
        signalBus_->Subscribe<StartLoadingNewSceneSignal>([this] { CleanUpAllScreen(); }));
    tokens_.push_back(signalBus_->Subscribe<ScreenShowSignal>(
        [this](const ScreenShowSignal& s) { OnShowScreen(s); }));
    tokens_.push_back(signalBus_->Subscribe<ScreenCloseSignal>(
        [this](const ScreenCloseSignal& s) { OnCloseScreen(s); }));
    tokens_.push_back(signalBus_->Subscribe<ManualInitScreenSignal>(
        [this](const ManualInitScreenSignal& s) { OnManualInitScreen(s); }));
    tokens_.push_back(signalBus_->Subscribe<ScreenSelfDestroyedSignal>(
        [this](const ScreenSelfDestroyedSignal& s) { OnDestroyScreen(s); }));
    tokens_.push_back(
        signalBus_->Subscribe<PopupBlurBgShowedSignal>([this] { OnPopupBlurBgShowed(); }));
}

// Clearing the tokens makes a second call harmless, which the destructor relies on when Dispose
// has already run.
void ScreenManager::Dispose() {
    if (signalBus_)
        for (const auto& token : tokens_) signalBus_->TryUnsubscribe(token);
    tokens_.clear();
}

// Tries the container given by ContainerBindingUtils, then the active scene's, then that of the
// first loaded scene having one, and finally the project's. The result is null only when there is
// no project context either.
Platform::DiContainer* ScreenManager::CurrentContainer() {
    if (auto* c =
            ::Tovarin::Scripts::Utilities::Extension::ContainerBindingUtils::GetCurrentContainer())
        return c;
    Platform::ProjectContext* project = Platform::ProjectContext::Current();
    if (!project) return nullptr;
    if (auto* app = Platform::Application::Current()) {
        if (auto* scene = app->Scenes().GetActiveScene())
            if (auto* c = project->SceneContainer(*scene)) return c;
        for (auto* scene : app->Scenes().LoadedScenes())
            if (auto* c = project->SceneContainer(*scene)) return c;
    }
    return &project->Container();
}

Managers::RootUICanvas* ScreenManager::RootUICanvas() const {
    return canvas_.Get();
}
// Inside the class the plain name RootUICanvas means the getter, so the type needs its Managers::
// prefix.
void ScreenManager::SetRootUICanvas(Managers::RootUICanvas* canvas) {
    canvas_ = canvas;
}

// Only popups can go to the overlay root; the IsOverlay flag of an ordinary screen is not looked
// at, and a popup without a record goes to the show root.
Platform::Transform* ScreenManager::RootOf(const IScreenPresenter& presenter) const {
    if (IsPopup(presenter)) {
        auto info = BaseScreen::Presenter::FindScreenInfo(typeid(presenter));
        if (info && info->IsOverlay) return CurrentOverlayRoot();
    }
    return CurrentRootScreen();
}

// Gives one presenter per class. A loaded one is returned at once, and requests made during a
// creation join it: the first request starts creation 1, a second one finds it pending and awaits
// the same task, and both receive the same presenter.
Platform::Task<ScreenManager::PresenterPtr> ScreenManager::GetScreen(
    const ScreenClass& screenClass) {
    const std::type_index type = screenClass.type;
    if (auto it = typeToLoadedScreenPresenter_.find(type); it != typeToLoadedScreenPresenter_.end())
        co_return it->second;
    Platform::Task<PresenterPtr> creation;
    std::uint64_t id = 0;
    if (auto it = typeToPendingScreen_.find(type); it != typeToPendingScreen_.end()) {
        // The task is copied out of the map, because another waiter may erase the entry while this
        // one is suspended.
        creation = it->second.creation;
        id = it->second.id;
    } else {
        id = ++nextCreation_;
        creation = Create(screenClass);
        typeToPendingScreen_.insert_or_assign(type, Pending{id, creation});
    }
    Platform::CancellationToken alive = lifetime_.Token();
    // The id keeps a late waiter from erasing a newer creation. Say two requests share creation 1
    // and it fails: the first resumes, erases it, and its caller retries as creation 2. The second
    // then finds id 2 instead of 1 and leaves the entry alone.
    auto forget = [this, type, id] {
        auto it = typeToPendingScreen_.find(type);
        if (it != typeToPendingScreen_.end() && it->second.id == id) typeToPendingScreen_.erase(it);
    };
    PresenterPtr presenter;
    // Held rather than handled in the catch block, so that success and failure share the checks
    // below and cancellation takes precedence over the creation's own error.
    std::exception_ptr failure;
    try {
        presenter = co_await creation;
    } catch (...) {
        failure = std::current_exception();
    }
    // Whatever ended the creation, a request of a manager that is gone is cancelled.
    alive.ThrowIfCancellationRequested();
    // A failed creation is not kept: the next request starts a new one.
    forget();
    if (failure) std::rethrow_exception(failure);
    co_return presenter;
}

// Takes the class by value, since the caller's reference may not outlive the wait for the view.
// The presenter is registered only in the last step, so a failure on the way leaves no loaded
// entry behind.
Platform::Task<ScreenManager::PresenterPtr> ScreenManager::Create(ScreenClass screenClass) {
    Platform::DiContainer* container = CurrentContainer();
    if (!container)
        throw Platform::InvalidOperationError("no container to create " + screenClass.name + " in");
    PresenterPtr presenter = screenClass.create(*container);
    auto info = BaseScreen::Presenter::FindScreenInfo(screenClass.type);
    if (!info)
        throw Platform::KeyNotFoundError(screenClass.name +
                                         " has no ScreenInfoAttribute (its view key is unknown)");
    if (!gameAssets_)
        throw Platform::InvalidOperationError("the screen manager has no asset library");
    auto handle =
        gameAssets_->LoadAssetAsync<Platform::GameObject>(info->AssetScreenPath, true, "");
    if (!handle.IsValid())
        throw Platform::KeyNotFoundError("the view " + info->AssetScreenPath + " of " +
                                         screenClass.name + " cannot be loaded");
    Platform::CancellationToken alive = lifetime_.Token();
    auto load = handle.ToTask();
    std::shared_ptr<Platform::GameObject> viewTemplate = co_await load;
    // The load may end after the manager is gone (at shutdown it resumes from the drain).
    alive.ThrowIfCancellationRequested();
    if (!viewTemplate)
        throw Platform::KeyNotFoundError("the view " + info->AssetScreenPath + " of " +
                                         screenClass.name + " gave no object");
    // The root is looked up after the load, so the view lands under the root that is set now, not
    // the one set when the request was made.
    Platform::GameObject* copy =
        Platform::Object::Instantiate(viewTemplate.get(), RootOf(*presenter));
    auto* view = copy ? copy->GetComponent<IScreenView>() : nullptr;
    if (!view) {
        // Without this, a failed creation would leave a stray copy under the root.
        if (copy) Platform::Object::DestroyImmediate(copy);
        throw Platform::InvalidCastError("the view " + info->AssetScreenPath + " of " +
                                         screenClass.name + " has no IScreenView component");
    }
    presenter->SetView(view);
    // Registered before GetScreen drops the pending entry, so there is no moment at which a
    // finished class is in neither map and would be created twice.
    typeToLoadedScreenPresenter_.insert_or_assign(screenClass.type, presenter);
    co_return presenter;
}

Platform::Task<> ScreenManager::CloseCurrentScreen() {
    if (activeScreens_.empty()) co_return;
    // A copy of the pointer, because the close signal pops the stack while this coroutine still
    // awaits the presenter.
    PresenterPtr top = activeScreens_.back();
    co_await top->CloseViewAsync();
}

void ScreenManager::CloseAllScreen() {
    auto copy = activeScreens_;
    // Emptied before the closes start. With [A, B] still on the stack, closing B would make
    // OnCloseScreen bring A back; with an empty stack it only moves the view to the hidden root.
    activeScreens_.clear();
    for (auto& p : copy) p->CloseViewAsync().Forget();
    currentActiveScreen_.SetValue(nullptr);
    previousActiveScreen_ = nullptr;
}

Platform::Task<> ScreenManager::CloseAllScreenAsync() {
    auto copy = activeScreens_;
    activeScreens_.clear();
    // All closes are started before the first is awaited, so they overlap. If one fails, the error
    // reaches the caller, but the others have already been started.
    std::vector<Platform::Task<>> closes;
    closes.reserve(copy.size());
    for (auto& p : copy) closes.push_back(p->CloseViewAsync());
    currentActiveScreen_.SetValue(nullptr);
    previousActiveScreen_ = nullptr;
    for (auto& close : closes) co_await close;
}

// Unlike the closing methods, this runs no close on the presenters: it forgets all of them and
// disposes only those still Opened.
void ScreenManager::CleanUpAllScreen() {
    activeScreens_.clear();
    currentActiveScreen_.SetValue(nullptr);
    previousActiveScreen_ = nullptr;
    // Iterates over a moved-out map, so a Dispose that leads back to OnDestroyScreen cannot erase
    // from the container being walked. The clear is needed because a moved-from map has no
    // guaranteed content.
    auto known = std::move(typeToLoadedScreenPresenter_);
    typeToLoadedScreenPresenter_.clear();
    for (auto& [type, p] : known)
        if (p && p->ScreenStatus() == ScreenStatus::Opened) p->Dispose();
}

void ScreenManager::QuitApplication() {
    if (auto* app = Platform::Application::Current()) app->Quit(0);
}

void ScreenManager::Update() {
    if (!enableBackToClose_) return;
    Platform::KeyInput* keys = Platform::KeyInput::Current();
    if (!keys || !keys->GetBackDown()) return;
    // With two presenters the top one closes; with one the question opens. Once that popup has
    // joined the stack the count is two, so another back press closes it.
    if (activeScreens_.size() > 1) {
        Platform::Console::Log("Close last screen");
        activeScreens_.back()->CloseViewAsync().Forget();
        return;
    }
    Platform::Console::Log("Show popup confirm quit app");
    CommonScreen::NotificationPopupModel model;
    model.Title = "Are you sure?";
    model.Content = "Do you really want to quit?";
    model.Type = CommonScreen::NotificationType::Option;
    // The quit needs nothing of the manager, so the popup may outlive it safely.
    model.OkNoticeAction = [] {
        if (auto* app = Platform::Application::Current()) app->Quit(0);
    };
    OpenScreen<CommonScreen::NotificationPopupPresenter, CommonScreen::NotificationPopupModel>(
        std::move(model))
        .Forget();
}

// Compares pointers, and does nothing if the presenter is not on the stack.
void ScreenManager::RemoveFromStack(const PresenterPtr& presenter) {
    std::erase(activeScreens_, presenter);
}

void ScreenManager::OnShowScreen(const ScreenShowSignal& signal) {
    PresenterPtr presenter = signal.ScreenPresenter;
    if (!presenter) return;
    // Must be read before the next line overwrites it. It is null after the top was closed,
    // because OnCloseScreen clears the current presenter.
    previousActiveScreen_ = currentActiveScreen_.Value();
    currentActiveScreen_.SetValue(presenter);
    presenter->SetViewParent(RootOf(*presenter));
    // A presenter shown again moves to the top instead of appearing twice: showing A on [A, B]
    // gives [B, A].
    RemoveFromStack(presenter);
    activeScreens_.push_back(presenter);
    PresenterPtr previous = previousActiveScreen_;
    if (!previous || previous == presenter) return;
    // The new presenter is already on top here, so the previous one's close signal takes the
    // branch that only removes it. Were the previous one still on top, its close would reopen the
    // screen below.
    if (presenter->IsClosePrevious()) {
        previous->CloseViewAsync().Forget();
        previousActiveScreen_ = nullptr;
        return;
    }
    previous->OnOverlap();
    // Under a popup the previous screen stays visible; OnPopupBlurBgShowed may hide it later.
    if (!IsPopup(*presenter)) previous->HideView();
}

void ScreenManager::OnCloseScreen(const ScreenCloseSignal& signal) {
    PresenterPtr closed = signal.ScreenPresenter;
    if (!closed) return;
    if (!activeScreens_.empty() && activeScreens_.back() == closed) {
        // Cleared before the screen below is shown, so that OnShowScreen sees no previous
        // presenter and does not overlap or hide the one that is just closing.
        currentActiveScreen_.SetValue(nullptr);
        activeScreens_.pop_back();
        if (!activeScreens_.empty()) {
            PresenterPtr top = activeScreens_.back();
            if (top->ScreenStatus() != ScreenStatus::Opened) {
                top->OpenViewAsync().Forget();
            } else {
                // Straight to the handler: other listeners hear nothing of this re-show.
                OnShowScreen(ScreenShowSignal{top});
            }
        }
    } else {
        // Covers a presenter lower in the stack and one already taken off by CloseAllScreen. The
        // current presenter is left as it is.
        RemoveFromStack(closed);
    }
    closed->SetViewParent(CurrentHiddenRoot());
}

void ScreenManager::OnManualInitScreen(const ManualInitScreenSignal& signal) {
    PresenterPtr presenter = signal.ScreenPresenter;
    if (!presenter) return;
    const std::type_index type = typeid(*presenter);
    // The first presenter registered for a class stays; a later one is ignored, without attaching
    // its view.
    if (typeToLoadedScreenPresenter_.contains(type)) return;
    typeToLoadedScreenPresenter_.insert_or_assign(type, presenter);
    auto info = BaseScreen::Presenter::FindScreenInfo(type);
    // Without a screen info record, the object has to carry the simple class name.
    const std::string key =
        info ? info->AssetScreenPath : ::UIModule::ScreenFlow::ScreenHelper::SimpleName(type);
    Platform::Transform* root = CurrentRootScreen();
    Platform::Transform* child = nullptr;
    // Looks only at direct children and takes the first one whose name matches. A missing root, a
    // missing child and a child without IScreenView all end in the same logged error.
    if (root)
        for (Platform::Transform* t : root->Children())
            if (t->Name() == key) {
                child = t;
                break;
            }
    IScreenView* view = child ? child->GetComponent<IScreenView>() : nullptr;
    if (!view) {
        if (logService_)
            logService_->Error("The " + key +
                               " object may be not instantiated in the RootUICanvas!!!");
        return;
    }
    presenter->SetView(view);
    if (signal.IncludingBindData) presenter->BindData().Forget();
}

void ScreenManager::OnDestroyScreen(const ScreenSelfDestroyedSignal& signal) {
    PresenterPtr presenter = signal.ScreenPresenter;
    if (!presenter) return;
    if (previousActiveScreen_ == presenter) previousActiveScreen_ = nullptr;
    auto it = typeToLoadedScreenPresenter_.find(typeid(*presenter));
    // The entry goes only if it still holds this very presenter; a newer one of the same class
    // stays registered.
    if (it != typeToLoadedScreenPresenter_.end() && it->second == presenter)
        typeToLoadedScreenPresenter_.erase(it);
    RemoveFromStack(presenter);
}

void ScreenManager::OnPopupBlurBgShowed() {
    // The status check avoids hiding a screen twice. The pointer is null when the popup replaced
    // its predecessor through IsClosePrevious.
    if (previousActiveScreen_ && previousActiveScreen_->ScreenStatus() != ScreenStatus::Hide)
        previousActiveScreen_->HideView();
}

}  // namespace Tovarin::Scripts::UIModule::ScreenFlow::Managers
