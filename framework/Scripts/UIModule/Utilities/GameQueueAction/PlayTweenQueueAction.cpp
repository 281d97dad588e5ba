/*
 * Ends a queued action through its tween's own callbacks, which Execute wires up before the base
 * step and Action relies on once playback starts.
 */
#include "framework/Scripts/UIModule/Utilities/GameQueueAction/PlayTweenQueueAction.h"

namespace Tovarin::Scripts::UIModule::Utilities::GameQueueAction {

PlayTweenQueueAction::PlayTweenQueueAction(Platform::Tween tween, std::string actionId,
                                           std::string location)
    : BaseQueueAction(std::move(actionId), std::move(location)), _tween(std::move(tween)) {
    _tween.Pause();
}

void PlayTweenQueueAction::Execute() {
    auto self = shared_from_this();
    _tween.OnComplete([self] { self->Complete(); });
    _tween.OnKill([self] { self->Complete(); });
    BaseQueueAction::Execute();
}

void PlayTweenQueueAction::Action() {
    // OnStart makes the queue drop its pointer; this one keeps the action valid for the tween
    // check and Complete.
    auto keep = shared_from_this();
    BaseQueueAction::Action();
    if (!_tween.IsActive()) {
        Complete();
        return;
    }
    _tween.Play();
}

}  // namespace Tovarin::Scripts::UIModule::Utilities::GameQueueAction
