#pragma once
// IScreenManager: the one service through which screens and popups are opened.
//
// It keeps the stack of the current scene's screens and popups (top = last), one presenter per
// presenter class (made by the current scene's container on the first request, with its view
// instantiated from the template named by the class's view-key record), and the current screen
// as an observable value (a subscriber gets the present value at once, then each change).
//
//   GetScreen<T>()          the presenter of class T, made on first request; concurrent requests
//                           share one creation. A creation that fails fails every request that
//                           shares it; the next request tries again.
//   OpenScreen<T>()         GetScreen, then OpenViewAsync. No presenter: the console error
//                           "The <T> screen does not exist" and a null result.
//   OpenScreen<T, M>(model) GetScreen, the view under its root, then OpenView(model).
//   CloseCurrentScreen()    closes the top, if any.
//   CloseAllScreen[Async]() empties the stack, closes every presenter that was on it (the async
//                           form waits for every close) and clears the current screen.
//   CleanUpAllScreen()      forgets every presenter (the Opened ones are disposed first); views
//                           are left to their scene. Runs when a scene change starts.
// The roots: views of screens and non-overlay popups go under CurrentRootScreen, of overlay
// popups under CurrentOverlayRoot, of closed screens under CurrentHiddenRoot.
#include <memory>
#include <string>
#include <typeindex>

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/IScreenPresenter.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenPresenterFactory.h"
#include "framework/Scripts/UIModule/ScreenFlow/ScreenHelper.h"
#include "platform/async/CancellationSource.h"
#include "platform/async/Task.h"
#include "platform/core/Console.h"
#include "platform/reactive/ReactiveProperty.h"

namespace Platform {
class DiContainer;
class Transform;
}  // namespace Platform

namespace Tovarin::Scripts::UIModule::ScreenFlow::Managers {

class RootUICanvas;

class IScreenManager {
public:
    using PresenterPtr = std::shared_ptr<BaseScreen::Presenter::IScreenPresenter>;
    // A presenter class as the manager sees it: its identity, its simple name and how the
    // container makes one.
    struct ScreenClass {
        std::type_index type;
        std::string name;
        std::function<PresenterPtr(Platform::DiContainer&)> create;

        template <class T>
        static ScreenClass Of() {
            return ScreenClass{
                typeid(T), ::UIModule::ScreenFlow::ScreenHelper::SimpleName(typeid(T)),
                [](Platform::DiContainer& c) -> PresenterPtr {
                    return BaseScreen::Presenter::ScreenPresenterFactory::Create<T>(c);
                }};
        }
    };

    virtual ~IScreenManager() = default;

    template <class T>
    Platform::Task<std::shared_ptr<T>> GetScreen() {
        PresenterPtr p = co_await GetScreen(ScreenClass::Of<T>());
        co_return std::dynamic_pointer_cast<T>(p);
    }
    template <class T>
    Platform::Task<std::shared_ptr<T>> OpenScreen() {
        std::shared_ptr<T> p = co_await GetScreen<T>();
        if (!p) {
            Platform::Console::Error("The " +
                                     ::UIModule::ScreenFlow::ScreenHelper::SimpleName(typeid(T)) +
                                     " screen does not exist");
            co_return nullptr;
        }
        co_await p->OpenViewAsync();
        co_return p;
    }
    template <class TPresenter, class TModel>
    Platform::Task<std::shared_ptr<TPresenter>> OpenScreen(TModel model) {
        Platform::CancellationToken alive = lifetime_.Token();
        auto screen = GetScreen<TPresenter>();
        std::shared_ptr<TPresenter> p = co_await screen;
        alive.ThrowIfCancellationRequested();
        if (!p) {
            Platform::Console::Error(
                "The " + ::UIModule::ScreenFlow::ScreenHelper::SimpleName(typeid(TPresenter)) +
                " screen does not exist");
            co_return nullptr;
        }
        p->SetViewParent(RootOf(*p));
        // Named first: the moved model must not live inside the co_await expression.
        auto open = p->OpenView(std::move(model));
        co_await open;
        co_return p;
    }

    virtual Platform::Task<PresenterPtr> GetScreen(const ScreenClass& screenClass) = 0;
    virtual Platform::Task<> CloseCurrentScreen() = 0;
    virtual void CloseAllScreen() = 0;
    virtual Platform::Task<> CloseAllScreenAsync() = 0;
    virtual void CleanUpAllScreen() = 0;

    virtual Platform::Transform* CurrentRootScreen() const = 0;
    virtual void SetCurrentRootScreen(Platform::Transform* root) = 0;
    virtual Platform::Transform* CurrentHiddenRoot() const = 0;
    virtual void SetCurrentHiddenRoot(Platform::Transform* root) = 0;
    virtual Platform::Transform* CurrentOverlayRoot() const = 0;
    virtual void SetCurrentOverlayRoot(Platform::Transform* root) = 0;
    virtual Managers::RootUICanvas* RootUICanvas() const = 0;
    virtual void SetRootUICanvas(Managers::RootUICanvas* canvas) = 0;

    virtual const Platform::ReactiveProperty<PresenterPtr>& CurrentActiveScreen() const = 0;

    // The root a presenter's view belongs under (overlay root for overlay popups).
    virtual Platform::Transform* RootOf(
        const BaseScreen::Presenter::IScreenPresenter& presenter) const = 0;

protected:
    // Cancelled first thing in the implementation's destructor. The manager's coroutines check
    // it after every wait: a wait can end (at shutdown, cancelled or completed from the
    // scheduler's drain) after the manager is gone, and must then touch nothing of it.
    Platform::CancellationSource lifetime_;
};

}  // namespace Tovarin::Scripts::UIModule::ScreenFlow::Managers
