/*
 * Drives the bound animation from the timeline: each frame the mixer walks its inputs, reads the
 * settings held by each active clip's behaviour and starts the matching state. The behaviour only
 * carries data; all playback calls are made in the mixer.
 */
#include "framework/Scripts/Utilities/TimelineUtils/CustomTimeline/CustomAnimationTrack.h"

#include "platform/anim/TimelinePlayer.h"
#include "platform/core/ClassDeclaration.h"

namespace Tovarin::Scripts::Utilities::TimelineUtils::CustomTimeline {

void CustomAnimationMixerBehaviour::ProcessFrame(Platform::TimelinePlayable& playable,
                                                 const Platform::TimelineFrameInfo&,
                                                 Platform::Object* playerData) {
    auto* animation = Platform::TimelinePlayer::BindingAs<Platform::LegacyAnimation>(playerData);
    if (!animation) return;
    for (int i = 0; i < playable.InputCount(); ++i) {
        // The weight only switches a clip on or off: 0.3 plays it just as 1 does.
        if (playable.InputWeight(i) <= 0) continue;
        auto* clip = playable.InputBehaviour<CustomAnimationBehaviour>(i);
        if (!clip) continue;
        animation->SetEnabled(true);
        for (auto& state : animation->States()) {
            // Without the IsPlaying test the state would be sent back to startTime every frame. A
            // state that stops while its clip is still active is started again.
            if (state.name != clip->animationName || state.IsPlaying()) continue;
            state.time = clip->startTime;
            state.wrapMode = clip->wrapMode;
            if (clip->crossFade)
                animation->CrossFade(state.name, 0.5f, Platform::PlayMode::StopAll);
            else
                animation->Play(state.name, Platform::PlayMode::StopAll);
            // Applied only when a state starts, so changing the clip's speed during playback has
            // no effect until the next start.
            state.speed = clip->speed;
        }
    }
}

// Each class gets a short name and a full one prefixed with ns. The mixer has no fields to list.
RP_REGISTRATION(Foundation, CustomAnimationTrack) {
    const std::string ns = "Tovarin.Scripts.Utilities.TimelineUtils.CustomTimeline.";
    registry
        .Add<CustomAnimationBehaviour>("CustomAnimationBehaviour", ns + "CustomAnimationBehaviour")
        .Field("animationName", &CustomAnimationBehaviour::animationName)
        .Field("startTime", &CustomAnimationBehaviour::startTime)
        .Field("wrapMode", &CustomAnimationBehaviour::wrapMode)
        .Field("crossFade", &CustomAnimationBehaviour::crossFade)
        .Field("speed", &CustomAnimationBehaviour::speed);
    AddClipClass<CustomAnimationClip>(registry, "CustomAnimationClip", ns + "CustomAnimationClip");
    registry.Add<CustomAnimationMixerBehaviour>("CustomAnimationMixerBehaviour",
                                                ns + "CustomAnimationMixerBehaviour");
    AddTrackClass<CustomAnimationTrack>(registry, "CustomAnimationTrack",
                                        ns + "CustomAnimationTrack");
}

}  // namespace Tovarin::Scripts::Utilities::TimelineUtils::CustomTimeline
