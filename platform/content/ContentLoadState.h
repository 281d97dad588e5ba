#pragma once
// Shared state of one content load (internal to the content system and its handles).
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/content/ContentAsset.h"
#include "platform/content/ContentCatalog.h"
#include "platform/core/Errors.h"

namespace Platform {

class ContentHandle;

struct ContentLoadState {
    std::uint64_t id = 0;
    std::string key;
    ContentLocation location;
    std::filesystem::path file;  // resolved on the main thread when the load starts
    std::string startError;      // set when the key names nothing
    ErrorKind startErrorKind = ErrorKind::KeyNotFound;

    // Main thread only.
    int status = 1;  // ContentStatus
    bool released = false;
    std::shared_ptr<const ContentAsset> result;
    std::string error;
    ErrorKind errorKind = ErrorKind::Io;
    std::vector<std::function<void(const ContentHandle&)>> callbacks;

    // Worker -> main hand-off.
    std::mutex mutex;
    std::condition_variable readyChanged;
    bool ready = false;
    std::shared_ptr<const ContentAsset> pendingResult;
    std::string pendingError;
    ErrorKind pendingErrorKind = ErrorKind::Io;
};

}  // namespace Platform
