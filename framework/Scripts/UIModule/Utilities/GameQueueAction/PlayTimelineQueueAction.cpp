/*
 * Hooks the player's stop signal in Execute, ahead of the base step, so a stop that follows Play
 * immediately is already heard. The hook and the self-reference both last until Dispose.
 */
#include "framework/Scripts/UIModule/Utilities/GameQueueAction/PlayTimelineQueueAction.h"

namespace Tovarin::Scripts::UIModule::Utilities::GameQueueAction {

PlayTimelineQueueAction::PlayTimelineQueueAction(UIStuff::ScreenTimelinePlayer* timeline,
                                                 std::string actionId, std::string location)
    : BaseQueueAction(std::move(actionId), std::move(location)), timeline(timeline) {}

void PlayTimelineQueueAction::Execute() {
    if (auto* player = timeline.Get(); player && stopListener_ == 0) {
        stopListener_ = player->stopped.Add([this](Platform::TimelinePlayer* p) {
            OnTimelineStop(dynamic_cast<UIStuff::ScreenTimelinePlayer*>(p));
        });
        // Out of the queue's list once started: the player's listener must keep us alive.
        keepWhilePlaying_ = shared_from_this();
    }
    BaseQueueAction::Execute();
}

void PlayTimelineQueueAction::Action() {
    // OnStart makes the queue drop its pointer, and without a player there is no self-reference,
    // so this local owner keeps the object whole until the method returns.
    auto keep = shared_from_this();
    BaseQueueAction::Action();
    auto* player = timeline.Get();
    if (!player || !player->HasTimeline()) {
        Complete();
        return;
    }
    player->Play();
}

void PlayTimelineQueueAction::OnTimelineStop(UIStuff::ScreenTimelinePlayer*) {
    Complete();
}

void PlayTimelineQueueAction::Dispose() {
    // The reset at the end may release the last other owner; this pointer delays destruction until
    // the method is done.
    auto keep = shared_from_this();
    BaseQueueAction::Dispose();
    if (stopListener_ != 0) {
        if (auto* player = timeline.Get()) player->stopped.Remove(stopListener_);
        stopListener_ = 0;
    }
    keepWhilePlaying_.reset();
}

}  // namespace Tovarin::Scripts::UIModule::Utilities::GameQueueAction
