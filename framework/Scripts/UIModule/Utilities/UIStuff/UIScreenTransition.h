#pragma once
// UIScreenTransition: plays a screen's opening and closing animations (two timeline players)
// and keeps UI input off while one plays.
//
// On creation: the current UI event system is kept; both players get DirectorUpdateMode as
// their time base (unscaled by default, so a paused game still animates its UI); a player
// with a clip has play-on-load switched off and its stop reported to OnAnimComplete; one
// without a clip writes the warning "Intro Animation for <name> is not available" (or
// "Outro animation for <name> is not available").
//
// PlayAnim(player): no clip -> a completed task. An animation of this component still playing
// -> a completed task too (the new one is not played, and the caller does not wait for the
// running one). Otherwise input goes off (SetLookInput(false)), the player starts, and the task
// completes when it stops (OnAnimComplete also switches input back on). A player destroyed
// while playing completes its task as well, so nobody waits for ever. lockInput false: the
// event system is never touched. Main thread only.
#include <optional>

#include "framework/Scripts/UIModule/Utilities/UIStuff/ScreenTimelinePlayer.h"
#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Platform {
class EventSystem;
class Registry;
}  // namespace Platform

namespace Tovarin::Scripts::UIModule::Utilities::UIStuff {

class UIScreenTransition : public Platform::Component {
public:
    UIScreenTransition() = default;
    UIScreenTransition(const UIScreenTransition& other);
    ~UIScreenTransition() override;

    ScreenTimelinePlayer* IntroAnimation() const { return introAnimation.Get(); }
    ScreenTimelinePlayer* OutroAnimation() const { return outroAnimation.Get(); }

    Platform::Task<> PlayIntroAnim() { return PlayAnim(introAnimation.Get()); }
    Platform::Task<> PlayOutroAnim() { return PlayAnim(outroAnimation.Get()); }
    Platform::Task<> PlayAnim(ScreenTimelinePlayer* player);
    void OnAnimComplete(ScreenTimelinePlayer* player);
    void SetLookInput(bool value);
    // An animation of this component is playing.
    bool IsAnimating() const { return animationTask_ && !animationTask_->GetTask().IsCompleted(); }

    Platform::Handle<ScreenTimelinePlayer> introAnimation;
    Platform::Handle<ScreenTimelinePlayer> outroAnimation;
    bool lockInput = true;
    DirectorUpdateMode directorUpdateMode = DirectorUpdateMode::UnscaledGameTime;
    Platform::Handle<Platform::EventSystem> eventSystem;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneMap& map) override;

private:
    void Hook(ScreenTimelinePlayer* player, const char* missingText);
    void Unhook();

    std::optional<Platform::TaskCompletionSource<>> animationTask_;
    struct Listener {
        Platform::Handle<ScreenTimelinePlayer> player;
        int id = 0;
    };
    std::vector<Listener> listeners_;
};

}  // namespace Tovarin::Scripts::UIModule::Utilities::UIStuff
