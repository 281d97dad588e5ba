/*
 * Implements the control handle that Tween and Sequence share. A handle holds only a weak
 * reference; setters and playback calls go through Live, so on a tween that is gone or killed they
 * do nothing and the chain goes on. Setters write straight to the node, while playback calls are
 * refused for a tween inside a sequence. Some getters lock the node directly, so they still answer
 * for a killed tween that something else keeps in memory.
 */
#include "platform/tween/Tween.h"

#include <cmath>
#include <string>

#include "platform/async/TaskCompletionSource.h"
#include "platform/core/Console.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenNode.h"

namespace Platform {

using TweenDetail::TweenNode;

namespace {
std::shared_ptr<TweenNode> Live(const std::weak_ptr<TweenNode>& w) {
    auto n = w.lock();
    return (n && !n->killed) ? n : nullptr;
}

// Control calls belong to the top-level tween.
bool RefuseNested(const TweenNode& n, const char* call) {
    if (!n.parent) return false;
    Console::Warning(std::string("Tween.") + call +
                     ": the tween is inside a sequence; control the sequence instead");
    return true;
}

// An empty function becomes a null callback, so passing one to OnStart, OnUpdate and the like
// removes the earlier callback.
TweenDetail::Callback Wrap(std::function<void()> fn) {
    if (!fn) return nullptr;
    return std::make_shared<const std::function<void()>>(std::move(fn));
}
}  // namespace

template <class Self>
std::shared_ptr<TweenNode> TweenControl<Self>::Node() const {
    return Live(node_);
}

template <class Self>
bool TweenControl<Self>::IsActive() const {
    return Live(node_) != nullptr;
}

template <class Self>
bool TweenControl<Self>::IsPlaying() const {
    auto n = Live(node_);
    if (!n) return false;
    // Asks the outermost tween, because Pause and Play are refused on nested ones and so their own
    // playing flag does not tell.
    TweenNode* r = n->Root();
    return r->playing && !r->complete;
}

template <class Self>
bool TweenControl<Self>::IsComplete() const {
    // Locks directly instead of using Live, so a tween killed on completion can still report true
    // while its node exists.
    auto n = node_.lock();
    return n && n->complete;
}

template <class Self>
bool TweenControl<Self>::IsNested() const {
    auto n = Live(node_);
    return n && n->parent;
}

template <class Self>
float TweenControl<Self>::Duration(bool includeLoops) const {
    auto n = node_.lock();
    if (!n) return 0.0f;
    return static_cast<float>(includeLoops ? n->FullDuration() : n->CycleDuration());
}

template <class Self>
float TweenControl<Self>::Elapsed(bool includeLoops) const {
    auto n = node_.lock();
    if (!n) return 0.0f;
    if (includeLoops) return static_cast<float>(n->position);
    const double d = n->CycleDuration();
    if (d <= 0) return 0.0f;
    // At the end the position is a whole number of cycles, so the formula below would give 0:
    // three cycles of 2 seconds give 6 - 3 * 2. Before that, position 5 gives 5 - 2 * 2 = 1.
    if (n->complete) return static_cast<float>(d);
    return static_cast<float>(n->position - std::floor(n->position / d) * d);
}

template <class Self>
int TweenControl<Self>::CompletedLoops() const {
    auto n = node_.lock();
    return n ? static_cast<int>(n->completedLoops) : 0;
}

template <class Self>
int TweenControl<Self>::Loops() const {
    auto n = node_.lock();
    return n ? n->loops : 0;
}

template <class Self>
Self& TweenControl<Self>::SetEase(Ease ease) {
    if (auto n = Live(node_)) {
        n->ease = ease;
        // Drops a curve set by the function overload, so the named ease does not leave it behind.
        n->customEase = nullptr;
    }
    return self();
}

template <class Self>
Self& TweenControl<Self>::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (auto n = Live(node_)) {
        n->ease = ease;
        n->overshoot = overshootOrAmplitude;
        n->period = period;
        n->customEase = nullptr;
    }
    return self();
}

template <class Self>
Self& TweenControl<Self>::SetEase(std::function<float(float)> curve) {
    // An empty function clears the curve. The named ease stays stored either way.
    if (auto n = Live(node_)) n->customEase = std::move(curve);
    return self();
}

