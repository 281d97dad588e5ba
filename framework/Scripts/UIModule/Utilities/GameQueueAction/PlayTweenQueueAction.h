#pragma once
// PlayTweenQueueAction: plays a tween (or a sequence) as a queued UI action.
//   creation  pauses the tween, so it waits for its turn in the queue.
//   Execute() sets the tween's OnComplete and OnKill callbacks (replacing the caller's) to
//             Complete, then the base step. A tween that completes and is then killed completes
//             the action once; the second call finds nothing to do.
//   Action()  OnStart, then plays the tween. A tween that is already gone (killed before its
//             turn) cannot report its end, so the action completes at once and the queue goes on.
// The tween's callbacks keep the action alive until the tween ends. Main thread only.
#include "framework/Scripts/UIModule/Utilities/GameQueueAction/BaseQueueAction.h"
#include "platform/tween/Tween.h"

namespace Tovarin::Scripts::UIModule::Utilities::GameQueueAction {

class PlayTweenQueueAction : public BaseQueueAction {
public:
    PlayTweenQueueAction(Platform::Tween tween, std::string actionId, std::string location);

    void Execute() override;
    void Action() override;

    const Platform::Tween& tween() const { return _tween; }

private:
    Platform::Tween _tween;
};

}  // namespace Tovarin::Scripts::UIModule::Utilities::GameQueueAction
