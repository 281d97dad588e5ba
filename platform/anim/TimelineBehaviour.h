#pragma once
// The per-frame protocol of a timeline graph: one behaviour per clip and one mixer per output
// track, both TimelineBehaviour. On each evaluation of a player, for every output track that is
// not muted (itself or through a group), in output order:
//   - each clip whose range holds the time becomes active (OnBehaviourPlay) and each clip that
//     no longer does becomes inactive (OnBehaviourPause); a clip is active from its start up to
//     its end, the clip that ends the timeline also at that end;
//   - the mixer's PrepareFrame, then for each active clip PrepareFrame and ProcessFrame, then
//     the mixer's ProcessFrame; ProcessFrame gets the track's bound object (may be null).
// A track that becomes muted pauses its active clips. OnGraphStart runs on every behaviour when
// a graph is built, OnGraphStop when it is torn down (after pausing the active clips).
// TimelinePlayable is a behaviour's view of its place: a clip's time is its local time (from
// its start), a mixer's is the player's time, and a mixer sees its clips as inputs with weight
// 1 while active and 0 otherwise.
#include <memory>
#include <vector>

namespace Platform {

class Object;
class TimelineClip;
class TimelinePlayable;
class TimelinePlayer;
class TimelineTrack;

struct TimelineFrameInfo {
    // Advance of the player's time in this evaluation (0 for a direct Evaluate).
    double deltaTime = 0;
    float weight = 1;
    // A direct Evaluate call, not playback.
    bool evaluating = false;
    // Evaluations of this graph before this one (0 in the first).
    long frameId = 0;
};

class TimelineBehaviour {
public:
    virtual ~TimelineBehaviour() = default;
    virtual void OnGraphStart(TimelinePlayable&) {}
    virtual void OnGraphStop(TimelinePlayable&) {}
    virtual void OnBehaviourPlay(TimelinePlayable&, const TimelineFrameInfo&) {}
    virtual void OnBehaviourPause(TimelinePlayable&, const TimelineFrameInfo&) {}
    virtual void PrepareFrame(TimelinePlayable&, const TimelineFrameInfo&) {}
    virtual void ProcessFrame(TimelinePlayable&, const TimelineFrameInfo&, Object* /*playerData*/) {
    }
};

class TimelinePlayable {
public:
    TimelinePlayer& Player() const { return *player_; }
    TimelineBehaviour* Behaviour() const { return behaviour_.get(); }
    template <class T>
    T* Behaviour() const {
        return dynamic_cast<T*>(behaviour_.get());
    }
    const TimelineTrack* Track() const { return track_; }
    // The clip of a clip playable, null for a mixer.
    const TimelineClip* Clip() const { return clip_; }
    double Time() const { return time_; }
    double Duration() const { return duration_; }
    bool IsActive() const { return active_; }

    int InputCount() const { return static_cast<int>(inputs_.size()); }
    TimelinePlayable& Input(int index) const { return *inputs_.at(static_cast<size_t>(index)); }
    float InputWeight(int index) const { return Input(index).active_ ? 1.0f : 0.0f; }
    template <class T>
    T* InputBehaviour(int index) const {
        return Input(index).Behaviour<T>();
    }

private:
    friend class TimelinePlayer;
    TimelinePlayer* player_ = nullptr;
    const TimelineTrack* track_ = nullptr;
    const TimelineClip* clip_ = nullptr;
    std::unique_ptr<TimelineBehaviour> behaviour_;
    std::vector<std::unique_ptr<TimelinePlayable>> inputs_;
    double time_ = 0;
    double duration_ = 0;
    bool active_ = false;
};

}  // namespace Platform
