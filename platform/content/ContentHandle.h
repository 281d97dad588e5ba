#pragma once
// A handle of one content load started by ContentSystem (copyable; copies share the load).
//
// Lifetime: Loading until the worker has read the content, then Succeeded or Failed. The
// change happens on the main thread only (the completion is posted there), so status, result
// and completion callbacks are never seen from a worker. WaitForCompletion() blocks the main
// thread until the read is done and completes the load at once (a later posted completion is
// then a no-op). Release() ends the load for every copy: the handle becomes invalid, its result
// is dropped, and a load still running completes as Failed ("released") so nobody waits forever.
// A default-constructed handle is invalid (Status None).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/Task.h"
#include "platform/content/ContentAsset.h"
#include "platform/content/ContentCatalog.h"

namespace Platform {

enum class ContentStatus { None, Loading, Succeeded, Failed };

struct ContentLoadState;

class ContentHandle {
public:
    ContentHandle() = default;
    explicit ContentHandle(std::shared_ptr<ContentLoadState> state) : state_(std::move(state)) {}

    bool IsValid() const;
    bool IsDone() const;
    ContentStatus Status() const;
    // The content once Succeeded; nullptr before, on failure and after release.
    std::shared_ptr<const ContentAsset> Result() const;
    // The failure's message once Failed; empty otherwise.
    const std::string& Error() const;
    // What kind of failure: KeyNotFound (unknown key), Io (missing or unreadable file),
    // Format (malformed content or gen: key), Canceled (released or shut down).
    ErrorKind FailureKind() const;
    const std::string& Key() const;
    const ContentLocation& Location() const;
    std::uint64_t Id() const;

    // Runs `fn` on the main thread when the load completes; at once when it already has.
    // Ignored on an invalid handle. A throwing callback is logged; the others still run.
    void OnCompleted(std::function<void(const ContentHandle&)> fn) const;
    // Blocks until the content is read, then completes the load (main thread only).
    void WaitForCompletion() const;
    void Release();

    // A task that yields the content, or fails with the load's error as its kind's exception
    // (KeyNotFoundError, IoError, FormatError; OperationCanceledError when released).
    // Awaiting it resumes on the main thread when the load completes.
    Task<std::shared_ptr<const ContentAsset>> ToTask() const;

    bool operator==(const ContentHandle& other) const { return state_ == other.state_; }

    // Completes a load on the calling (main) thread with what the worker produced.
    static void Complete(const std::shared_ptr<ContentLoadState>& state);

private:
    std::shared_ptr<ContentLoadState> state_;
};

// The loads started for one label, completing when the last of them has.
class ContentGroupHandle {
public:
    ContentGroupHandle() = default;
    explicit ContentGroupHandle(std::vector<ContentHandle> handles);

    const std::vector<ContentHandle>& Handles() const;
    bool IsDone() const;
    // Runs once every handle is done (at once when already done, or when there are none).
    void OnCompleted(std::function<void(const ContentGroupHandle&)> fn) const;
    void WaitForCompletion() const;
    void Release();
    // Completes when every load has (failed ones included); yields the handles.
    Task<std::vector<ContentHandle>> ToTask() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace Platform
