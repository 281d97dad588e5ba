#pragma once
// Three small track kinds.
//   SliderTrack (a UI Slider): while a clip is active the slider's value = start + (end -
//     start) x t, t = `curve` for a Custom curve, else clip time / length (no half-frame offset).
//   TimeScaleTrack (no binding): while a clip is active each frame sets the global time scale to
//     the clip's timeScale; when the clip stops playing (its end passed, the player stopped or
//     muted) the time scale goes back to 1, whatever it was before.
//   MarkerTrack (no binding): its clips only name positions for marker play and jumps.
// The mixers do nothing.
#include "framework/Scripts/Utilities/TimelineUtils/CustomTimeline/TimelineCommon.h"

namespace Tovarin::Scripts::Utilities::TimelineUtils::CustomTimeline {

class SliderBehaviour : public Platform::TimelineBehaviour {
public:
    void ProcessFrame(Platform::TimelinePlayable& playable, const Platform::TimelineFrameInfo& info,
                      Platform::Object* playerData) override;

    float startValue = 0;
    float endValue = 0;
    TimelineCurve curveType = TimelineCurve::Linear;
    float curve = 0;
};
class SliderClip : public TemplateClip<SliderBehaviour> {};
class SliderMixerBehaviour : public Platform::TimelineBehaviour {};
class SliderTrack : public TrackWithMixer<SliderMixerBehaviour> {};

class TimeScaleBehaviour : public Platform::TimelineBehaviour {
public:
    void ProcessFrame(Platform::TimelinePlayable& playable, const Platform::TimelineFrameInfo& info,
                      Platform::Object* playerData) override;
    void OnBehaviourPause(Platform::TimelinePlayable& playable,
                          const Platform::TimelineFrameInfo& info) override;

    float timeScale = 1;
};
class TimeScaleClip : public TemplateClip<TimeScaleBehaviour> {};
class TimeScaleMixerBehaviour : public Platform::TimelineBehaviour {};
class TimeScaleTrack : public TrackWithMixer<TimeScaleMixerBehaviour> {};

class MarkerBehaviour : public Platform::TimelineBehaviour {};
class MarkerClip : public TemplateClip<MarkerBehaviour> {};
class MarkerMixerBehaviour : public Platform::TimelineBehaviour {};
class MarkerTrack : public TrackWithMixer<MarkerMixerBehaviour> {};

}  // namespace Tovarin::Scripts::Utilities::TimelineUtils::CustomTimeline
