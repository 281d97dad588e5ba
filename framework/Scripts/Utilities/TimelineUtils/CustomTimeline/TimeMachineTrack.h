#pragma once
// TimeMachineTrack: clips that move the player's time.
// Making the mixer names every clip by its action ("● " + markerLabel for Marker, "↩ " +
// timeToJumpTo for JumpToTime, "↩︎  " + markerToJumpTo for JumpToMarker, "||" for Pause) and
// records each Marker clip's label at its start (the first clip with a label keeps it).
// Each frame, while the application plays, for every active clip not yet executed whose
// condition is Always: JumpToTime sets the player's time to timeToJumpTo and JumpToMarker to the
// recorded marker (a marker never recorded is an error line and no jump); both stay unexecuted,
// so they jump whenever the clip is reached again. Pause only marks the clip executed; Marker
// does nothing. With Never nothing happens.
#include <map>
#include <string>

#include "framework/Scripts/Utilities/TimelineUtils/CustomTimeline/TimelineCommon.h"

namespace Tovarin::Scripts::Utilities::TimelineUtils::CustomTimeline {

enum class TimeMachineAction { Marker = 0, JumpToTime = 1, JumpToMarker = 2, Pause = 3 };
enum class Condition { Always = 0, Never = 1 };

class TimeMachineBehaviour : public Platform::TimelineBehaviour {
public:
    TimeMachineAction action = TimeMachineAction::Marker;
    Condition condition = Condition::Always;
    std::string markerToJumpTo;
    std::string markerLabel;
    float timeToJumpTo = 0;
    bool clipExecuted = false;
};

class TimeMachineClip : public Platform::TimelineClipAsset {
public:
    std::unique_ptr<Platform::TimelineBehaviour> CreateBehaviour(Platform::TimelinePlayer&,
                                                                 Platform::GameObject*) override;

    TimeMachineAction action = TimeMachineAction::Marker;
    Condition condition = Condition::Always;
    std::string markerToJumpTo;
    std::string markerLabel;
    float timeToJumpTo = 0;
};

class TimeMachineMixerBehaviour : public Platform::TimelineBehaviour {
public:
    void ProcessFrame(Platform::TimelinePlayable& playable, const Platform::TimelineFrameInfo& info,
                      Platform::Object* playerData) override;

    std::map<std::string, double> markerClips;
};

class TimeMachineTrack : public Platform::TimelineTrack {
public:
    std::unique_ptr<Platform::TimelineBehaviour> CreateTrackMixer(
        Platform::TimelinePlayer& player, Platform::GameObject* owner,
        Platform::Object* binding) override;
};

}  // namespace Tovarin::Scripts::Utilities::TimelineUtils::CustomTimeline
