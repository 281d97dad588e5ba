/*
 * Samples keyed bone curves and blends the result into a skeleton's local poses. The constructor
 * puts the timelines in the state Evaluate relies on, and Apply then settles the time once and
 * evaluates each timeline at it. Only local values are written, so world transforms have to be
 * updated afterwards.
 */
#include "platform/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Skeleton.h"

namespace Platform {

TimelineKey BoneTimeline::Evaluate(float t) const {
    if (t <= keys.front().time) return keys.front();
    if (t >= keys.back().time) return keys.back();
    // Finds the first key strictly later than t. The two early returns guarantee it exists and has
    // a predecessor. With x = 10 at time 0 and x = 30 at time 2, t = 0.5 gives u = 0.25 and x =
    // 15.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float v, const TimelineKey& k) { return v < k.time; });
    const TimelineKey& b = *next;
    const TimelineKey& a = *(next - 1);
    float span = b.time - a.time;
    float u = span > 0 ? (t - a.time) / span : 1.0f;
    return {t, a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u};
}

Animation::Animation(std::string name, std::vector<BoneTimeline> timelines, float duration)
    : name_(std::move(name)), timelines_(std::move(timelines)), duration_(duration) {
    // A stable sort keeps keys of equal time in their given order, so two keys at one time make a
    // jump from the first value to the second.
    for (auto& tl : timelines_)
        std::stable_sort(
            tl.keys.begin(), tl.keys.end(),
            [](const TimelineKey& a, const TimelineKey& b) { return a.time < b.time; });
    // Evaluate reads the front and back keys unchecked, so empty timelines must go.
    std::erase_if(timelines_, [](const BoneTimeline& tl) { return tl.keys.empty(); });
}

void Animation::Apply(Skeleton& skeleton, float time, bool loop, float alpha) const {
    if (loop && duration_ > 0) {
        // fmod keeps the sign: with a duration of 2, -0.5 stays -0.5 and the next line lifts it to
        // 1.5.
        time = std::fmod(time, duration_);
        if (time < 0) time += duration_;
    } else if (time > duration_) {
        time = duration_;
    }
    auto& bones = skeleton.Bones();
    for (const BoneTimeline& tl : timelines_) {
        if (tl.bone < 0 || tl.bone >= static_cast<int>(bones.size())) continue;
        Bone& bone = bones[tl.bone];
        const BoneData& setup = bone.Data();
        TimelineKey v = tl.Evaluate(time);
        switch (tl.kind) {
            case TimelineKind::Rotate:
                // With setup 10, key 20, current rotation 0 and alpha 0.5, the target is 30 and
                // the bone lands on 15. No shortest-way wrapping is done.
                bone.rotation += (setup.rotation + v.x - bone.rotation) * alpha;
                break;
            case TimelineKind::Translate:
                bone.x += (setup.x + v.x - bone.x) * alpha;
                bone.y += (setup.y + v.y - bone.y) * alpha;
                break;
            case TimelineKind::Scale:
                bone.scaleX += (setup.scaleX * v.x - bone.scaleX) * alpha;
                bone.scaleY += (setup.scaleY * v.y - bone.scaleY) * alpha;
                break;
        }
    }
}

}  // namespace Platform
