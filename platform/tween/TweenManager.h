#pragma once
// TweenManager: owns and updates every tween of one application (or of one test).
//
// In the game there is one manager, registered on the Application and updated in the
// FrameStage::Tweens stage with the frame's scaled and unscaled delta (TweenModule.h). Tests
// create their own and call Update(scaledDt, unscaledDt) by hand.
//
// Lifetime and order:
// - A new tween plays at once: its first update is the next Update call (it reads its start
//   value then, after its delay). Tweens created during an Update wait for the next one.
// - Update advances tweens in creation order. A tween on scaled time does not move at all while
//   the scaled delta is 0 (time scale 0); one set to SetUpdate(true) uses the unscaled delta.
// - A tween that completes with auto-kill on is removed in the same Update (OnComplete, then
//   OnKill). A tween whose TweenTarget died is removed before it touches the target again
//   (OnKill only), at the next Update even while paused.
// - Destroying the manager kills every remaining tween (OnKill runs, awaiting tasks resume).
//
// Errors: an exception thrown by a callback is written to the engine console and the tween
// that ran it is killed; other tweens go on. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/ValueTweener.h"

namespace Platform {

class TweenManager {
public:
    TweenManager() = default;
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Tweens the value behind getter/setter from its value at start to endValue over
    // duration seconds (0 = completes on the first update, showing the end value).
    template <class Getter, class Setter, class T = std::decay_t<std::invoke_result_t<Getter&>>>
    Tween To(Getter getter, Setter setter, std::type_identity_t<T> endValue, float duration) {
        return Add(std::make_shared<TweenDetail::ValueTweener<T>>(
            std::function<T()>(std::move(getter)), std::function<void(T)>(std::move(setter)),
            endValue, duration));
    }

    // Same from an explicit start value (the getter is not read).
    template <class Getter, class Setter, class T = std::decay_t<std::invoke_result_t<Getter&>>>
    Tween FromTo(Getter getter, Setter setter, std::type_identity_t<T> from,
                 std::type_identity_t<T> to, float duration) {
        auto node = std::make_shared<TweenDetail::ValueTweener<T>>(
            std::function<T()>(std::move(getter)), std::function<void(T)>(std::move(setter)), to,
            duration);
        node->SetStart(from);
        return Add(std::move(node));
    }

    // A value that lives only in the tween: setter receives each step from `from` to `to`.
    template <class T, class Setter>
    Tween FromTo(Setter setter, T from, std::type_identity_t<T> to, float duration) {
        auto node = std::make_shared<TweenDetail::ValueTweener<T>>(
            std::function<T()>([from] { return from; }), std::function<void(T)>(std::move(setter)),
            to, duration);
        node->SetStart(from);
        return Add(std::move(node));
    }

    // An empty sequence, playing (it starts at the next update).
    Sequence CreateSequence();

    // Advances every playing tween; see the order above. A call from inside a tween callback
    // does nothing.
    void Update(float scaledDeltaTime, float unscaledDeltaTime);

    // Kills every tween alive now (complete = true: each jumps to its end and fires OnComplete
    // first). Tweens created by those callbacks survive. Returns how many were killed.
    int KillAll(bool complete = false);
    // Kills the tweens whose TweenTarget key is `key` (nothing for key 0).
    int KillTarget(std::uint64_t key, bool complete = false);
    // Tweens alive on that target.
    int CountTarget(std::uint64_t key) const;
    // Top-level tweens alive (sequences count once; their children do not).
    int ActiveCount() const;

    // The ease used by tweens left at Ease::Unset (OutQuad unless changed).
    Ease DefaultEase() const { return defaultEase_; }
    void SetDefaultEase(Ease ease) { defaultEase_ = ease == Ease::Unset ? Ease::OutQuad : ease; }

    // Internal (handles and sequences).
    void KillNode(TweenDetail::TweenNode& node, bool complete);

private:
    Tween Add(std::shared_ptr<TweenDetail::TweenNode> node);
    void Compact();
    // Kills the live top-level tweens `which` picks (a snapshot: tweens their callbacks create
    // survive); returns how many.
    int KillRoots(const std::function<bool(const TweenDetail::TweenNode&)>& which, bool complete);
    void MarkKilled(TweenDetail::TweenNode& node);

    std::vector<std::shared_ptr<TweenDetail::TweenNode>> roots_;
    Ease defaultEase_ = Ease::OutQuad;
    bool updating_ = false;  // no compaction while set
    bool inUpdate_ = false;
};

}  // namespace Platform
