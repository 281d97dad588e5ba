/*
 * Loads timeline assets from JSON and walks their track tree, in which GroupTracks hold children
 * and all other tracks are outputs. Load fetches the document and passes it to FromJson, which has
 * ObjectJson build the asset; Register lists the types and their named fields. The walks return
 * plain pointers that own nothing, so they are valid only while the tracks themselves are kept
 * alive.
 */
#include "platform/anim/TimelineAsset.h"

#include <algorithm>

#include "platform/content/Resources.h"
#include "platform/core/Errors.h"
#include "platform/core/ObjectJson.h"
#include "platform/core/Registry.h"

namespace Platform {

// Ignores its arguments and returns a plain behaviour, so the result is not null even when there
// is nothing special to play.
std::unique_ptr<TimelineBehaviour> TimelineClipAsset::CreateBehaviour(TimelinePlayer&,
                                                                      GameObject*) {
    return std::make_unique<TimelineBehaviour>();
}

std::unique_ptr<TimelineBehaviour> TimelineTrack::CreateTrackMixer(TimelinePlayer&, GameObject*,
                                                                   Object*) {
    return std::make_unique<TimelineBehaviour>();
}

namespace {

// Flattens the tree depth first, in list order: A, group(B, group(C)), D gives A, B, C, D. Groups
// themselves are not added, and null entries are skipped.
void CollectOutputs(const std::vector<std::shared_ptr<TimelineTrack>>& tracks,
                    std::vector<TimelineTrack*>& out) {
    for (const auto& track : tracks) {
        if (!track) continue;
        if (auto* group = dynamic_cast<GroupTrack*>(track.get()))
            CollectOutputs(group->children, out);
        else
            out.push_back(track.get());
    }
}

// The chain is filled while the recursion unwinds, so the innermost group comes first: for a track
// in G2, itself inside G1, it is G2, G1.
bool FindParents(const std::vector<std::shared_ptr<TimelineTrack>>& tracks,
                 const TimelineTrack* target, std::vector<GroupTrack*>& chain) {
    for (const auto& track : tracks) {
        if (track.get() == target) return true;
        if (auto* group = dynamic_cast<GroupTrack*>(track.get())) {
            if (FindParents(group->children, target, chain)) {
                chain.push_back(group);
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// A stored duration of 0 or more wins; a negative one means the latest clip end is used. Clips
// ending at 2.5 and 4 give 4, and no clips give 0. Muted tracks count as well.
double TimelineAsset::Duration() const {
    if (duration >= 0) return duration;
    double end = 0;
    for (TimelineTrack* track : GetOutputTracks())
        for (const auto& clip : track->clips)
            if (clip) end = std::max(end, clip->End());
    return end;
}

std::vector<TimelineTrack*> TimelineAsset::GetOutputTracks() const {
    std::vector<TimelineTrack*> out;
    CollectOutputs(tracks, out);
    return out;
}

// Empty both for a top-level track and for one that is not in this asset, so the result cannot
// tell the two apart.
std::vector<GroupTrack*> TimelineAsset::ParentsOf(const TimelineTrack* track) const {
    std::vector<GroupTrack*> chain;
    if (!FindParents(tracks, track, chain)) chain.clear();
    return chain;
}

std::shared_ptr<TimelineAsset> TimelineAsset::FromJson(const nlohmann::ordered_json& json,
                                                       std::string_view origin) {
    try {
        return ObjectJson().Read<TimelineAsset>(json);
    } catch (const Error& e) {
        // Keeps the error's kind and puts the origin in front of its message. Exceptions not
        // derived from Error pass through unchanged.
        ThrowError(e.Kind(), std::string(origin) + ": " + e.what());
    }
}

std::shared_ptr<TimelineAsset> TimelineAsset::Load(std::string_view resourcePath) {
    auto json = Resources::LoadJson(resourcePath);
    // An empty result becomes an exception here, so callers of Load need not test for a missing
    // file.
    if (!json) throw KeyNotFoundError("Timeline asset not found: " + std::string(resourcePath));
    return FromJson(*json, resourcePath);
}

void TimelineAsset::Register(Registry& registry) {
    registry.Add<TimelineClipAsset>("TimelineClipAsset", "Platform.TimelineClipAsset");
    registry.Add<TimelineClip>("TimelineClip", "Platform.TimelineClip")
        .Field("displayName", &TimelineClip::displayName)
        .Field("start", &TimelineClip::start)
        .Field("duration", &TimelineClip::duration)
        .Field("asset", &TimelineClip::asset);
    registry.Add<TimelineTrack>("TimelineTrack", "Platform.TimelineTrack")
        .Field("name", &TimelineTrack::name)
        .Field("muted", &TimelineTrack::muted)
        .Field("clips", &TimelineTrack::clips);
    registry.Add<GroupTrack>("GroupTrack", "Platform.GroupTrack")
        .Base<TimelineTrack>()
        .Field("name", &TimelineTrack::name)
        .Field("muted", &TimelineTrack::muted)
        .Field("children", &GroupTrack::children);
    // The duration field is the stored value, which may be negative, not the result of Duration().
    registry.Add<TimelineAsset>("TimelineAsset", "Platform.TimelineAsset")
        .Field("tracks", &TimelineAsset::tracks)
        .Field("duration", &TimelineAsset::duration);
}

}  // namespace Platform
