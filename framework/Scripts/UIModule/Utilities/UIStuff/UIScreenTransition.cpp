/*
 * Plays a screen's intro or outro animation and gives the caller a task that ends with it. Awake
 * hooks the stopped event of both players, PlayAnim starts one and blocks input, and the stop
 * comes back through the hook to OnAnimComplete, which ends the task and restores input. Both
 * directions share a single animationTask_, so one animation runs at a time.
 */
#include "framework/Scripts/UIModule/Utilities/UIStuff/UIScreenTransition.h"

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Console.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabReferences.h"
#include "platform/ui/EventSystem.h"

namespace Tovarin::Scripts::UIModule::Utilities::UIStuff {

// Listeners and the pending task stay with the source: their ids belong to its own hooks. The copy
// makes new ones in its Awake.
UIScreenTransition::UIScreenTransition(const UIScreenTransition& other)
    : Platform::Component(other),
      introAnimation(other.introAnimation),
      outroAnimation(other.outroAnimation),
      lockInput(other.lockInput),
      directorUpdateMode(other.directorUpdateMode) {}

UIScreenTransition::~UIScreenTransition() {
    // After OnDestroy the list is already empty and this does nothing; it matters for an object
    // that is deleted without that call.
    Unhook();
}

void UIScreenTransition::OnCloned(const Platform::CloneMap& map) {
    introAnimation = map.Remap(introAnimation);
    outroAnimation = map.Remap(outroAnimation);
}

void UIScreenTransition::Awake() {
    eventSystem = Platform::EventSystem::Current();
    Hook(introAnimation.Get(), "Intro Animation for ");
    Hook(outroAnimation.Get(), "Outro animation for ");
}

void UIScreenTransition::Hook(ScreenTimelinePlayer* player, const char* missingText) {
    if (!player || !player->HasTimeline()) {
        Platform::Console::Warning(missingText + Name() + " is not available");
        return;
    }
    // The time base is copied once, here, so changing directorUpdateMode after Awake does not
    // reach the players.
    player->timeUpdateMode = directorUpdateMode;
    player->playOnAwake = false;
    for (const auto& l : listeners_)
        if (l.player.Get() == player) return;  // one player may serve both ways
    // The callback holds a handle instead of this, so a stop that arrives after the component is
    // gone finds nothing and is ignored.
    Platform::Handle<UIScreenTransition> self(this);
    int id = player->stopped.Add([self](Platform::TimelinePlayer* p) {
        if (auto* t = self.Get()) t->OnAnimComplete(dynamic_cast<ScreenTimelinePlayer*>(p));
    });
    listeners_.push_back({Platform::Handle<ScreenTimelinePlayer>(player), id});
}

void UIScreenTransition::Unhook() {
    for (auto& l : listeners_)
        if (auto* p = l.player.Get()) p->stopped.Remove(l.id);
    listeners_.clear();
}

void UIScreenTransition::OnDestroy() {
    // Once unhooked, no stop can reach OnAnimComplete, so its two duties, ending the task and
    // restoring input, are done here.
    Unhook();
    // Whoever waits for the animation must not wait for ever.
    if (animationTask_) animationTask_->TrySetResult();
    SetLookInput(true);
}

// Awake hooks just the intro and outro players. The stop of another player passed in here does not
// reach OnAnimComplete by itself, so its task would stay open and input blocked.
Platform::Task<> UIScreenTransition::PlayAnim(ScreenTimelinePlayer* player) {
    if (!player || !player->HasTimeline()) return Platform::Task<>::CompletedTask();
    if (IsAnimating()) return Platform::Task<>::CompletedTask();
    animationTask_.emplace();
    // The task is created and taken before Play, so a stop reported during that call already finds
    // it and completes it.
    auto task = animationTask_->GetTask();
    SetLookInput(false);
    player->Play();
    return task;
}

void UIScreenTransition::OnAnimComplete(ScreenTimelinePlayer*) {
    // A hooked player can also be started directly, with no task open or with the last one already
    // completed; the null test and TrySetResult let both cases pass.
    if (animationTask_) animationTask_->TrySetResult();
    SetLookInput(true);
}

// An event system destroyed since Awake is skipped, and one created later is not picked up.
void UIScreenTransition::SetLookInput(bool value) {
    if (!lockInput) return;
    if (auto* events = eventSystem.Get()) events->SetEnabled(value);
}

RP_REGISTRATION(UIModule, UIScreenTransition) {
    registry
        .Add<UIScreenTransition>("UIScreenTransition",
                                 "Tovarin.Scripts.UIModule.Utilities.UIStuff.UIScreenTransition")
        .Base<Platform::Component>()
        .Field("introAnimation", &UIScreenTransition::introAnimation)
        .Field("outroAnimation", &UIScreenTransition::outroAnimation)
        .Field("lockInput", &UIScreenTransition::lockInput);
    // Fields of this type take prefab references.
    Platform::PrefabReferences::Register<UIScreenTransition>("UIScreenTransition");
}

}  // namespace Tovarin::Scripts::UIModule::Utilities::UIStuff
