#pragma once
// RemoteConfigSource: the stand-in for the remote-configuration backend. One fetch reads a JSON
// object of key to text, from a file (on a worker thread) or by HTTP GET, and delivers the
// outcome on the main thread (the scheduler current when Fetch was called), never inside Fetch.
// A missing file, an HTTP failure (status >= 400, timeout, refused) or text that is not a JSON
// object is a failure with a message; the caller keeps its defaults.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Platform {
class HttpClient;
}

namespace Platform::Sdk {

struct RemoteConfigSourceOptions {
    // One of the two: a file, or an http(s) address (the address wins when both are set).
    std::string file;
    std::string url;
    double timeoutSeconds = 10;
};

struct RemoteConfigFetchResult {
    bool succeeded = false;
    std::string message;
    std::map<std::string, std::string> values;
};

class RemoteConfigSource {
public:
    explicit RemoteConfigSource(RemoteConfigSourceOptions options = {});
    ~RemoteConfigSource();
    RemoteConfigSource(const RemoteConfigSource&) = delete;
    RemoteConfigSource& operator=(const RemoteConfigSource&) = delete;

    // Main thread. The callback runs once, on a later main-thread pass.
    void Fetch(std::function<void(RemoteConfigFetchResult)> onDone);

    // Parses a JSON object of key to text; a member that is not text keeps its JSON text.
    static RemoteConfigFetchResult Parse(const std::string& text, const std::string& source);

    const RemoteConfigSourceOptions& Options() const { return options_; }

private:
    RemoteConfigSourceOptions options_;
    std::unique_ptr<HttpClient> http_;
    std::shared_ptr<bool> alive_;
};

}  // namespace Platform::Sdk
