#pragma once
// BaseQueueAction: the callback action and the base of the other action kinds.
//   Execute()  OnExecute; isExecuting; after `delay` seconds of unscaled time (when > 0, so
//              UI queues also run while the game is paused) or at once: Action().
//   Action()   OnStart (subclasses add their work after it).
//   Complete() OnComplete, then Dispose(). A second Complete finds no subscribers: no effect.
//   Dispose()  isExecuting cleared, every subscriber dropped.
// Subscribers run in subscription order; subscribing or unsubscribing inside a callback is safe.
#include <map>

#include "framework/Scripts/UIModule/Utilities/GameQueueAction/IGameQueueAction.h"

namespace Tovarin::Scripts::UIModule::Utilities::GameQueueAction {

class BaseQueueAction : public IGameQueueAction {
public:
    BaseQueueAction(std::string actionId, std::string location);

    const std::string& actionId() const override { return actionId_; }
    const std::vector<std::string>& dependActions() const override { return dependActions_; }
    const std::string& location() const override { return location_; }
    const std::shared_ptr<void>& state() const override { return state_; }
    float delay() const override { return delay_; }
    bool isExecuting() const override { return isExecuting_; }

    int SubscribeOnExecute(ActionCallback fn) override { return Add(onExecute_, std::move(fn)); }
    void UnsubscribeOnExecute(int id) override { onExecute_.erase(id); }
    int SubscribeOnStart(ActionCallback fn) override { return Add(onStart_, std::move(fn)); }
    void UnsubscribeOnStart(int id) override { onStart_.erase(id); }
    int SubscribeOnComplete(ActionCallback fn) override { return Add(onComplete_, std::move(fn)); }
    void UnsubscribeOnComplete(int id) override { onComplete_.erase(id); }

    void Execute() override;
    virtual void Action();
    void Complete() override;
    virtual void Dispose();

    IGameQueueAction& SetState(std::shared_ptr<void> state) override;
    IGameQueueAction& SetDelay(float time) override;
    IGameQueueAction& SetDependActions(std::vector<std::string> dependActions) override;

protected:
    using Callbacks = std::map<int, ActionCallback>;
    void Invoke(Callbacks& list);

private:
    int Add(Callbacks& list, ActionCallback fn);

    std::string actionId_;
    std::vector<std::string> dependActions_;
    std::string location_;
    std::shared_ptr<void> state_;
    float delay_ = -1;
    bool isExecuting_ = false;
    Callbacks onExecute_, onStart_, onComplete_;
    int nextId_ = 0;
};

}  // namespace Tovarin::Scripts::UIModule::Utilities::GameQueueAction
