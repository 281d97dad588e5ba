#include "platform/content/ContentHandle.h"

#include "platform/content/ContentLoadState.h"
#include "platform/core/Console.h"

namespace Platform {
namespace {

const std::string kEmpty;
const ContentLocation kNoLocation;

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

}  // namespace

bool ContentHandle::IsValid() const {
    return state_ && !state_->released;
}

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
    Complete(state_);
}

void ContentHandle::Complete(const std::shared_ptr<ContentLoadState>& state) {
    if (state->released || state->status != static_cast<int>(ContentStatus::Loading)) return;
    {
        std::lock_guard lock(state->mutex);
        if (!state->ready) return;
        state->result = std::move(state->pendingResult);
        state->error = std::move(state->pendingError);
    }
    state->status =
        static_cast<int>(state->result ? ContentStatus::Succeeded : ContentStatus::Failed);
    RunCallbacks(std::exchange(state->callbacks, {}), ContentHandle(state));
}

void ContentHandle::Release() {
    if (!IsValid()) return;
    auto state = state_;
    const bool wasLoading = state->status == static_cast<int>(ContentStatus::Loading);
    state->result.reset();
    if (wasLoading) {
        state->status = static_cast<int>(ContentStatus::Failed);
        state->error = "Content '" + state->key + "' was released before it finished loading";
        auto callbacks = std::exchange(state->callbacks, {});
        // Waiters see the failure; the handle is invalid right after.
        RunCallbacks(std::move(callbacks), ContentHandle(state));
    }
    std::lock_guard lock(state->mutex);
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
    shared_->remaining = shared_->handles.size();
    std::weak_ptr<Shared> weak = shared_;
    for (auto& h : shared_->handles) {
        h.OnCompleted([weak](const ContentHandle&) {
            auto shared = weak.lock();
            if (!shared || shared->remaining == 0) return;
            if (--shared->remaining > 0) return;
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

void ContentGroupHandle::OnCompleted(std::function<void(const ContentGroupHandle&)> fn) const {
    if (!fn) return;
    if (IsDone()) {
        fn(*this);
    } else {
        shared_->callbacks.push_back(std::move(fn));
    }
}

void ContentGroupHandle::WaitForCompletion() const {
    for (const auto& h : Handles()) h.WaitForCompletion();
}

void ContentGroupHandle::Release() {
    if (!shared_) return;
    for (auto& h : shared_->handles) h.Release();
}

}  // namespace Platform
