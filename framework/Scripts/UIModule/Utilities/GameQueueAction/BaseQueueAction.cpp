/*
 * Runs an action's life through three subscriber lists: Execute, then Action, perhaps after a
 * delay, then Complete, which ends in Dispose.
 */
#include "framework/Scripts/UIModule/Utilities/GameQueueAction/BaseQueueAction.h"

#include "platform/async/Awaitables.h"

namespace Tovarin::Scripts::UIModule::Utilities::GameQueueAction {

BaseQueueAction::BaseQueueAction(std::string actionId, std::string location)
    : actionId_(std::move(actionId)), location_(std::move(location)) {}

int BaseQueueAction::Add(Callbacks& list, ActionCallback fn) {
    // The lists share one rising counter, so map order is subscription order. An empty callback
    // still uses up an id, and unsubscribing it does nothing.
    const int id = ++nextId_;
    if (fn) list.emplace(id, std::move(fn));
    return id;
}

void BaseQueueAction::Invoke(Callbacks& list) {
    // Keeps the action alive if a callback drops the last outside reference; the action must
    // therefore be owned by a shared_ptr.
    auto keep = shared_from_this();
    // A copy: callbacks may (un)subscribe or complete the action while it runs.
    Callbacks copy = list;
    // A callback removed earlier in this pass is skipped; one added during it waits for the next
    // pass.
    for (auto& [id, fn] : copy)
        if (list.contains(id)) fn(*this);
}

void BaseQueueAction::Execute() {
    Invoke(onExecute_);
    isExecuting_ = true;
    if (delay_ > 0) {
        // Passed as parameters, the pointer and delay are copied into the coroutine and outlive
        // the temporary lambda; captures would not.
        [](std::shared_ptr<IGameQueueAction> self, double seconds) -> Platform::Task<> {
            co_await Platform::Delay(seconds, Platform::ClockKind::Unscaled);
            static_cast<BaseQueueAction&>(*self).Action();
        }(shared_from_this(), delay_)
                                                                          .Forget();
    } else {
        Action();
    }
}

void BaseQueueAction::Action() {
    Invoke(onStart_);
}

void BaseQueueAction::Complete() {
    // Subscribers still see isExecuting as true here, since Dispose clears it afterwards.
    Invoke(onComplete_);
    Dispose();
}

void BaseQueueAction::Dispose() {
    isExecuting_ = false;
    onExecute_.clear();
    onStart_.clear();
    onComplete_.clear();
}

IGameQueueAction& BaseQueueAction::SetState(std::shared_ptr<void> state) {
    state_ = std::move(state);
    return *this;
}

IGameQueueAction& BaseQueueAction::SetDelay(float time) {
    delay_ = time;
    return *this;
}

IGameQueueAction& BaseQueueAction::SetDependActions(std::vector<std::string> dependActions) {
    dependActions_ = std::move(dependActions);
    return *this;
}

}  // namespace Tovarin::Scripts::UIModule::Utilities::GameQueueAction
