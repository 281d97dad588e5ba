#pragma once
// ShowPopupQueueAction<T>: opens screen or popup T through the screen manager when it starts,
// waits (checked once per frame) until the presenter has left Opened (closed, hidden or
// destroyed) or its view is gone (unloaded with its scene) and completes.
// ShowPopupQueueAction<TPresenter, TModel> opens with the action's state as the model (set by the
// queueing call; a state of another class is a programming error). An open that fails ends the
// action's task with that error, which nobody awaits: the action never completes, so its location
// waits until its screen is current again. When the manager yields no presenter the action
// completes at once, so the queue goes on.
#include <memory>

#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "framework/Scripts/UIModule/Utilities/GameQueueAction/BaseQueueAction.h"
#include "platform/async/Awaitables.h"

namespace Tovarin::Scripts::UIModule::Utilities::GameQueueAction {

template <class T, class TModel = void>
class ShowPopupQueueAction : public BaseQueueAction {
public:
    ShowPopupQueueAction(std::shared_ptr<ScreenFlow::Managers::IScreenManager> screenManager,
                         std::string actionId, std::string location)
        : BaseQueueAction(std::move(actionId), std::move(location)),
          screenManager(std::move(screenManager)) {}

    void Action() override { Run().Forget(); }

    std::shared_ptr<ScreenFlow::Managers::IScreenManager> screenManager;

private:
    Platform::Task<> Run() {
        auto keep = shared_from_this();
        BaseQueueAction::Action();
        std::shared_ptr<T> presenter;
        if constexpr (std::is_void_v<TModel>) {
            presenter = co_await screenManager->template OpenScreen<T>();
        } else {
            auto model = std::static_pointer_cast<TModel>(state());
            // Named before the wait: g++ 12 destroys a temporary of a co_await expression twice.
            auto open = screenManager->template OpenScreen<T, TModel>(model ? *model : TModel{});
            presenter = co_await open;
        }
        if (presenter) {
            // Checked once per frame. A view that went with its scene is not shown any more,
            // whatever its presenter's status says.
            while (presenter->ScreenStatus() ==
                       ScreenFlow::BaseScreen::Presenter::ScreenStatus::Opened &&
                   presenter->ScreenView())
                co_await Platform::NextFrame();
        }
        Complete();
    }
};

}  // namespace Tovarin::Scripts::UIModule::Utilities::GameQueueAction
