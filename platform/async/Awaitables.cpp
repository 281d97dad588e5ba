/*
 * Makes the awaitables for frame, time and predicate waits and carries each through the three
 * coroutine steps. The factory functions check their arguments and fill a WaitNode; await_ready
 * fixes the due point or finishes at once, await_suspend hands the node to the scheduler, and
 * await_resume turns a cancel or stored error into an exception. The node is shared with the
 * scheduler, while the token's callback refers to it weakly.
 */
#include "platform/async/Awaitables.h"

#include <cmath>
#include <string>

#include "platform/async/Scheduler.h"
#include "platform/core/Errors.h"

namespace Platform {

namespace {

using Kind = Detail::WaitNode::Kind;

WaitAwaiter Make(Kind kind, CancellationToken token, int frames = 0, double seconds = 0.0,
                 ClockKind clock = ClockKind::Scaled) {
    auto node = std::make_shared<Detail::WaitNode>();
    node->kind = kind;
    node->clock = clock;
    return WaitAwaiter(std::move(node), std::move(token), frames, seconds);
}

WaitAwaiter MakePredicate(std::function<bool()> predicate, bool wanted, CancellationToken token) {
    // Checked when the wait is made, so an empty predicate throws before anything is awaited.
    if (!predicate) throw ArgumentMissingError("The wait needs a predicate");
    auto node = std::make_shared<Detail::WaitNode>();
    node->kind = Kind::Predicate;
    node->predicate = std::move(predicate);
    node->predicateWanted = wanted;
    return WaitAwaiter(std::move(node), std::move(token), 0, 0.0);
}

}  // namespace

WaitAwaiter::WaitAwaiter(std::shared_ptr<Detail::WaitNode> node, CancellationToken token,
                         int frames, double seconds)
    : node_(std::move(node)), token_(std::move(token)), frames_(frames), seconds_(seconds) {}

bool WaitAwaiter::await_ready() {
    // await_suspend sets the handle, so a non-null one marks a node that has already been waited
    // on.
    if (node_->handle) {
        // Awaited again: a used node may still sit in a scheduler list or a posted cancel, so
        // the new wait gets a node of its own.
        auto fresh = std::make_shared<Detail::WaitNode>();
        fresh->kind = node_->kind;
        fresh->clock = node_->clock;
        fresh->predicate = node_->predicate;
        fresh->predicateWanted = node_->predicateWanted;
        node_ = std::move(fresh);
    }
    canceledAtStart_ = false;
    if (token_.IsCancellationRequested()) {
        canceledAtStart_ = true;
        return true;
    }
    Scheduler* scheduler = Scheduler::Current();
    if (!scheduler) {
        throw InvalidOperationError("Waiting needs a scheduler on this thread (the main thread)");
    }
    if (scheduler->IsStopping()) {
        canceledAtStart_ = true;
        return true;
    }
    const Clocks& clocks = scheduler->GetClocks();
    switch (node_->kind) {
        case Kind::Frame:
            if (frames_ == 0) return true;
            // Counted from the frame of the await, not from the call that made the awaiter:
            // DelayFrame(3) awaited in frame 10 is due in frame 13.
            node_->dueFrame = clocks.FrameCount() + frames_;
            break;
        case Kind::Time:
            node_->dueTime = clocks.Now(node_->clock) + seconds_;
            break;
        case Kind::Predicate:
            // This first check runs inside the awaiting coroutine, so an exception from the
            // predicate reaches it directly.
            if (node_->predicate() == node_->predicateWanted) return true;
            break;
        default:
            break;
    }
    return false;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<> handle) {
    Scheduler* scheduler = Scheduler::Current();
    node_->handle = handle;
    node_->sequence = scheduler->Queue()->NextSequence();
    if (token_.CanBeCanceled()) {
        // Weak, so a token that outlives the wait does not keep the node alive through its
        // callback.
        std::weak_ptr<Detail::WaitNode> weak = node_;
        std::shared_ptr<Detail::MainQueue> queue = scheduler->Queue();
        node_->registration = token_.Register([weak, queue] {
            // Cancelling only posts to the queue; the coroutine is resumed when the queue runs the
            // post, not inside the cancel call. The done check there drops a cancel that arrives
            // after the wait has already finished.
            queue->Post([weak] {
                auto node = weak.lock();
                if (!node || node->done) return;
                node->canceled = true;
                Detail::ResumeWait(node);
            });
        });
    }
    scheduler->AddWait(node_);
}

void WaitAwaiter::await_resume() {
    // Comes first, so the token callback is released on the throwing paths too.
    node_->registration.Dispose();
    // A wait that falls due in the pass its token is cancelled in must not go on as if its
    // owner were still there: the posted cancel may come after it in the same pass.
    if (canceledAtStart_ || node_->canceled || token_.IsCancellationRequested()) {
        throw OperationCanceledError("The operation was canceled.");
    }
    // Reached only without a cancel, so cancellation wins over a stored error.
    if (node_->error) std::rethrow_exception(node_->error);
}

WaitAwaiter NextFrame(CancellationToken token) {
    return Make(Kind::Frame, std::move(token), 1);
}

WaitAwaiter DelayFrame(int frames, CancellationToken token) {
    if (frames < 0) {
        throw OutOfRangeError("DelayFrame needs a frame count >= 0, got " + std::to_string(frames));
    }
    return Make(Kind::Frame, std::move(token), frames);
}

WaitAwaiter Delay(double seconds, ClockKind clock, CancellationToken token) {
    // The finite test also rejects NaN, which the comparison with zero would let through.
    if (!std::isfinite(seconds) || seconds < 0.0) {
        throw OutOfRangeError("Delay needs a finite number of seconds >= 0, got " +
                              std::to_string(seconds));
    }
    return Make(Kind::Time, std::move(token), 0, seconds, clock);
}

WaitAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token) {
    return MakePredicate(std::move(predicate), true, std::move(token));
}

WaitAwaiter WaitWhile(std::function<bool()> predicate, CancellationToken token) {
    return MakePredicate(std::move(predicate), false, std::move(token));
}

WaitAwaiter EndOfFrame(CancellationToken token) {
    // The frame count stays 0 here, but await_ready reads it only for Kind::Frame, so this wait,
    // like the fixed step and yield waits, still suspends.
    return Make(Kind::EndOfFrame, std::move(token));
}

WaitAwaiter NextFixedStep(CancellationToken token) {
    return Make(Kind::FixedStep, std::move(token));
}

WaitAwaiter Yield(CancellationToken token) {
    return Make(Kind::Yield, std::move(token));
}

}  // namespace Platform
