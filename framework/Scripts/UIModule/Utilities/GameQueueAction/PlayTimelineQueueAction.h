#pragma once
// PlayTimelineQueueAction: plays a screen timeline player as a queued UI action and completes
// when the player reports that it stopped (end reached, or stopped by anyone).
//   Execute() listens to the player's `stopped`, then the base step.
//   Action()  OnStart, then plays the timeline. A player that is gone or has no clip would never
//             report a stop, so the action completes at once and the queue goes on.
//   Dispose() the base step, then stops listening.
// The player is held by handle: it may be destroyed while the action waits. Main thread only.
#include "framework/Scripts/UIModule/Utilities/GameQueueAction/BaseQueueAction.h"
#include "framework/Scripts/UIModule/Utilities/UIStuff/ScreenTimelinePlayer.h"
#include "platform/engine/Handle.h"

namespace Tovarin::Scripts::UIModule::Utilities::GameQueueAction {

class PlayTimelineQueueAction : public BaseQueueAction {
public:
    PlayTimelineQueueAction(UIStuff::ScreenTimelinePlayer* timeline, std::string actionId,
                            std::string location);

    void Execute() override;
    void Action() override;
    void Dispose() override;

    Platform::Handle<UIStuff::ScreenTimelinePlayer> timeline;

private:
    void OnTimelineStop(UIStuff::ScreenTimelinePlayer* player);

    int stopListener_ = 0;
    std::shared_ptr<IGameQueueAction> keepWhilePlaying_;
};

}  // namespace Tovarin::Scripts::UIModule::Utilities::GameQueueAction
