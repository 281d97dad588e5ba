#pragma once
// Animation: keyed bone timelines over a duration (seconds).
//
// Each timeline drives one property of one bone with keys sorted by time, interpolated
// linearly; before the first key the first value holds, after the last the last. Values are
// relative to the setup pose: rotation = setup + angle (degrees, counter-clockwise),
// translation = setup + (x, y), scale = setup x (x, y). Apply with a time past the duration
// wraps when looping and holds the last frame otherwise. alpha (0..1) mixes from the bone's
// current value toward the animated one. Bones without a timeline are left as they are, so
// tweens on other bones (a pulsing head scale) keep working. Main thread only.
#include <string>
#include <vector>

namespace Platform {

class Skeleton;

enum class TimelineKind { Rotate, Translate, Scale };

struct TimelineKey {
    float time = 0;
    float x = 0;  // the angle for rotations
    float y = 0;
};

struct BoneTimeline {
    int bone = 0;
    TimelineKind kind = TimelineKind::Rotate;
    std::vector<TimelineKey> keys;
    // The interpolated (x, y) at time t; keys must not be empty.
    TimelineKey Evaluate(float t) const;
};

class Animation {
public:
    Animation(std::string name, std::vector<BoneTimeline> timelines, float duration);

    const std::string& Name() const { return name_; }
    float Duration() const { return duration_; }
    const std::vector<BoneTimeline>& Timelines() const { return timelines_; }

    // Poses the skeleton's bones at `time` (see the header comment).
    void Apply(Skeleton& skeleton, float time, bool loop, float alpha = 1.0f) const;

private:
    std::string name_;
    std::vector<BoneTimeline> timelines_;
    float duration_ = 0;
};

}  // namespace Platform
