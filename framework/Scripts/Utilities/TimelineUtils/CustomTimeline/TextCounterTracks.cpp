/*
 * Writes a running number to a label on each frame of a clip. Both behaviours follow one path:
 * cast the binding to their label type, get the progress, interpolate between the two ends, round,
 * format and set the text. They keep no state between frames, so the number depends only on the
 * current clip time, frame time and settings, and jumping within the timeline gives the right
 * value at once.
 */
#include "framework/Scripts/Utilities/TimelineUtils/CustomTimeline/TextCounterTracks.h"

#include <cmath>

#include "platform/anim/TimelinePlayer.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Text.h"

namespace Tovarin::Scripts::Utilities::TimelineUtils::CustomTimeline {

void UITextCounterBehaviour::ProcessFrame(Platform::TimelinePlayable& playable,
                                          const Platform::TimelineFrameInfo& info,
                                          Platform::Object* playerData) {
    auto* label = Platform::TimelinePlayer::BindingAs<Platform::Text>(playerData);
    if (!label) return;
    // Half a frame is added so that the last frame can land on the end: in a 2 s clip with 0.02 s
    // frames, time 1.99 gives (1.99 + 0.01) / 2 = 1, which shows endValue exactly.
    const double t =
        CurveProgress(curveType, curve, playable.Time(), info.deltaTime / 2, playable.Duration());
    // The cast makes the subtraction run in double. Counting from 0 to 1 at t = 1/3 gives 0.33333,
    // which the next step scales to 333.33, rounds to 333 and brings back to 0.333.
    double value = startValue + (static_cast<double>(endValue) - startValue) * t;
    // nearbyint rounds ties to even in the default rounding mode.
    value = std::nearbyint(value * 1000.0) / 1000.0;
    label->SetText(FormatValue(format, static_cast<float>(value), false));
    // Listeners get the same rounded float the label was given, and the label already shows it
    // when they run.
    onUpdate.Invoke(static_cast<float>(value));
}

void TextCounterBehaviour::ProcessFrame(Platform::TimelinePlayable& playable,
                                        const Platform::TimelineFrameInfo& info,
                                        Platform::Object* playerData) {
    auto* label = Platform::TimelinePlayer::BindingAs<Platform::TextMesh>(playerData);
    if (!label) return;
    const double t =
        CurveProgress(curveType, curve, playable.Time(), info.deltaTime / 2, playable.Duration());
    // The ends are subtracted as int, so their difference has to fit in an int. From 10 to 20 at t
    // = 0.37 this gives 13.7, shown as 14.
    const float value = static_cast<float>(startValue + (endValue - startValue) * t);
    const auto rounded = static_cast<std::int64_t>(std::nearbyint(value));
    label->SetText(FormatValue(format, static_cast<double>(rounded), true));
}

// Only the plain settings are registered as fields; onUpdate is not among them.
RP_REGISTRATION(Foundation, UITextCounterTrack) {
    const std::string ns = "Tovarin.Scripts.Utilities.TimelineUtils.CustomTimeline.";
    registry.Add<UITextCounterBehaviour>("UITextCounterBehaviour", ns + "UITextCounterBehaviour")
        .Field("startValue", &UITextCounterBehaviour::startValue)
        .Field("endValue", &UITextCounterBehaviour::endValue)
        .Field("curveType", &UITextCounterBehaviour::curveType)
        .Field("curve", &UITextCounterBehaviour::curve)
        .Field("format", &UITextCounterBehaviour::format);
    AddClipClass<UITextCounterClip>(registry, "UITextCounterClip", ns + "UITextCounterClip");
    registry.Add<UITextCounterMixerBehaviour>("UITextCounterMixerBehaviour",
                                              ns + "UITextCounterMixerBehaviour");
    AddTrackClass<UITextCounterTrack>(registry, "UITextCounterTrack", ns + "UITextCounterTrack");
}

// The field names match those of the UI counter, but startValue and endValue are int here.
RP_REGISTRATION(Foundation, TextCounterTrack) {
    const std::string ns = "Tovarin.Scripts.Utilities.TimelineUtils.CustomTimeline.";
    registry.Add<TextCounterBehaviour>("TextCounterBehaviour", ns + "TextCounterBehaviour")
        .Field("startValue", &TextCounterBehaviour::startValue)
        .Field("endValue", &TextCounterBehaviour::endValue)
        .Field("curveType", &TextCounterBehaviour::curveType)
        .Field("curve", &TextCounterBehaviour::curve)
        .Field("format", &TextCounterBehaviour::format);
    AddClipClass<TextCounterClip>(registry, "TextCounterClip", ns + "TextCounterClip");
    registry.Add<TextCounterMixerBehaviour>("TextCounterMixerBehaviour",
                                            ns + "TextCounterMixerBehaviour");
    AddTrackClass<TextCounterTrack>(registry, "TextCounterTrack", ns + "TextCounterTrack");
}

}  // namespace Tovarin::Scripts::Utilities::TimelineUtils::CustomTimeline
