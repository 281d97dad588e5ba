#pragma once
// BaseScreenPresenter<TView>: the base of every screen presenter; TView implements IScreenView.
// BaseScreenPresenter<TView, TModel>: the form opened with a model (OpenView(model)).
//
// Concrete presenters implement BindData() (fill the view from the presenter's state; every
// open waits for it first, also when already opened), or BindData(TModel) in the model form,
// and may override Initialize, OnViewReady (call the base), OnOverlap and Dispose. The status
// lifecycle and its signals are those of BaseScreenPresenterCore.
//
// SetView keeps the view, fixes ScreenId (ScreenHelper::GetScreenId<TView>()) and calls
// OnViewReady at once when the view is ready, else on the first frame in which it is. A view of
// another class is an InvalidCastError.
//
// Model form: OpenView(model) stores the model unless it is null (a null pointer or an empty
// optional), then opens; every open binds the stored model first and, with none ever given,
// writes "<class> don't have Model!!!" as a warning and opens without binding.
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/BaseScreenPresenterCore.h"
#include "framework/Scripts/UIModule/ScreenFlow/ScreenHelper.h"

namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter {

// Whether a model value counts as "no model".
template <class T>
struct ModelTraits {
    static bool IsNull(const T&) { return false; }
};
template <class T>
struct ModelTraits<std::shared_ptr<T>> {
    static bool IsNull(const std::shared_ptr<T>& p) { return !p; }
};
template <class T>
struct ModelTraits<T*> {
    static bool IsNull(T* p) { return p == nullptr; }
};
template <class T>
struct ModelTraits<std::optional<T>> {
    static bool IsNull(const std::optional<T>& p) { return !p.has_value(); }
};

template <class TView, class TModel = void>
class BaseScreenPresenter;

template <class TView>
class BaseScreenPresenter<TView, void> : public BaseScreenPresenterCore {
public:
    using BaseScreenPresenterCore::BaseScreenPresenterCore;

    // The attached view, or null (none yet, or its object is gone).
    TView* View() const { return dynamic_cast<TView*>(ScreenView()); }

protected:
    std::type_index ViewType() const override { return typeid(TView); }
    bool AcceptsView(MVP::IUIView* view) const override {
        return dynamic_cast<TView*>(view) != nullptr;
    }
};

template <class TView, class TModel>
class BaseScreenPresenter : public BaseScreenPresenter<TView, void>,
                            public IScreenPresenterWithModel<TModel> {
public:
    using Inject =
        Platform::Deps<Platform::SignalBus, ::Tovarin::Scripts::Utilities::LogService::ILogService>;

    BaseScreenPresenter(
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<::Tovarin::Scripts::Utilities::LogService::ILogService> logger)
        : BaseScreenPresenter<TView, void>(std::move(signalBus)), Logger(std::move(logger)) {
        if (!this->logger_) this->logger_ = Logger;
    }

    Platform::Task<> BindData() override { return Platform::Task<>::CompletedTask(); }

    Platform::Task<> OpenViewAsync() override {
        auto keep = this->Self();
        if (Model) {
            // Named first: the model copy must not live inside the co_await expression.
            auto bind = BindData(*Model);
            co_await bind;
        } else if (Logger) {
            Logger->Warning(::UIModule::ScreenFlow::ScreenHelper::SimpleName(typeid(*this)) +
                            " don't have Model!!!");
        }
        co_await BaseScreenPresenter<TView, void>::OpenViewAsync();
    }

    virtual Platform::Task<> OpenView(TModel model) override {
        if (!ModelTraits<TModel>::IsNull(model)) Model = std::move(model);
        return OpenViewAsync();
    }

    virtual Platform::Task<> BindData(TModel model) = 0;

    std::shared_ptr<::Tovarin::Scripts::Utilities::LogService::ILogService> Logger;
    // The last model given; empty until the first.
    std::optional<TModel> Model;
};

}  // namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter
