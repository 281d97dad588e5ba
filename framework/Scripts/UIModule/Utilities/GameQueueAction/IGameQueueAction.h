#pragma once
// IGameQueueAction: one piece of queued UI work (show a popup and wait until it is gone, play a
// tween, run a callback), held by GameQueueActionServices at a location (a screen id) and
// started only while that screen is the current screen.
//
// Life: queued -> executing (Execute; waits out its delay, still in the list, blocking its
// location) -> started (OnStart; out of the list) -> completed (OnComplete; its id no longer
// tracked, the location's next run) -> disposed (subscribers dropped).
// The setters return the action so calls chain on the value a queueing call returns; queueing
// never starts an action at once, so chained settings take effect before it can start.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tovarin::Scripts::UIModule::Utilities::GameQueueAction {

class IGameQueueAction;
using ActionCallback = std::function<void(IGameQueueAction&)>;

class IGameQueueAction : public std::enable_shared_from_this<IGameQueueAction> {
public:
    virtual ~IGameQueueAction() = default;
    virtual const std::string& actionId() const = 0;
    virtual const std::vector<std::string>& dependActions() const = 0;
    virtual const std::string& location() const = 0;
    virtual const std::shared_ptr<void>& state() const = 0;
    virtual float delay() const = 0;
    virtual bool isExecuting() const = 0;
    // Subscriptions return an id for the matching unsubscribe.
    virtual int SubscribeOnExecute(ActionCallback fn) = 0;
    virtual void UnsubscribeOnExecute(int id) = 0;
    virtual int SubscribeOnStart(ActionCallback fn) = 0;
    virtual void UnsubscribeOnStart(int id) = 0;
    virtual int SubscribeOnComplete(ActionCallback fn) = 0;
    virtual void UnsubscribeOnComplete(int id) = 0;
    virtual void Execute() = 0;
    virtual void Complete() = 0;
    virtual IGameQueueAction& SetState(std::shared_ptr<void> state) = 0;
    virtual IGameQueueAction& SetDelay(float time) = 0;
    virtual IGameQueueAction& SetDependActions(std::vector<std::string> dependActions) = 0;
};

}  // namespace Tovarin::Scripts::UIModule::Utilities::GameQueueAction
