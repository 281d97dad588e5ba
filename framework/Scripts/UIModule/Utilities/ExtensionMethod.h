#pragma once
// ExtensionMethod: small operations of the UI module.
//
// InitScreenManually<T> binds a screen presenter whose view was placed in the scene by hand:
// one instance made when installation ends; at its creation the creating container's signal
// bus fires ManualInitScreenSignal (the screen manager then attaches the view and, with
// autoBindData, binds it). InstantiateUIPresenter / Add make and bind item presenters; Add is
// not awaited, so the list receives presenters in the order their views finish loading and a
// presenter whose view fails is never added (its failure reaches no caller). The rest are
// stateless helpers. Main thread only.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "framework/Scripts/UIModule/ScreenFlow/Signals/ScreenSignals.h"
#include "platform/async/Task.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Math.h"

namespace Platform {
class Component;
class RectTransform;
class Transform;
}  // namespace Platform

namespace Tovarin::Scripts::UIModule::MVP {
class IUIPresenter;
}
namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View {
class BaseView;
}

namespace Tovarin::Scripts::UIModule::Utilities {

// An axis-aligned box.
struct Bounds {
    Platform::Vector3 min;
    Platform::Vector3 max;
};

class ExtensionMethod {
public:
    template <class T>
    static void InitScreenManually(Platform::DiContainer& container, bool autoBindData = false) {
        container.Bind<T, T>()
            .FromFactory([autoBindData](Platform::DiContainer& c) {
                auto presenter = c.Instantiate<T>();
                c.Resolve<Platform::SignalBus>()->Fire(
                    ScreenFlow::Signals::ManualInitScreenSignal{presenter, autoBindData});
                return presenter;
            })
            .AsSingle()
            .NonLazy();
    }

    // Makes the presenter with `instantiator` and gives it `view` when it holds nothing; binds
    // `model` in every case.
    template <class TPresenter, class TView, class TModel>
    static void InstantiateUIPresenter(
        const std::function<std::shared_ptr<TPresenter>()>& instantiator,
        std::shared_ptr<TPresenter>& presenter, TView* view, TModel model) {
        if (!presenter) {
            presenter = instantiator();
            presenter->SetView(view);
        }
        presenter->BindData(std::move(model));
    }

    // Makes a presenter, waits for its view under `parentView`, binds `model`.
    template <class TPresenter, class TModel>
    static Platform::Task<std::shared_ptr<TPresenter>> InstantiateUIPresenter(
        std::function<std::shared_ptr<TPresenter>()> instantiator, Platform::Transform* parentView,
        TModel model) {
        auto presenter = instantiator();
        auto setView = presenter->SetView(parentView);
        co_await setView;
        presenter->BindData(std::move(model));
        co_return presenter;
    }

    template <class TPresenter, class TModel>
    static void Add(std::vector<std::shared_ptr<TPresenter>>& listPresenter,
                    std::shared_ptr<TPresenter> presenter, Platform::Transform* parentView,
                    TModel model) {
        AddAsync(listPresenter, std::move(presenter), parentView, std::move(model)).Forget();
    }

    // Removes every click listener of every button under the view (active objects only).
    static void OnRemoveButtonListener(Platform::Component& view);
    // True when the boxes overlap or touch on all three axes.
    static bool CheckObjectOnBound(const ScreenFlow::BaseScreen::View::BaseView* view,
                                   const Bounds& bounds, const Bounds& g);
    // childRect's size delta becomes (parentRect's width, its own size delta y).
    static void FillChildWidthWithParentWidth(const MVP::IUIPresenter* presenter,
                                              Platform::RectTransform& childRect,
                                              const Platform::RectTransform& parentRect);

private:
    template <class TPresenter, class TModel>
    static Platform::Task<> AddAsync(std::vector<std::shared_ptr<TPresenter>>& listPresenter,
                                     std::shared_ptr<TPresenter> presenter,
                                     Platform::Transform* parentView, TModel model) {
        auto setView = presenter->SetView(parentView);
        co_await setView;
        presenter->BindData(std::move(model));
        listPresenter.push_back(std::move(presenter));
    }
};

}  // namespace Tovarin::Scripts::UIModule::Utilities
