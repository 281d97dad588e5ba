#pragma once
// BasePopupPresenter<TView>: a screen that opens over the current screen without hiding it.
// BasePopupPresenter<TView, TModel>: its model form (OpenView(model) is fixed here).
//
// Differences from screens:
//   open   after ScreenShowSignal fires PopupShowedSignal, then waits for the end of the frame
//          before the view opens (listeners run before the view is visible).
//   close  after the view closed fires PopupHiddenSignal, then ScreenCloseSignal, then Dispose.
//   hide   unless already Hide (or Destroyed): status Hide, view Hide, PopupHiddenSignal,
//          Dispose. A hidden popup stays on the manager's stack.
// IPopupPresenter marks every popup, so the screen manager tells popups from screens.
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/BaseScreenPresenter.h"

namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter {

class IPopupPresenter {
public:
    virtual ~IPopupPresenter() = default;
};

template <class TView, class TModel = void>
class BasePopupPresenter;

template <class TView>
class BasePopupPresenter<TView, void> : public BaseScreenPresenter<TView, void>,
                                        public IPopupPresenter {
public:
    using BaseScreenPresenter<TView, void>::BaseScreenPresenter;

    Platform::Task<> OpenViewAsync() override {
        auto keep = this->Self();
        co_await this->BindData();
        co_await this->OpenCore(true);
    }
    Platform::Task<> CloseViewAsync() override { return this->CloseCore(true); }
    void HideView() override { this->HideCore(true); }
};

template <class TView, class TModel>
class BasePopupPresenter : public BasePopupPresenter<TView, void>,
                           public IScreenPresenterWithModel<TModel> {
public:
    using Inject =
        Platform::Deps<Platform::SignalBus, ::Tovarin::Scripts::Utilities::LogService::ILogService>;

    BasePopupPresenter(
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<::Tovarin::Scripts::Utilities::LogService::ILogService> logService)
        : BasePopupPresenter<TView, void>(std::move(signalBus)), logService(std::move(logService)) {
        if (!this->logger_) this->logger_ = this->logService;
    }

    Platform::Task<> BindData() override { return Platform::Task<>::CompletedTask(); }

    Platform::Task<> OpenViewAsync() override {
        auto keep = this->Self();
        if (Model) {
            // Named first: the model copy must not live inside the co_await expression.
            auto bind = BindData(*Model);
            co_await bind;
        } else if (logService) {
            logService->Warning(::UIModule::ScreenFlow::ScreenHelper::SimpleName(typeid(*this)) +
                                " don't have Model!!!");
        }
        co_await BasePopupPresenter<TView, void>::OpenViewAsync();
    }

    Platform::Task<> OpenView(TModel model) final {
        if (!ModelTraits<TModel>::IsNull(model)) Model = std::move(model);
        return OpenViewAsync();
    }

    virtual Platform::Task<> BindData(TModel popupModel) = 0;

    std::shared_ptr<::Tovarin::Scripts::Utilities::LogService::ILogService> logService;
    std::optional<TModel> Model;
};

}  // namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter
