/*
 * Passes each load through a queue to one worker thread and hands its completion back to the main
 * thread. Start() fills a load state and queues it; WorkerLoop() takes the oldest, reads it with
 * no lock held, stores the outcome in the state and then either posts the completion or, in
 * lockstep, keeps it in held_. Settle() and switching lockstep off post what was kept. The
 * system's mutex_ guards the queue and flags, while each state's own mutex guards its outcome.
 */
#include "platform/content/ContentSystem.h"

#include <atomic>
#include <utility>

#include "platform/async/Scheduler.h"
#include "platform/content/ContentLoadState.h"
#include "platform/content/ContentRoot.h"
#include "platform/content/ProceduralContent.h"
#include "platform/core/Errors.h"

namespace Platform {
namespace {

ContentSystem* g_current = nullptr;
// Shared by all systems in the process, so two systems do not give out the same id. Counting
// starts at 1, which leaves 0 as the value of a state not yet started.
std::atomic<std::uint64_t> g_nextId{1};

}  // namespace

ContentSystem* ContentSystem::Current() {
    return g_current;
}
void ContentSystem::SetCurrent(ContentSystem* system) {
    g_current = system;
}

ContentSystem::ContentSystem(std::shared_ptr<const ContentCatalog> catalog, PostFn postToMain)
    : catalog_(std::move(catalog)), post_(std::move(postToMain)) {
    if (!catalog_) throw ArgumentMissingError("ContentSystem needs a catalog");
    if (!post_) {
        Scheduler* scheduler = Scheduler::Current();
        if (scheduler == nullptr) {
            throw ArgumentMissingError(
                "ContentSystem needs a main-thread scheduler (none is current) or a post function");
        }
        post_ = [scheduler](std::function<void()> fn) { scheduler->Post(std::move(fn)); };
    }
    // Started last, because WorkerLoop() uses the queue, the flags and post_ from its first
    // moment.
    worker_ = std::jthread([this](std::stop_token stop) { WorkerLoop(stop); });
}

ContentSystem::~ContentSystem() {
    worker_.request_stop();
    wake_.notify_all();
    // Once the worker is joined, held_ and queue_ belong to this thread alone and are used below
    // without mutex_.
    if (worker_.joinable()) worker_.join();
    for (auto& state : std::exchange(held_, {})) ContentHandle::Complete(state);
    for (auto& state : queue_) {
        {
            std::lock_guard lock(state->mutex);
            state->pendingError = "Content system shut down before '" + state->key + "' loaded";
            state->pendingErrorKind = ErrorKind::Canceled;
            state->ready = true;
        }
        ContentHandle::Complete(state);
    }
    if (g_current == this) g_current = nullptr;
}

ContentHandle ContentSystem::LoadAsync(std::string_view key) {
    auto location = catalog_->Find(key);  // throws InvalidKeyError for refused keys
    // An unknown key is queued like any other load, so the caller still gets a Loading handle and
    // the failure arrives in start order.
    if (!location) return Start(std::string(key), ContentLocation{std::string(key), {}, {}}, false);
    return Start(std::string(key), std::move(*location), true);
}

ContentHandle ContentSystem::LoadLocationAsync(const ContentLocation& location) {
    return Start(location.primaryKey, location, true);
}

ContentGroupHandle ContentSystem::LoadByLabelAsync(std::string_view label) {
    std::vector<ContentHandle> handles;
    for (const auto& location : catalog_->LocationsForLabel(label)) {
        handles.push_back(LoadLocationAsync(location));
    }
    return ContentGroupHandle(std::move(handles));
}

ContentHandle ContentSystem::Start(std::string key, ContentLocation location, bool known) {
    auto state = std::make_shared<ContentLoadState>();
    state->id = g_nextId.fetch_add(1);
    state->key = std::move(key);
    state->location = std::move(location);
    if (!known) {
        state->startError = "No content for key '" + state->key + "' in the catalog";
    } else {
        try {
            state->file = catalog_->FileOf(state->location);
        } catch (const std::exception& e) {
            // A failure to find the file is kept as text instead of thrown here; the worker sees
            // it, skips the read and passes it on as the load's error.
            state->startError = e.what();
            state->startErrorKind = ErrorKind::InvalidOperation;
        }
    }
    {
        std::lock_guard lock(mutex_);
        // The state must be complete before this line, since the worker reads its key, location,
        // file and start error without a lock.
        queue_.push_back(state);
    }
    wake_.notify_one();
    return ContentHandle(state);
}

void ContentSystem::SetLockstep(bool on) {
    std::unique_lock lock(mutex_);
    lockstep_ = on;
    if (!on) PostHeld(lock);
}

bool ContentSystem::Lockstep() const {
    std::lock_guard lock(mutex_);
    return lockstep_;
}

void ContentSystem::Settle() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the worker removes a load before reading it, and reading_
    // covers the time until that load is posted or held.
    idle_.wait(lock, [&] { return queue_.empty() && !reading_; });
    PostHeld(lock);
}

void ContentSystem::SetReadDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    readDelay_ = delay;
}

// Expects `lock` to be held and returns with it held again. The list is taken out first and posted
// unlocked, so a post function may call back into the system without deadlock.
void ContentSystem::PostHeld(std::unique_lock<std::mutex>& lock) {
    auto held = std::exchange(held_, {});
    lock.unlock();
    for (auto& state : held) post_([state] { ContentHandle::Complete(state); });
    lock.lock();
}

void ContentSystem::WorkerLoop(std::stop_token stop) {
    while (true) {
        std::shared_ptr<ContentLoadState> state;
        std::chrono::milliseconds delay{0};
        {
            std::unique_lock lock(mutex_);
            if (!wake_.wait(lock, stop, [&] { return !queue_.empty(); })) return;
            state = std::move(queue_.front());
            queue_.pop_front();
            // Set under the same lock as the pop, so Settle() cannot see an empty queue and an
            // idle worker while this load is in hand.
            reading_ = true;
            delay = readDelay_;
        }
        if (delay.count() > 0) {
            std::mutex m;
            std::unique_lock lock(m);
            // Nothing notifies this private condition, so the wait ends when the delay has passed
            // or a stop is requested.
            std::condition_variable_any().wait_for(lock, stop, delay, [] { return false; });
        }
        std::shared_ptr<const ContentAsset> asset;
        std::string error = state->startError;
        ErrorKind kind = state->startErrorKind;
        if (error.empty()) {
            try {
                asset = std::make_shared<const ContentAsset>(
                    ContentAsset::Read(state->key, state->location.internalId, state->file));
            } catch (const Error& e) {
                error = "Cannot load content '" + state->key + "': " + e.what();
                kind = e.Kind();
            } catch (const std::exception& e) {
                error = "Cannot load content '" + state->key + "': " + e.what();
                kind = ErrorKind::Io;
            }
        }
        {
            std::lock_guard lock(state->mutex);
            // A load released during the read drops its asset here, but is still marked ready so
            // that a waiting thread wakes.
            if (!state->released) state->pendingResult = std::move(asset);
            state->pendingError = std::move(error);
            state->pendingErrorKind = kind;
            state->ready = true;
        }
        state->readyChanged.notify_all();
        {
            std::unique_lock lock(mutex_);
            // The flag is tested and held_ filled under one lock. SetLockstep(false) therefore
            // either finds this load in held_ or makes the worker post it directly.
            if (lockstep_) {
                held_.push_back(state);
            } else {
                lock.unlock();
                post_([state] { ContentHandle::Complete(state); });
                lock.lock();
            }
            reading_ = false;
        }
        idle_.notify_all();
    }
}

}  // namespace Platform
