#include "framework/Scripts/UIModule/Utilities/UIStuff/ScreenTimelinePlayer.h"

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabReferences.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/CanvasGroup.h"

namespace Tovarin::Scripts::UIModule::Utilities::UIStuff {

ScreenTimelinePlayer::ScreenTimelinePlayer(const ScreenTimelinePlayer& other)
    : Platform::Component(other),
      duration(other.duration),
      fromScale(other.fromScale),
      toScale(other.toScale),
      fromAlpha(other.fromAlpha),
      toAlpha(other.toAlpha),
      playOnAwake(other.playOnAwake),
      timeUpdateMode(other.timeUpdateMode) {}

void ScreenTimelinePlayer::Awake() {
    if (playOnAwake) Play();
}

void ScreenTimelinePlayer::OnDestroy() {
    // The tween holds the transform by handle; only our own state needs ending. A clip cut
    // short by the destruction counts as stopped, so nobody waits for its end for ever.
    tween_.Kill();
    Finish();
}

void ScreenTimelinePlayer::Apply(float t) {
    auto lerp = [t](float a, float b) { return a + (b - a) * t; };
    GetTransform()->SetLocalScale(
        {lerp(fromScale.x, toScale.x), lerp(fromScale.y, toScale.y), lerp(fromScale.z, toScale.z)});
    if (auto* group = GetGameObject()->GetComponent<Platform::CanvasGroup>())
        group->SetAlpha(lerp(fromAlpha, toAlpha));
}

void ScreenTimelinePlayer::Play() {
    if (!HasTimeline()) return;
    if (playing_) tween_.Kill();
    playing_ = true;
    Apply(0);
    auto* app = Platform::Application::Current();
    auto* tweens = app ? app->Services().TryGet<Platform::TweenManager>() : nullptr;
    if (!tweens) {
        Apply(1);
        Finish();
        return;
    }
    Platform::Handle<ScreenTimelinePlayer> self(this);
    tween_ = tweens->To([this, self] { return self.IsAlive() ? progress_ : 0.0f; },
                        [this, self](float v) {
                            if (!self.IsAlive()) return;
                            progress_ = v;
                            Apply(v);
                        },
                        1.0f, duration);
    progress_ = 0;
    tween_.SetEase(Platform::Ease::OutQuad)
        .SetUpdate(timeUpdateMode == DirectorUpdateMode::UnscaledGameTime)
        .SetTarget(Platform::TweenTargetOf(this))
        .OnComplete([self] {
            if (auto* p = self.Get()) p->Finish();
        });
}

void ScreenTimelinePlayer::Stop() {
    if (!playing_) return;
    tween_.Kill();
    Finish();
}

void ScreenTimelinePlayer::Finish() {
    if (!playing_) return;
    playing_ = false;
    stopped.Invoke(this);
}

RP_REGISTRATION(UIModule, ScreenTimelinePlayer) {
    registry
        .Add<ScreenTimelinePlayer>(
            "ScreenTimelinePlayer",
            "Tovarin.Scripts.UIModule.Utilities.UIStuff.ScreenTimelinePlayer")
        .Base<Platform::Component>()
        .Field("duration", &ScreenTimelinePlayer::duration)
        .Field("fromScale", &ScreenTimelinePlayer::fromScale)
        .Field("toScale", &ScreenTimelinePlayer::toScale)
        .Field("fromAlpha", &ScreenTimelinePlayer::fromAlpha)
        .Field("toAlpha", &ScreenTimelinePlayer::toAlpha)
        .Field("playOnAwake", &ScreenTimelinePlayer::playOnAwake);
    // Fields of this type take prefab references.
    Platform::PrefabReferences::Register<ScreenTimelinePlayer>("ScreenTimelinePlayer");
}

}  // namespace Tovarin::Scripts::UIModule::Utilities::UIStuff
