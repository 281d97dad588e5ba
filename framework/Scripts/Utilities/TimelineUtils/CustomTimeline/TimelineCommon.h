#pragma once
// Shared pieces of the framework's track kinds: the curve choice, the counter formats, the
// registration of a track kind's fields, the clip that copies a template behaviour and the track
// with a fixed mixer.
//
// FormatValue(format, value): composite formatting of one argument, "{0}" or "{0:spec}", with
// "{{" and "}}" for braces. Specs: Fn / Nn (fixed, N with thousands separators; n defaults to
// 2), D / Dn (integers, zero-padded), and custom patterns of '0', '#', ',' and one '.' ("0.0",
// "#,##0"). Without a spec a float is its shortest text and an integer its digits. Anything
// else in braces is kept as written. Invariant culture ('.' and ','), ties to even.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/TimelineAsset.h"
#include "platform/core/Registry.h"

namespace Tovarin::Scripts::Utilities::TimelineUtils::CustomTimeline {

enum class TimelineCurve : std::uint8_t { Linear = 0, Custom = 1 };

std::string FormatValue(std::string_view format, double value, bool integer);

// Clip progress: `curve` for Custom, else (local + offset) / duration (1 for an empty clip).
double CurveProgress(TimelineCurve type, float curve, double local, double offset, double duration);

// A clip whose behaviour is a copy of its `template_` (field "template").
template <class TBehaviour>
class TemplateClip : public Platform::TimelineClipAsset {
public:
    std::unique_ptr<Platform::TimelineBehaviour> CreateBehaviour(Platform::TimelinePlayer&,
                                                                 Platform::GameObject*) override {
        return std::make_unique<TBehaviour>(template_);
    }
    TBehaviour template_;
};

// A track whose mixer is a fresh TMixer.
template <class TMixer>
class TrackWithMixer : public Platform::TimelineTrack {
public:
    std::unique_ptr<Platform::TimelineBehaviour> CreateTrackMixer(Platform::TimelinePlayer&,
                                                                  Platform::GameObject*,
                                                                  Platform::Object*) override {
        return std::make_unique<TMixer>();
    }
};

template <class TTrack>
Platform::ClassBuilder<TTrack> AddTrackClass(Platform::Registry& registry, std::string shortName,
                                             std::string fullName) {
    return registry.Add<TTrack>(std::move(shortName), std::move(fullName))
        .template Base<Platform::TimelineTrack>()
        .Field("name", &Platform::TimelineTrack::name)
        .Field("muted", &Platform::TimelineTrack::muted)
        .Field("clips", &Platform::TimelineTrack::clips);
}

template <class TClip>
Platform::ClassBuilder<TClip> AddClipClass(Platform::Registry& registry, std::string shortName,
                                           std::string fullName) {
    return registry.Add<TClip>(std::move(shortName), std::move(fullName))
        .template Base<Platform::TimelineClipAsset>()
        .Field("template", &TClip::template_);
}

}  // namespace Tovarin::Scripts::Utilities::TimelineUtils::CustomTimeline
