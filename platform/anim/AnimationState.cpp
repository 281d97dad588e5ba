/*
 * Keeps one clock per track and turns it into a pose. Setting an animation makes a fresh entry,
 * Update moves the raw track times, and Apply converts each to a time inside its animation before
 * posing the bones. The raw time is never wrapped in storage, which is what lets finished loops be
 * counted from it.
 */
#include "platform/anim/AnimationState.h"

#include <cmath>

#include "platform/anim/Skeleton.h"
#include "platform/core/Errors.h"

namespace Platform {

int TrackEntry::CompletedLoops() const {
    if (!animation) return 0;
    float d = animation->Duration();
    // A zero-length animation counts as complete as soon as any time has passed; this also avoids
    // dividing by zero below.
    if (d <= 0) return trackTime > 0 ? 1 : 0;
    if (!loop) return trackTime >= d ? 1 : 0;
    return static_cast<int>(std::floor(trackTime / d));
}

float TrackEntry::AnimationTime() const {
    if (!animation) return 0;
    float d = animation->Duration();
    if (d <= 0) return 0;
    // With a duration of 2, a track time of 5 gives 1 here, while CompletedLoops answers 2.
    if (loop) return std::fmod(trackTime, d);
    return std::min(trackTime, d);
}

TrackEntry* AnimationState::SetAnimation(int trackIndex, std::string_view name, bool loop) {
    const Animation* a = data_ ? data_->FindAnimation(name) : nullptr;
    if (!a) throw KeyNotFoundError("Animation not found: " + std::string(name));
    return SetAnimation(trackIndex, a, loop);
}

TrackEntry* AnimationState::SetAnimation(int trackIndex, const Animation* animation, bool loop) {
    if (trackIndex < 0) throw OutOfRangeError("AnimationState: negative track index");
    if (!animation) throw ArgumentMissingError("AnimationState: no animation");
    // Growing to reach a high index leaves the tracks between as null entries, which GetCurrent
    // returns as they are and Update and Apply skip.
    if (static_cast<int>(tracks_.size()) <= trackIndex) tracks_.resize(trackIndex + 1);
    auto entry = std::make_unique<TrackEntry>();
    entry->animation = animation;
    entry->trackIndex = trackIndex;
    entry->loop = loop;
    tracks_[trackIndex] = std::move(entry);
    return tracks_[trackIndex].get();
}

TrackEntry* AnimationState::GetCurrent(int trackIndex) const {
    if (trackIndex < 0 || trackIndex >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[trackIndex].get();
}

void AnimationState::ClearTrack(int trackIndex) {
    if (trackIndex >= 0 && trackIndex < static_cast<int>(tracks_.size()))
        tracks_[trackIndex].reset();
}

void AnimationState::Update(float delta) {
    for (auto& t : tracks_)
        if (t) t->trackTime += delta * timeScale * t->timeScale;
}

bool AnimationState::Apply(Skeleton& skeleton) const {
    bool applied = false;
    for (const auto& t : tracks_) {
        if (!t || !t->animation) continue;
        // AnimationTime has already wrapped or clamped the time, so looping is passed as false.
        t->animation->Apply(skeleton, t->AnimationTime(), false, t->alpha);
        applied = true;
    }
    return applied;
}

}  // namespace Platform
