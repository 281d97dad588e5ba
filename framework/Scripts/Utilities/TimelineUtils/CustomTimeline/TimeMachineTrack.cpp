/*
 * Lets clips on a timeline move the time of the player that runs them. While the track makes its
 * mixer it labels the clips and collects the marker positions that later jumps look up. Each clip
 * asset hands its settings to a behaviour, which has no frame code of its own and only adds the
 * executed flag. During playback the mixer reads these behaviours through the playable's inputs
 * and calls SetTime on the player. Marker positions are taken when the mixer is made, so a clip
 * moved afterwards keeps its old entry in the map.
 */
#include "framework/Scripts/Utilities/TimelineUtils/CustomTimeline/TimeMachineTrack.h"

#include "platform/anim/TimelinePlayer.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Console.h"
#include "platform/core/Numbers.h"
#include "platform/engine/Application.h"

namespace Tovarin::Scripts::Utilities::TimelineUtils::CustomTimeline {

std::unique_ptr<Platform::TimelineBehaviour> TimeMachineClip::CreateBehaviour(
    Platform::TimelinePlayer&, Platform::GameObject*) {
    // The mixer reads the behaviour, not the clip, so a setting added to the clip must also be
    // copied here or it stays at its default. clipExecuted is not copied: a new behaviour starts
    // as not executed.
    auto behaviour = std::make_unique<TimeMachineBehaviour>();
    behaviour->action = action;
    behaviour->condition = condition;
    behaviour->markerToJumpTo = markerToJumpTo;
    behaviour->markerLabel = markerLabel;
    behaviour->timeToJumpTo = timeToJumpTo;
    return behaviour;
}

std::unique_ptr<Platform::TimelineBehaviour> TimeMachineTrack::CreateTrackMixer(
    Platform::TimelinePlayer&, Platform::GameObject*, Platform::Object*) {
    auto mixer = std::make_unique<TimeMachineMixerBehaviour>();
    for (const auto& clip : clips) {
        // Empty slots, and below them clips with another kind of asset, are passed over and get
        // neither a label nor a marker.
        if (!clip) continue;
        auto* asset = dynamic_cast<TimeMachineClip*>(clip->asset.get());
        if (!asset) continue;
        switch (asset->action) {
            case TimeMachineAction::Marker:
                clip->displayName = "● " + asset->markerLabel;
                // First means first in clips, not earliest in time: if label A is listed at 5.0
                // and then at 2.0, jumps to A go to 5.0. The condition is not checked here, so a
                // Marker set to Never can still be a jump target.
                mixer->markerClips.try_emplace(asset->markerLabel, clip->start);
                break;
            case TimeMachineAction::JumpToTime:
                clip->displayName = "↩ " + Platform::FormatNumber(asset->timeToJumpTo);
                break;
            case TimeMachineAction::JumpToMarker:
                clip->displayName = "↩︎  " + asset->markerToJumpTo;
                break;
            case TimeMachineAction::Pause:
                clip->displayName = "||";
                break;
        }
    }
    return mixer;
}

void TimeMachineMixerBehaviour::ProcessFrame(Platform::TimelinePlayable& playable,
                                             const Platform::TimelineFrameInfo&,
                                             Platform::Object*) {
    if (!Platform::Application::Current()) return;
    // The loop goes on after a jump, so with two jump clips active the one with the higher input
    // index calls SetTime last.
    for (int i = 0; i < playable.InputCount(); ++i) {
        if (playable.InputWeight(i) <= 0) continue;
        auto* clip = playable.InputBehaviour<TimeMachineBehaviour>(i);
        if (!clip || clip->clipExecuted || clip->condition != Condition::Always) continue;
        switch (clip->action) {
            case TimeMachineAction::JumpToTime:
                playable.Player().SetTime(clip->timeToJumpTo);
                break;
            case TimeMachineAction::JumpToMarker: {
                auto it = markerClips.find(clip->markerToJumpTo);
                if (it == markerClips.end()) {
                    // The break leaves only the switch, so the remaining inputs are still handled.
                    // The clip is not marked executed, so the error is written again on each frame
                    // that reaches it.
                    Platform::Console::Error("Time machine marker " + clip->markerToJumpTo +
                                             " not found");
                    break;
                }
                playable.Player().SetTime(it->second);
                break;
            }
            case TimeMachineAction::Pause:
                // The flag lives in the behaviour, and the test at the top of the loop then skips
                // this clip on later frames.
                clip->clipExecuted = true;
                break;
            case TimeMachineAction::Marker:
                break;
        }
    }
}

RP_REGISTRATION(Foundation, TimeMachineTrack) {
    const std::string ns = "Tovarin.Scripts.Utilities.TimelineUtils.CustomTimeline.";
    // Registered names are plain text, so renaming an enumerator in C++ does not change the name
    // used here.
    registry.AddEnum<TimeMachineAction>("TimeMachineAction", ns + "TimeMachineAction")
        .Value("Marker", TimeMachineAction::Marker)
        .Value("JumpToTime", TimeMachineAction::JumpToTime)
        .Value("JumpToMarker", TimeMachineAction::JumpToMarker)
        .Value("Pause", TimeMachineAction::Pause);
    registry.AddEnum<Condition>("Condition", ns + "Condition")
        .Value("Always", Condition::Always)
        .Value("Never", Condition::Never);
    registry.Add<TimeMachineBehaviour>("TimeMachineBehaviour", ns + "TimeMachineBehaviour")
        .Field("action", &TimeMachineBehaviour::action)
        .Field("condition", &TimeMachineBehaviour::condition)
        .Field("markerToJumpTo", &TimeMachineBehaviour::markerToJumpTo)
        .Field("markerLabel", &TimeMachineBehaviour::markerLabel)
        .Field("timeToJumpTo", &TimeMachineBehaviour::timeToJumpTo)
        .Field("clipExecuted", &TimeMachineBehaviour::clipExecuted);
    registry.Add<TimeMachineClip>("TimeMachineClip", ns + "TimeMachineClip")
        .Base<Platform::TimelineClipAsset>()
        .Field("action", &TimeMachineClip::action)
        .Field("condition", &TimeMachineClip::condition)
        .Field("markerToJumpTo", &TimeMachineClip::markerToJumpTo)
        .Field("markerLabel", &TimeMachineClip::markerLabel)
        .Field("timeToJumpTo", &TimeMachineClip::timeToJumpTo);
    // markerClips is not registered as a field because CreateTrackMixer fills it from the clips.
    registry.Add<TimeMachineMixerBehaviour>("TimeMachineMixerBehaviour",
                                            ns + "TimeMachineMixerBehaviour");
    AddTrackClass<TimeMachineTrack>(registry, "TimeMachineTrack", ns + "TimeMachineTrack");
}

}  // namespace Tovarin::Scripts::Utilities::TimelineUtils::CustomTimeline
