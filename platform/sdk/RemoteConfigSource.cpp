/*
 * Fetches a flat set of text values over HTTP or from a file and hands the outcome to one
 * callback. Fetch picks the route: an HTTP reply arrives in the client's handler, while a file is
 * read on a worker and its result is posted to the queue of the scheduler current at the call. On
 * both routes text that was obtained goes through Parse, so they agree on what is usable. The
 * destructor and the posted file result share a flag that tells whether the source still exists.
 */
#include "platform/sdk/RemoteConfigSource.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "platform/async/MainQueue.h"
#include "platform/async/Scheduler.h"
#include "platform/async/WorkerPool.h"
#include "platform/core/Errors.h"
#include "platform/core/Json.h"
#include "platform/net/HttpClient.h"

namespace Platform::Sdk {

RemoteConfigSource::RemoteConfigSource(RemoteConfigSourceOptions options)
    : options_(std::move(options)), alive_(std::make_shared<bool>(true)) {}

// Defined here because deleting the unique_ptr member needs HttpClient to be a complete type.
// Clearing the flag makes a file result still on its way drop without running its callback.
RemoteConfigSource::~RemoteConfigSource() {
    *alive_ = false;
}

RemoteConfigFetchResult RemoteConfigSource::Parse(const std::string& text,
                                                  const std::string& source) {
    RemoteConfigFetchResult result;
    auto json = TryParseJson(text);
    if (!json || !json->is_object()) {
        result.message = "Remote values in " + source + " are not a JSON object";
        return result;
    }
    // Strings lose their quotes and other values stay as JSON text: {"a":"x","b":3} gives a = x
    // and b = 3. An empty object succeeds with no values.
    for (const auto& [key, value] : json->items())
        result.values[key] = value.is_string() ? value.get<std::string>() : DumpJson(value);
    result.succeeded = true;
    return result;
}

void RemoteConfigSource::Fetch(std::function<void(RemoteConfigFetchResult)> onDone) {
    Scheduler* scheduler = Scheduler::Current();
    if (scheduler == nullptr)
        throw InvalidOperationError("RemoteConfigSource.Fetch needs a main-thread scheduler");
    if (!options_.url.empty()) {
        if (!http_) http_ = std::make_unique<HttpClient>();
        HttpRequest request(options_.url);
        request.TimeoutSeconds = options_.timeoutSeconds;
        request.ConnectTimeoutSeconds = options_.timeoutSeconds;
        const std::string address = HttpClient::RedactedAddress(options_.url);
        http_->Get(std::move(request), [onDone = std::move(onDone), address](HttpResult http) {
            if (!http.Succeeded()) {
                RemoteConfigFetchResult failed;
                failed.message = "Remote values from " + address + " failed: " + http.Message;
                onDone(std::move(failed));
                return;
            }
            onDone(Parse(http.Text(), address));
        });
        return;
    }
    auto queue = scheduler->Queue();
    // The worker job captures copies and this weak flag but not this, so the source may be
    // destroyed while the file is being read.
    std::weak_ptr<bool> alive = alive_;
    // The queue, not the scheduler: it refuses a post that comes after the scheduler stopped.
    WorkerPool::Default().Enqueue(
        [file = options_.file, onDone = std::move(onDone), queue, alive]() mutable {
            RemoteConfigFetchResult result;
            std::ifstream in(file, std::ios::binary);
            // With neither option set the file name is empty, so the open fails and the callback
            // gets this failure.
            if (!in) {
                result.message = "Remote values file " + file + " cannot be read";
            } else {
                std::stringstream text;
                text << in.rdbuf();
                result = Parse(text.str(), file);
            }
            queue->Post([onDone = std::move(onDone), result = std::move(result), alive]() mutable {
                if (auto live = alive.lock(); live && *live) onDone(std::move(result));
            });
        });
}

}  // namespace Platform::Sdk
