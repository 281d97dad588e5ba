#pragma once
// Tween handles.
//
// A Tween (or Sequence) is a small value that refers to a tween owned by its TweenManager. It
// stays safe after the tween ended: once the tween is killed (by a call, by completing with
// auto-kill, by its target dying, or by the manager going away) every query answers
// "inactive" and every call does nothing. A default-constructed handle refers to nothing.
//
// Settings return the handle, so they chain:
//   mgr.To(get, set, 5.0f, 1.0f).SetEase(Ease::OutBack).SetLoops(4, LoopType::Yoyo);
// Settings are meant for before the tween starts (the first update after its delay); changing
// them later takes effect from the next update.
//
// Callbacks (one of each kind; setting one replaces the previous one):
// - OnStart: once, when the tween first starts playing (after its delay).
// - OnUpdate: after every update that moved it.
// - OnStepComplete: at the end of each cycle.
// - OnComplete: when the last cycle ends (never for endless loops unless completed by a call).
// - OnKill: when the tween is removed for any reason, after OnComplete when it completed.
// Callbacks run on the main thread inside TweenManager::Update (or inside the Kill/Complete
// call that caused them). They may create, kill or complete tweens, including their own.
//
// Tweens inside a sequence are driven by it: Kill, Complete, Pause, Play and Restart on such a
// tween are refused with a console warning; control the sequence instead.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/async/Task.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTarget.h"

namespace Platform {

namespace TweenDetail {
class TweenNode;
}

template <class Self>
class TweenControl {
public:
    TweenControl() = default;
    explicit TweenControl(std::weak_ptr<TweenDetail::TweenNode> node) : node_(std::move(node)) {}

    // Alive: not killed yet (it may be paused, waiting out its delay, or complete with
    // auto-kill off).
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsNested() const;  // inside a sequence
    // Seconds of one cycle, or of all cycles (infinity for endless loops); delay excluded.
    float Duration(bool includeLoops = true) const;
    // Playhead in seconds over all cycles (or inside the current cycle); delay excluded.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const;

    // Unset uses the manager's default ease. overshoot is the Back overshoot, the Elastic
    // amplitude or the Flash count; period is the Elastic period or the Flash weight.
    Self& SetEase(Ease ease);
    Self& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
    // A custom curve: normalised time (0..1) -> eased fraction.
    Self& SetEase(std::function<float(float)> curve);
    // loops: number of cycles in all (1 = play once, 0 acts as 1), -1 = for ever.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Seconds to wait before starting (once, not between cycles).
    Self& SetDelay(float seconds);
    // true: run on unscaled time (a time scale of 0 does not stop it).
    Self& SetUpdate(bool independentUpdate);
    // Speed factor of this tween's own time (1 = normal); negative values act as 0.
    Self& SetTimeScale(float scale);
    // false: stay alive when complete (can be restarted); kill it yourself.
    Self& SetAutoKill(bool autoKill);
    // The end value counts from the start value (end = start + given value).
    Self& SetRelative(bool relative = true);
    // Liveness and identity of what the tween acts on (see TweenTarget.h).
    Self& SetTarget(TweenTarget target);

    Self& OnStart(std::function<void()> fn);
    Self& OnUpdate(std::function<void()> fn);
    Self& OnStepComplete(std::function<void()> fn);
    Self& OnComplete(std::function<void()> fn);
    Self& OnKill(std::function<void()> fn);

    Self& Pause();
    Self& Play();
    // Back to the start values and the start of the delay, playing.
    Self& Restart();
    // Jumps to the end and fires OnComplete; kills it too when auto-kill is on. Endless loops
    // end at the end of their current cycle.
    void Complete();
    // Removes the tween. complete = true first jumps to the end (as Complete). OnKill runs in
    // both cases.
    void Kill(bool complete = false);

    // A task that completes (normally) when the tween completes or is killed, whichever comes
    // first; at once for a handle that is no longer active. With auto-kill on, the awaiting
    // code resumes after OnComplete and before OnKill. Awaiters resume on the main thread,
    // inside the update (or the call) that ended the tween.
    Task<> WaitForCompletion() const;

    // Internal: for the manager, sequences and awaiting.
    std::shared_ptr<TweenDetail::TweenNode> Node() const;

protected:
    Self& self() { return static_cast<Self&>(*this); }
    std::weak_ptr<TweenDetail::TweenNode> node_;
};

class Tween : public TweenControl<Tween> {
public:
    using TweenControl::TweenControl;
};

extern template class TweenControl<Tween>;

}  // namespace Platform
