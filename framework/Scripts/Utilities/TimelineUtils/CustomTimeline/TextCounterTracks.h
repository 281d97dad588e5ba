#pragma once
// The two text counters: a clip counts from startValue to endValue over its length on the bound
// label and shows the value through `format` (see FormatValue).
//   progress t = `curve` for a Custom curve, else (clip time + half the frame time) / length;
//   UITextCounterTrack (a UI Text): value = start + (end - start) x t rounded to 3 decimals,
//     ties to even; the text shows it as a float, then onUpdate gets the value;
//   TextCounterTrack (a world TextMesh, integer ends): the value rounded to the nearest integer,
//     ties to even (2.5 shows 2, 3.5 shows 4).
// A binding that is not a label of the right kind leaves the clip doing nothing. The mixers do
// nothing.
#include <string>

#include "framework/Scripts/Utilities/TimelineUtils/CustomTimeline/TimelineCommon.h"
#include "platform/engine/Event.h"

namespace Tovarin::Scripts::Utilities::TimelineUtils::CustomTimeline {

using TextCounterEvent = Platform::Event<float>;

class UITextCounterBehaviour : public Platform::TimelineBehaviour {
public:
    void ProcessFrame(Platform::TimelinePlayable& playable, const Platform::TimelineFrameInfo& info,
                      Platform::Object* playerData) override;

    float startValue = 0;
    float endValue = 0;
    TimelineCurve curveType = TimelineCurve::Linear;
    float curve = 0;
    std::string format = "{0}";
    TextCounterEvent onUpdate;
};

class UITextCounterClip : public TemplateClip<UITextCounterBehaviour> {};
class UITextCounterMixerBehaviour : public Platform::TimelineBehaviour {};
class UITextCounterTrack : public TrackWithMixer<UITextCounterMixerBehaviour> {};

class TextCounterBehaviour : public Platform::TimelineBehaviour {
public:
    void ProcessFrame(Platform::TimelinePlayable& playable, const Platform::TimelineFrameInfo& info,
                      Platform::Object* playerData) override;

    int startValue = 0;
    int endValue = 0;
    TimelineCurve curveType = TimelineCurve::Linear;
    float curve = 0;
    std::string format = "{0}";
};

class TextCounterClip : public TemplateClip<TextCounterBehaviour> {};
class TextCounterMixerBehaviour : public Platform::TimelineBehaviour {};
class TextCounterTrack : public TrackWithMixer<TextCounterMixerBehaviour> {};

}  // namespace Tovarin::Scripts::Utilities::TimelineUtils::CustomTimeline
