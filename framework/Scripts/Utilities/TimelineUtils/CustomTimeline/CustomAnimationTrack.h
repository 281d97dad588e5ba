#pragma once
// CustomAnimationTrack: plays named states of the bound LegacyAnimation. Each frame, for every
// active clip: the component is enabled; each state named `animationName` that is not playing
// starts at `startTime` with `wrapMode`, by a 0.5 s cross-fade (crossFade) or a plain play, both
// stopping the other states, at `speed`. A state already playing is left alone. The clip
// behaviours themselves do nothing.
#include <string>

#include "framework/Scripts/Utilities/TimelineUtils/CustomTimeline/TimelineCommon.h"
#include "platform/anim/LegacyAnimation.h"

namespace Tovarin::Scripts::Utilities::TimelineUtils::CustomTimeline {

class CustomAnimationBehaviour : public Platform::TimelineBehaviour {
public:
    std::string animationName;
    float startTime = 0;
    Platform::WrapMode wrapMode = Platform::WrapMode::Default;
    bool crossFade = false;
    float speed = 1;
};
class CustomAnimationClip : public TemplateClip<CustomAnimationBehaviour> {};

class CustomAnimationMixerBehaviour : public Platform::TimelineBehaviour {
public:
    void ProcessFrame(Platform::TimelinePlayable& playable, const Platform::TimelineFrameInfo& info,
                      Platform::Object* playerData) override;
};

class CustomAnimationTrack : public TrackWithMixer<CustomAnimationMixerBehaviour> {};

}  // namespace Tovarin::Scripts::Utilities::TimelineUtils::CustomTimeline
