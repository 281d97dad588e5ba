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
// Lifetime: destroying the system joins the worker; loads not yet read complete as Failed.
// Current() is the system the application (or a test) installed; nullptr when none.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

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

    static ContentSystem* Current();
    static void SetCurrent(ContentSystem* system);

private:
    ContentHandle Start(std::string key, ContentLocation location, bool known);
    void WorkerLoop(std::stop_token stop);

    std::shared_ptr<const ContentCatalog> catalog_;
    PostFn post_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::shared_ptr<ContentLoadState>> queue_;
    std::jthread worker_;
};

}  // namespace Platform