template <class Self>
Self& TweenControl<Self>::SetLoops(int loops, LoopType type) {
    if (auto n = Live(node_)) {
        // Any negative count is stored as -1 and 0 as 1, so a stored count is either endless or at
        // least one cycle.
        if (loops < 0) loops = -1;
        if (loops == 0) loops = 1;
        // Covers a call made after the tween was nested; Sequence::CanAdd makes the same cut when
        // it is added.
        if (loops < 0 && n->parent) {
            Console::Warning("Tween.SetLoops: endless loops inside a sequence play once");
            loops = 1;
        }
        n->loops = loops;
        n->loopType = type;
    }
    return self();
}

template <class Self>
Self& TweenControl<Self>::SetDelay(float seconds) {
    // Written as a test for above 0, so NaN ends up as 0 just like a negative delay. SetTimeScale
    // does the same.
    if (auto n = Live(node_)) n->delay = seconds > 0 ? seconds : 0;
    return self();
}

template <class Self>
Self& TweenControl<Self>::SetUpdate(bool independentUpdate) {
    if (auto n = Live(node_)) n->independentUpdate = independentUpdate;
    return self();
}

template <class Self>
Self& TweenControl<Self>::SetTimeScale(float scale) {
    if (auto n = Live(node_)) n->timeScale = scale > 0 ? scale : 0;
    return self();
}

template <class Self>
Self& TweenControl<Self>::SetAutoKill(bool autoKill) {
    if (auto n = Live(node_)) n->autoKill = autoKill;
    return self();
}

template <class Self>
Self& TweenControl<Self>::SetRelative(bool relative) {
    if (auto n = Live(node_)) n->relative = relative;
    return self();
}

template <class Self>
Self& TweenControl<Self>::SetTarget(TweenTarget target) {
    if (auto n = Live(node_)) n->target = std::move(target);
    return self();
}

template <class Self>
Self& TweenControl<Self>::OnStart(std::function<void()> fn) {
    if (auto n = Live(node_)) n->onStart = Wrap(std::move(fn));
    return self();
}

template <class Self>
Self& TweenControl<Self>::OnUpdate(std::function<void()> fn) {
    if (auto n = Live(node_)) n->onUpdate = Wrap(std::move(fn));
    return self();
}

template <class Self>
Self& TweenControl<Self>::OnStepComplete(std::function<void()> fn) {
    if (auto n = Live(node_)) n->onStepComplete = Wrap(std::move(fn));
    return self();
}

template <class Self>
Self& TweenControl<Self>::OnComplete(std::function<void()> fn) {
    if (auto n = Live(node_)) n->onComplete = Wrap(std::move(fn));
    return self();
}

template <class Self>
Self& TweenControl<Self>::OnKill(std::function<void()> fn) {
    if (auto n = Live(node_)) n->onKill = Wrap(std::move(fn));
    return self();
}

template <class Self>
Self& TweenControl<Self>::Pause() {
    if (auto n = Live(node_); n && !RefuseNested(*n, "Pause")) n->playing = false;
    return self();
}

template <class Self>
Self& TweenControl<Self>::Play() {
    if (auto n = Live(node_); n && !RefuseNested(*n, "Play")) n->playing = true;
    return self();
}

template <class Self>
Self& TweenControl<Self>::Restart() {
    if (auto n = Live(node_); n && !RefuseNested(*n, "Restart")) n->Restart();
    return self();
}

template <class Self>
void TweenControl<Self>::Complete() {
    auto n = Live(node_);
    if (!n || RefuseNested(*n, "Complete")) return;
    // A tween that kills itself at the end goes through the manager, with true asking for
    // completion first. Otherwise it is completed in place and remains usable, for example for
    // Restart.
    if (n->autoKill && n->manager) {
        n->manager->KillNode(*n, true);
    } else {
        n->CompleteNow();
    }
}

template <class Self>
void TweenControl<Self>::Kill(bool complete) {
    auto n = Live(node_);
    if (!n || RefuseNested(*n, "Kill")) return;
    if (n->manager) n->manager->KillNode(*n, complete);
}

template <class Self>
Task<> TweenControl<Self>::WaitForCompletion() const {
    TaskCompletionSource<> source;
    auto n = Live(node_);
    // A tween that is gone, killed or already complete gives a finished task, so awaiting it does
    // not hang.
    if (!n || n->complete) {
        source.TrySetResult();
    } else {
        // The source is captured by value because the local one is gone once this function
        // returns; the copy completes the same task.
        n->doneWaiters.push_back([source] { source.TrySetResult(); });
    }
    return source.GetTask();
}

// The member templates are defined in this source file, so they must be instantiated here for
// others to link against. A further handle type deriving from TweenControl needs its own line.
template class TweenControl<Tween>;
template class TweenControl<Sequence>;

}  // namespace Platform
