#pragma once
// Internal node of the tween engine: the state and timeline logic shared by value tweens and
// sequences. Game code uses the Tween / Sequence handles and TweenManager, never this class.
//
// Timeline of a node: an optional delay (roots only wait it out; inside a sequence the delay is
// a lead-in on the parent's timeline), then `loops` cycles of CycleDuration() seconds
// (-1 = endless). `position` runs over the cycles, 0 .. FullDuration().
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/tween/Ease.h"
#include "platform/tween/TweenTarget.h"

namespace Platform {
class TweenManager;
}

namespace Platform::TweenDetail {

using Callback = std::shared_ptr<const std::function<void()>>;

// A looping node crossing more cycles than this in one step skips the surplus whole cycles
// (keeping the yoyo direction) instead of replaying each one.
inline constexpr std::int64_t kMaxCyclesPerStep = 64;
inline constexpr double kNotRendered = -2.0;
inline constexpr double kBeforeStart = -1.0;
inline constexpr double kEndless = std::numeric_limits<double>::infinity();

class SequenceNode;

class TweenNode {
public:
    virtual ~TweenNode() = default;

    // Settings.
    double delay = 0;
    int loops = 1;  // -1 = endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    float overshoot = kDefaultOvershoot;
    float period = 0;
    std::function<float(float)> customEase;  // normalised time -> eased fraction
    bool independentUpdate = false;          // unscaled time
    bool autoKill = true;
    bool relative = false;
    double timeScale = 1.0;
    TweenTarget target;
    Callback onStart, onUpdate, onStepComplete, onComplete, onKill;
    std::vector<std::function<void()>> doneWaiters;  // awaiting tasks: on complete or kill

    // Links.
    TweenManager* manager = nullptr;
    SequenceNode* parent = nullptr;

    // State.
    bool playing = true;
    bool started = false;  // start values captured, OnStart fired
    bool complete = false;
    bool killed = false;
    bool targetLost = false;  // root only: a target died, the manager kills the tween
    double delayElapsed = 0;
    double position = 0;
    std::int64_t completedLoops = 0;
    std::int64_t cycleOffset = 0;     // incremental cycles added by an enclosing sequence
    double parentKey = kNotRendered;  // last local time the parent rendered this child at

    virtual bool IsSequence() const { return false; }
    virtual double CycleDuration() const = 0;
    double FullDuration() const {
        return loops < 0 ? kEndless : CycleDuration() * static_cast<double>(loops);
    }
    // Length on a parent's timeline (delay included).
    double Span() const { return delay + FullDuration(); }

    TweenNode* Root();
    // True once the root was killed or lost its target: every loop stops at once.
    bool Halted();

    // Root: waits out the delay, then moves the playhead by dt.
    void Advance(double dt);
    // Moves the playhead to pos (clamped to the timeline), firing callbacks on the way.
    virtual void Goto(double pos) = 0;
    // Puts the node back at its start without firing anything (a sequence restarting).
    virtual void Rewind() = 0;
    // Child of a sequence: render at `local` seconds after its insertion time.
    void GotoNested(double local);
    // Jumps to the end (endless loops: the end of the current cycle) and fires OnComplete.
    void CompleteNow();
    // Back to the beginning (delay included), playing.
    void Restart();

    // Runs and drops the waiters (first completion or kill).
    void ReleaseWaiters();

    Ease EffectiveEase() const;
    float Eased(double cyclePos, double cycleDuration) const;

protected:
    // False (and the root marked lost) when the target died; nothing must touch it then.
    bool CheckTarget();
    void Fire(const Callback& cb);
    void FireStartOnce();
    // OnUpdate, OnStepComplete per finished cycle, OnComplete on reaching the end.
    void FireProgress(std::int64_t loopsBefore);
};

}  // namespace Platform::TweenDetail
