/*
 * Drives a bound slider and the global time scale from timeline clips, and registers the slider,
 * time scale and marker classes by name. The slider path computes its value afresh from clip time
 * each frame and keeps no state, while the time scale path writes a process-wide value that has to
 * be put back when the clip stops.
 */
#include "framework/Scripts/Utilities/TimelineUtils/CustomTimeline/ValueTracks.h"

#include "platform/anim/TimelinePlayer.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "platform/ui/Slider.h"

namespace Tovarin::Scripts::Utilities::TimelineUtils::CustomTimeline {

namespace {
// Both time scale callbacks go through this check, so without a current Application neither the
// clip's value nor the return to 1 is written.
void SetTimeScale(float scale) {
    if (Platform::Application::Current()) Platform::Time::SetTimeScale(scale);
}
}  // namespace

void SliderBehaviour::ProcessFrame(Platform::TimelinePlayable& playable,
                                   const Platform::TimelineFrameInfo&,
                                   Platform::Object* playerData) {
    auto* slider = Platform::TimelinePlayer::BindingAs<Platform::Slider>(playerData);
    // A missing binding, or one that is not a Slider, skips the frame.
    if (!slider) return;
    const double t = CurveProgress(curveType, curve, playable.Time(), 0, playable.Duration());
    // From 10 to 20 with t = 0.25 this gives 12.5. Nothing here clamps t, so a value above 1 would
    // go past endValue.
    slider->SetValue(static_cast<float>(startValue + (endValue - startValue) * t));
}

void TimeScaleBehaviour::ProcessFrame(Platform::TimelinePlayable&,
                                      const Platform::TimelineFrameInfo&, Platform::Object*) {
    // Written again on each processed frame, so a scale set elsewhere lasts only until the next
    // one.
    SetTimeScale(timeScale);
}

void TimeScaleBehaviour::OnBehaviourPause(Platform::TimelinePlayable&,
                                          const Platform::TimelineFrameInfo&) {
    SetTimeScale(1);
}

RP_REGISTRATION(Foundation, SliderTrack) {
    const std::string ns = "Tovarin.Scripts.Utilities.TimelineUtils.CustomTimeline.";
    // The registered names are plain strings: renaming a C++ member or namespace does not change
    // them.
    registry.Add<SliderBehaviour>("SliderBehaviour", ns + "SliderBehaviour")
        .Field("startValue", &SliderBehaviour::startValue)
        .Field("endValue", &SliderBehaviour::endValue)
        .Field("curveType", &SliderBehaviour::curveType)
        .Field("curve", &SliderBehaviour::curve);
    AddClipClass<SliderClip>(registry, "SliderClip", ns + "SliderClip");
    registry.Add<SliderMixerBehaviour>("SliderMixerBehaviour", ns + "SliderMixerBehaviour");
    AddTrackClass<SliderTrack>(registry, "SliderTrack", ns + "SliderTrack");
}

RP_REGISTRATION(Foundation, TimeScaleTrack) {
    const std::string ns = "Tovarin.Scripts.Utilities.TimelineUtils.CustomTimeline.";
    registry.Add<TimeScaleBehaviour>("TimeScaleBehaviour", ns + "TimeScaleBehaviour")
        .Field("timeScale", &TimeScaleBehaviour::timeScale);
    AddClipClass<TimeScaleClip>(registry, "TimeScaleClip", ns + "TimeScaleClip");
    registry.Add<TimeScaleMixerBehaviour>("TimeScaleMixerBehaviour",
                                          ns + "TimeScaleMixerBehaviour");
    AddTrackClass<TimeScaleTrack>(registry, "TimeScaleTrack", ns + "TimeScaleTrack");
}

RP_REGISTRATION(Foundation, MarkerTrack) {
    const std::string ns = "Tovarin.Scripts.Utilities.TimelineUtils.CustomTimeline.";
    // No fields are registered because the behaviour declares none of its own.
    registry.Add<MarkerBehaviour>("MarkerBehaviour", ns + "MarkerBehaviour");
    AddClipClass<MarkerClip>(registry, "MarkerClip", ns + "MarkerClip");
    registry.Add<MarkerMixerBehaviour>("MarkerMixerBehaviour", ns + "MarkerMixerBehaviour");
    AddTrackClass<MarkerTrack>(registry, "MarkerTrack", ns + "MarkerTrack");
}

}  // namespace Tovarin::Scripts::Utilities::TimelineUtils::CustomTimeline
