#pragma once
// The addressable content system: loads content by key, location or label asynchronously.
//
// Order and threads: LoadAsync() is called on the main thread and returns a Loading handle at
// once. The file is read and decoded (JSON parsed, gen: content generated) on the system's
// worker thread, in the order loads were started; the completion is then handed to the main
// thread through `postToMain` (by default Post of the Scheduler current at construction, which
// must outlive the system), where the handle's
// status changes and its callbacks run. No callback ever runs on the worker.
//
// Errors: a refused key (absolute, "..") throws InvalidKeyError at the call. An unknown key,
// a missing or unreadable file and malformed JSON complete the handle as Failed with a message
// naming the key and the file. Each call starts its own load: caching and sharing by key is
// the asset library's job above this layer.
//
// Lockstep (SetLockstep(true)): the worker keeps finished loads back until the main thread calls
// Settle(), which waits until every load started so far has been read and then posts their
// completions in start order. Calling it before each frame makes a load started in frame N
// complete in frame N+1 whatever the worker's speed, so a run replays frame for frame (the level
// replays do this). SetReadDelay slows every read on the worker, as a slow device would.
//
// Lifetime: destroying the system joins the worker; loads not yet read complete as Failed.
// Current() is the system the application (or a test) installed; nullptr when none.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/content/ContentCatalog.h"
#include "platform/content/ContentHandle.h"

namespace Platform {

class ContentSystem {
public:
    using PostFn = std::function<void(std::function<void()>)>;

    explicit ContentSystem(std::shared_ptr<const ContentCatalog> catalog, PostFn postToMain = {});
    ~ContentSystem();
    ContentSystem(const ContentSystem&) = delete;
    ContentSystem& operator=(const ContentSystem&) = delete;

    const ContentCatalog& Catalog() const { return *catalog_; }

    // Loads the first location of `key`.
    ContentHandle LoadAsync(std::string_view key);
    ContentHandle LoadLocationAsync(const ContentLocation& location);
    // One load per location carrying the label, in catalog order; empty for an unknown label.
    ContentGroupHandle LoadByLabelAsync(std::string_view label);
    void Release(ContentHandle& handle) { handle.Release(); }

    // Main thread. Turning lockstep off posts what was held back.
    void SetLockstep(bool on);
    bool Lockstep() const;
    // Main thread: waits for the worker to read every load started, then (in lockstep) posts the
    // completions held back. Without lockstep it only waits.
    void Settle();
    void SetReadDelay(std::chrono::milliseconds delay);

    static ContentSystem* Current();
    static void SetCurrent(ContentSystem* system);

private:
    ContentHandle Start(std::string key, ContentLocation location, bool known);
    void WorkerLoop(std::stop_token stop);
    void PostHeld(std::unique_lock<std::mutex>& lock);

    std::shared_ptr<const ContentCatalog> catalog_;
    PostFn post_;
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::shared_ptr<ContentLoadState>> queue_;
    std::condition_variable idle_;
    bool reading_ = false;
    bool lockstep_ = false;
    std::vector<std::shared_ptr<ContentLoadState>> held_;  // read, not yet posted (lockstep)
    std::chrono::milliseconds readDelay_{0};
    std::jthread worker_;
};

}  // namespace Platform
