#pragma once
// AnimationState: plays animations on numbered tracks and poses a skeleton with them.
//
// SetAnimation(track, name, loop) replaces what the track plays and starts it at time 0
// (KeyNotFoundError "Animation not found: <name>" for an unknown name; a negative track is
// an OutOfRangeError). Update(delta) advances every track by delta x timeScale x the entry's
// own timeScale; Apply(skeleton) poses the skeleton with every track in ascending track order
// (later tracks over earlier ones), a looping entry wrapping and a non-looping one holding
// its last frame once complete. The TrackEntry pointer answered by SetAnimation and
// GetCurrent stays valid until that track is set or cleared again. Main thread only.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/anim/SkeletonData.h"

namespace Platform {

class Skeleton;

struct TrackEntry {
    const Animation* animation = nullptr;
    int trackIndex = 0;
    bool loop = false;
    float trackTime = 0;  // seconds since the entry started
    float timeScale = 1;
    float alpha = 1;

    // How many times the animation ran to its end (looping), or 1 once a single play ended.
    int CompletedLoops() const;
    bool IsComplete() const { return CompletedLoops() > 0; }
    // The time within the animation that Apply uses.
    float AnimationTime() const;
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

    TrackEntry* SetAnimation(int trackIndex, std::string_view name, bool loop);
    TrackEntry* SetAnimation(int trackIndex, const Animation* animation, bool loop);
    // nullptr when the track plays nothing.
    TrackEntry* GetCurrent(int trackIndex) const;
    void ClearTrack(int trackIndex);
    void ClearTracks() { tracks_.clear(); }

    void Update(float delta);
    // True when some track posed the skeleton.
    bool Apply(Skeleton& skeleton) const;

    float timeScale = 1;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::unique_ptr<TrackEntry>> tracks_;
};

}  // namespace Platform
