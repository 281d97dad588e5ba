/*
 * Lets callers observe, await and release content loads through handles that share one state. A
 * finished load waits in the pending fields, guarded by the state's mutex, until Complete moves it
 * into the visible result, sets the status and runs the callbacks on the calling thread. The
 * callback list is touched without that mutex, so registering, completing and releasing must not
 * overlap across threads. A group handle counts down its loads through their callbacks and
 * completes with the last one.
 */
#include "platform/content/ContentHandle.h"

#include "platform/async/TaskCompletionSource.h"
#include "platform/content/ContentLoadState.h"
#include "platform/core/Console.h"

namespace Platform {
namespace {

// Error, Key and Location return references, so a handle without state needs objects that outlive
// the call.
const std::string kEmpty;
const ContentLocation kNoLocation;

// One failing callback is logged and the rest still run.
void RunCallbacks(std::vector<std::function<void(const ContentHandle&)>> callbacks,
                  const ContentHandle& handle) {
    for (auto& fn : callbacks) {
        try {
            fn(handle);
        } catch (const std::exception& e) {
            Console::Exception("Content '" + handle.Key() +
                               "' completion callback failed: " + e.what());
        }
    }
}

// Rebuilds a typed exception from the stored kind and message; a kind without its own case becomes
// an IoError.
std::exception_ptr MakeError(ErrorKind kind, const std::string& message) {
    switch (kind) {
        case ErrorKind::KeyNotFound:
            return std::make_exception_ptr(KeyNotFoundError(message));
        case ErrorKind::Format:
            return std::make_exception_ptr(FormatError(message));
        case ErrorKind::Canceled:
            return std::make_exception_ptr(OperationCanceledError(message));
        case ErrorKind::InvalidOperation:
            return std::make_exception_ptr(InvalidOperationError(message));
        default:
            return std::make_exception_ptr(IoError(message));
    }
}

}  // namespace

ErrorKind ContentHandle::FailureKind() const {
    return state_ ? state_->errorKind : ErrorKind::Io;
}

Task<std::shared_ptr<const ContentAsset>> ContentHandle::ToTask() const {
    TaskCompletionSource<std::shared_ptr<const ContentAsset>> source;
    // OnCompleted ignores an invalid handle, so without this check the task would never finish.
    if (!IsValid()) {
        source.SetException(MakeError(ErrorKind::Canceled, "Content handle is not valid"));
        return source.GetTask();
    }
    OnCompleted([source](const ContentHandle& h) {
        if (h.Status() == ContentStatus::Succeeded) {
            source.TrySetResult(h.Result());
        } else {
            source.TrySetException(MakeError(h.FailureKind(), h.Error()));
        }
    });
    return source.GetTask();
}

bool ContentHandle::IsValid() const {
    return state_ && !state_->released;
}

// A released handle has status None and is therefore not done; a loop polling this must check
// IsValid as well.
bool ContentHandle::IsDone() const {
    auto s = Status();
    return s == ContentStatus::Succeeded || s == ContentStatus::Failed;
}

ContentStatus ContentHandle::Status() const {
    if (!IsValid()) return ContentStatus::None;
    return static_cast<ContentStatus>(state_->status);
}

std::shared_ptr<const ContentAsset> ContentHandle::Result() const {
    return IsValid() ? state_->result : nullptr;
}

// Needs only a state, not a valid handle, so the error text and key stay readable after Release,
// while Result turns null.
const std::string& ContentHandle::Error() const {
    return state_ ? state_->error : kEmpty;
}
const std::string& ContentHandle::Key() const {
    return state_ ? state_->key : kEmpty;
}
const ContentLocation& ContentHandle::Location() const {
    return state_ ? state_->location : kNoLocation;
}
std::uint64_t ContentHandle::Id() const {
    return state_ ? state_->id : 0;
}

// On a finished load fn runs before this returns; on an invalid handle it is dropped.
void ContentHandle::OnCompleted(std::function<void(const ContentHandle&)> fn) const {
    if (!IsValid() || !fn) return;
    if (IsDone()) {
        RunCallbacks({std::move(fn)}, *this);
    } else {
        state_->callbacks.push_back(std::move(fn));
    }
}

void ContentHandle::WaitForCompletion() const {
    if (!IsValid() || IsDone()) return;
    {
        std::unique_lock lock(state_->mutex);
        state_->readyChanged.wait(lock, [&] { return state_->ready; });
    }
    // Takes the same mutex as the wait, whose lock has to be gone by now. The callbacks then run
    // on the waiting thread.
    Complete(state_);
}

// Does nothing unless the load is ready and still marked Loading, so repeated calls publish a
// result once.
void ContentHandle::Complete(const std::shared_ptr<ContentLoadState>& state) {
    if (state->released || state->status != static_cast<int>(ContentStatus::Loading)) return;
    {
        std::lock_guard lock(state->mutex);
        if (!state->ready) return;
        state->result = std::move(state->pendingResult);
        state->error = std::move(state->pendingError);
        state->errorKind = state->pendingErrorKind;
    }
    state->status =
        static_cast<int>(state->result ? ContentStatus::Succeeded : ContentStatus::Failed);
    // Runs outside the lock because a callback may call Release, which takes the mutex. The list
    // is emptied first; a callback registered meanwhile finds the load done and runs at once.
    RunCallbacks(std::exchange(state->callbacks, {}), ContentHandle(state));
}

// Invalidates every handle sharing this state, not just this one. Assets that callers already hold
// stay alive through their own pointers.
void ContentHandle::Release() {
    if (!IsValid()) return;
    // Keeps the state alive if a callback drops or reassigns this handle.
    auto state = state_;
    const bool wasLoading = state->status == static_cast<int>(ContentStatus::Loading);
    state->result.reset();
    if (wasLoading) {
        state->status = static_cast<int>(ContentStatus::Failed);
        state->error = "Content '" + state->key + "' was released before it finished loading";
        state->errorKind = ErrorKind::Canceled;
        auto callbacks = std::exchange(state->callbacks, {});
        // Waiters see the failure; the handle is invalid right after.
        RunCallbacks(std::move(callbacks), ContentHandle(state));
    }
    std::lock_guard lock(state->mutex);
    // Set only after the callbacks, because Status would report None to them instead of Failed.
    state->released = true;
    state->pendingResult.reset();
}

struct ContentGroupHandle::Shared {
    std::vector<ContentHandle> handles;
    size_t remaining = 0;
    std::vector<std::function<void(const ContentGroupHandle&)>> callbacks;
};

ContentGroupHandle::ContentGroupHandle(std::vector<ContentHandle> handles)
    : shared_(std::make_shared<Shared>()) {
    shared_->handles = std::move(handles);
    // Set in full before any registration, since a finished load calls back inside the loop. With
    // three loads, one already done, the count goes from 3 to 2 there and cannot reach 0 early.
    shared_->remaining = shared_->handles.size();
    // Each load keeps the group alive until it completes, so a caller may drop the group
    // handle and still get the group's completion; the loads always complete.
    for (auto& h : shared_->handles) {
        // Load, callback and group refer to each other in a cycle, which ends when Complete or
        // Release empties the load's callback list.
        h.OnCompleted([shared = shared_](const ContentHandle&) {
            if (shared->remaining == 0) return;
            if (--shared->remaining > 0) return;
            // The handle that created the group may be gone, so callbacks get a fresh one over the
            // same shared state.
            ContentGroupHandle group;
            group.shared_ = shared;
            for (auto& fn : std::exchange(shared->callbacks, {})) {
                try {
                    fn(group);
                } catch (const std::exception& e) {
                    Console::Exception(std::string("Content group completion callback failed: ") +
                                       e.what());
                }
            }
        });
    }
}

const std::vector<ContentHandle>& ContentGroupHandle::Handles() const {
    static const std::vector<ContentHandle> kNone;
    return shared_ ? shared_->handles : kNone;
}

bool ContentGroupHandle::IsDone() const {
    return !shared_ || shared_->remaining == 0;
}

// An empty or default group is done from the start, so fn runs at once. An exception from such a
// direct call reaches the caller, while deferred callbacks have theirs logged.
void ContentGroupHandle::OnCompleted(std::function<void(const ContentGroupHandle&)> fn) const {
    if (!fn) return;
    if (IsDone()) {
        fn(*this);
    } else {
        shared_->callbacks.push_back(std::move(fn));
    }
}

void ContentGroupHandle::WaitForCompletion() const {
    // Waiting in sequence is enough, as the group needs all loads; the last one to complete here
    // also runs the group's callbacks.
    for (const auto& h : Handles()) h.WaitForCompletion();
}

Task<std::vector<ContentHandle>> ContentGroupHandle::ToTask() const {
    TaskCompletionSource<std::vector<ContentHandle>> source;
    // The task succeeds even when loads failed, so callers must check the status of each handle.
    OnCompleted([source](const ContentGroupHandle& g) { source.TrySetResult(g.Handles()); });
    return source.GetTask();
}

void ContentGroupHandle::Release() {
    if (!shared_) return;
    // Loads still running fail as canceled and count down the group, so its callbacks can run
    // inside this loop.
    for (auto& h : shared_->handles) h.Release();
}

}  // namespace Platform
