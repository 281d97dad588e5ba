/*
 * Builds a one-clip timeline from the player's own fields when no authored one is set, and plays
 * whichever applies from the start. The settings travel from the fields into the clip's template,
 * from there into a behaviour made by CreateBehaviour, and ProcessFrame applies them to the bound
 * object frame by frame. The flag builtIn_ tells a generated timeline from an authored one and
 * decides whether Play builds it anew.
 */
#include "framework/Scripts/UIModule/Utilities/UIStuff/ScreenTimelinePlayer.h"

#include <algorithm>

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabReferences.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/ui/CanvasGroup.h"

namespace Tovarin::Scripts::UIModule::Utilities::UIStuff {

// Sets scale and opacity from the clip's time alone, without keeping state between frames, so
// evaluating any moment in any order gives the same picture. Nothing happens when the track is not
// bound to a game object.
void ScreenTransitionBehaviour::ProcessFrame(Platform::TimelinePlayable& playable,
                                             const Platform::TimelineFrameInfo&,
                                             Platform::Object* playerData) {
    auto* go = Platform::TimelinePlayer::BindingAs<Platform::GameObject>(playerData);
    if (!go) return;
    const double length = playable.Duration();
    const float local = static_cast<float>(std::clamp(playable.Time(), 0.0, length));
    // OutQuad moves fast first and slows at the end: halfway through the clip t is 0.75, so a
    // scale going from 0.8 to 1 is already at 0.95. The clamp above keeps a time outside the clip
    // at its first or last value.
    const float t = Platform::EaseValue(Platform::Ease::OutQuad, local, static_cast<float>(length));
    auto lerp = [t](float a, float b) { return a + (b - a) * t; };
    go->GetTransform()->SetLocalScale(
        {lerp(fromScale.x, toScale.x), lerp(fromScale.y, toScale.y), lerp(fromScale.z, toScale.z)});
    if (auto* group = go->GetComponent<Platform::CanvasGroup>())
        group->SetAlpha(lerp(fromAlpha, toAlpha));
}

// builtIn_ is copied so that a generated timeline is not taken for an authored one in the copy.
// The copy's first Play then builds its own, bound to its own object.
ScreenTimelinePlayer::ScreenTimelinePlayer(const ScreenTimelinePlayer& other)
    : Platform::TimelinePlayer(other),
      duration(other.duration),
      fromScale(other.fromScale),
      toScale(other.toScale),
      fromAlpha(other.fromAlpha),
      toAlpha(other.toAlpha),
      builtIn_(other.builtIn_) {}

void ScreenTimelinePlayer::Play() {
    // Returns without starting anything, so the stopped event does not follow such a call; callers
    // that wait for it must test HasTimeline first.
    if (!HasTimeline()) return;
    // A generated timeline is replaced even though one is present, because its template holds the
    // field values of the earlier play.
    if (!PlayableAsset() || builtIn_) {
        auto clip = std::make_shared<Platform::TimelineClip>();
        clip->displayName = "transition";
        clip->duration = duration;
        auto settings = std::make_shared<ScreenTransitionClip>();
        settings->template_.fromScale = fromScale;
        settings->template_.toScale = toScale;
        settings->template_.fromAlpha = fromAlpha;
        settings->template_.toAlpha = toAlpha;
        clip->asset = settings;
        auto track = std::make_shared<ScreenTransitionTrack>();
        track->name = "Transition";
        track->clips.push_back(clip);
        auto asset = std::make_shared<Platform::TimelineAsset>();
        asset->tracks.push_back(track);
        // A playing player keeps playing through the swap: a restart reports no stop.
        SetPlayableAsset(asset);
        // Without this mark the next Play would keep the asset just made and ignore later changes
        // to the fields.
        builtIn_ = true;
        // The binding is keyed by the track, and the track is new each time, so it has to be set
        // again after every build.
        SetGenericBinding(track.get(), GetGameObject());
    }
    // The first frame is applied before the player starts, so the object does not show its old
    // scale or opacity until the first update.
    SetTime(0);
    Evaluate();
    // The qualified call reaches the base version; an unqualified one would call this override
    // again without end.
    Platform::TimelinePlayer::Play();
}

RP_REGISTRATION(UIModule, ScreenTimelinePlayer) {
    const std::string ns = "Tovarin.Scripts.UIModule.Utilities.UIStuff.";
    registry
        .Add<ScreenTransitionBehaviour>("ScreenTransitionBehaviour",
                                        ns + "ScreenTransitionBehaviour")
        .Field("fromScale", &ScreenTransitionBehaviour::fromScale)
        .Field("toScale", &ScreenTransitionBehaviour::toScale)
        .Field("fromAlpha", &ScreenTransitionBehaviour::fromAlpha)
        .Field("toAlpha", &ScreenTransitionBehaviour::toAlpha);
    // The registered name is "template", which is a keyword in C++, so the member itself carries a
    // trailing underscore.
    registry.Add<ScreenTransitionClip>("ScreenTransitionClip", ns + "ScreenTransitionClip")
        .Base<Platform::TimelineClipAsset>()
        .Field("template", &ScreenTransitionClip::template_);
    // The track type adds no members; the fields listed are those of its base.
    registry.Add<ScreenTransitionTrack>("ScreenTransitionTrack", ns + "ScreenTransitionTrack")
        .Base<Platform::TimelineTrack>()
        .Field("name", &Platform::TimelineTrack::name)
        .Field("muted", &Platform::TimelineTrack::muted)
        .Field("clips", &Platform::TimelineTrack::clips);
    registry.Add<ScreenTimelinePlayer>("ScreenTimelinePlayer", ns + "ScreenTimelinePlayer")
        .Base<Platform::TimelinePlayer>()
        .Field("playableAsset", &Platform::TimelinePlayer::playableAsset)
        .Field("bindings", &Platform::TimelinePlayer::bindings)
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
