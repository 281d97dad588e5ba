/*
 * Moves a node along its timeline and fires its callbacks. A root is driven through Advance, a
 * sequence child through GotoNested, and both end in the virtual Goto of the derived class. Kills
 * and lost targets are looked up at the root, so one dead child target stops the whole sequence.
 */
#include "platform/tween/TweenNode.h"

#include <cmath>

#include "platform/tween/SequenceNode.h"
#include "platform/tween/TweenManager.h"

namespace Platform::TweenDetail {

TweenNode* TweenNode::Root() {
    TweenNode* n = this;
    while (n->parent) n = n->parent;
    return n;
}

bool TweenNode::Halted() {
    TweenNode* r = Root();
    return r->killed || r->targetLost;
}

bool TweenNode::CheckTarget() {
    if (target.Alive()) return true;
    Root()->targetLost = true;
    return false;
}

void TweenNode::Fire(const Callback& cb) {
    if (!cb || Halted()) return;
    Callback keep = cb;  // the callback may replace itself
    (*keep)();
}

void TweenNode::FireStartOnce() {
    if (started) return;
    // Set before firing, so a callback that moves this tween cannot fire OnStart again.
    started = true;
    Fire(onStart);
}

void TweenNode::FireProgress(std::int64_t loopsBefore) {
    Fire(onUpdate);
    const std::int64_t crossed = completedLoops - loopsBefore;
    // Going from 2 to 5 completed loops fires three times; a playhead moved backwards gives a
    // negative count and fires nothing.
    for (std::int64_t i = 0; i < crossed && i < kMaxCyclesPerStep && !Halted(); ++i)
        Fire(onStepComplete);
    const bool atEnd = loops >= 0 && completedLoops >= loops;
    if (atEnd && !complete) {
        // Set before OnComplete, so a Complete call from that callback returns at once.
        complete = true;
        Fire(onComplete);
        if (!Halted()) ReleaseWaiters();
    } else if (!atEnd) {
        complete = false;
    }
}

void TweenNode::Advance(double dt) {
    if (dt <= 0) return;  // frozen time moves nothing, not even the start
    if (delayElapsed < delay) {
        delayElapsed += dt;
        if (delayElapsed < delay) return;
        // The overshoot is played: delay 1, elapsed 0.9 and dt 0.3 leave 0.2 for the playhead.
        dt = delayElapsed - delay;
        delayElapsed = delay;
    }
    Goto(position + dt);
}

void TweenNode::GotoNested(double local) {
    const double pos = local - delay;
    if (local < 0 || pos < 0) {
        if (started) {
            // Shows the start value again before the silent Rewind.
            if (position > 0) Goto(0);
            if (!Halted()) Rewind();
        }
        return;
    }
    Goto(pos);
}

void TweenNode::CompleteNow() {
    if (complete || killed) return;
    delayElapsed = delay;
    if (loops < 0) {
        // Endless: the current cycle becomes the last one.
        const double d = CycleDuration();
        // Position 7.5 with 2-second cycles is in cycle 3, so loops becomes 4 and the end is 8.
        // Goto needs this finite end.
        const std::int64_t current =
            d > 0 ? static_cast<std::int64_t>(std::floor(position / d)) : completedLoops;
        loops = static_cast<int>(std::min<std::int64_t>(current + 1, 1 << 30));
    }
    Goto(FullDuration());
}

void TweenNode::Restart() {
    if (killed) return;
    if (started) Rewind();
    delayElapsed = 0;
    position = 0;
    completedLoops = 0;
    complete = false;
    playing = true;
}

void TweenNode::ReleaseWaiters() {
    if (doneWaiters.empty()) return;
    // Taken out first, so a waiter that adds or releases waiters cannot disturb the loop.
    auto waiters = std::move(doneWaiters);
    doneWaiters.clear();
    for (auto& w : waiters) w();
}

Ease TweenNode::EffectiveEase() const {
    if (ease != Ease::Unset) return ease;
    return manager ? manager->DefaultEase() : Ease::OutQuad;
}

float TweenNode::Eased(double cyclePos, double cycleDuration) const {
    // A zero-length cycle counts as finished, which also avoids dividing by zero.
    if (cycleDuration <= 0) return 1.0f;
    if (customEase) return customEase(static_cast<float>(cyclePos / cycleDuration));
    return EaseValue(EffectiveEase(), static_cast<float>(cyclePos),
                     static_cast<float>(cycleDuration), overshoot, period);
}

}  // namespace Platform::TweenDetail
