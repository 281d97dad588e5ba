#pragma once
// HTTP GET on libcurl, to memory or to a file, on worker threads, with progress and the result
// delivered on the main thread.
//
// Addresses: only http and https, for the request and for every redirect; TLS peer and host
// verification stay on. Get()/Download() check the address before anything starts and throw
// FormatError for a malformed one and NotSupportedError for any other scheme (file://, ftp://).
// A redirect to another scheme fails the transfer with HttpError::UnsupportedProtocol.
//
// Delivery: each call runs on its own worker thread; callbacks go through the MainThreadPost
// given to the client (thread-safe, runs closures in order on the main thread, such as the
// scheduler's Post). Progress reports are (received bytes, total bytes), total -1 while the
// server has not announced a length; they never go backwards, are coalesced when the main thread
// is slower than the network, and a successful transfer always ends with a report where received
// equals total. The completion is called exactly once, after the last progress report, unless
// the operation was cancelled or the client destroyed first.
//
// Outcomes: an answer with status 400 or above is a failure (HttpError::Status) whose body is
// kept for Get. A download writes to a temporary file beside the target and renames it over the
// target only on success, so a failed or cancelled download leaves any old file untouched.
// Messages never include user names, passwords or query strings of addresses.
//
// Lifetime: HttpOperation::Cancel() stops a transfer; no callback of it runs afterwards. The
// client's destructor cancels every transfer, waits for their workers, and drops their callbacks.
//
// Tasks: GetAsync/DownloadAsync return a Task<HttpResult> that completes on the main thread with
// the result, failures included (check Succeeded(), or ThrowIfFailed() to turn one into an
// IoError). The address check throws at the call, before any task exists. Cancelling the token
// stops the transfer and completes the task as cancelled (OperationCanceledError in the
// awaiter) in the scheduler's next pass; destroying the client cancels its pending tasks too.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace Platform {

enum class HttpError {
    None,
    Status,            // the server answered with status >= 400
    ConnectionFailed,  // refused, unresolved, reset, closed early
    Timeout,
    UnsupportedProtocol,  // a redirect to a scheme other than http/https
    TooManyRedirects,
    Tls,        // certificate or handshake failure
    FileWrite,  // the download could not be written
    Canceled,
    Other,
};

const char* ToString(HttpError error);

struct HttpRequest {
    HttpRequest() = default;
    explicit HttpRequest(std::string url) : Url(std::move(url)) {}

    std::string Url;
    std::vector<std::pair<std::string, std::string>> Headers;
    // Limit for the whole transfer; 0 means none.
    double TimeoutSeconds = 0;
    double ConnectTimeoutSeconds = 30;
    int MaxRedirects = 10;
    // Redirects may lead to https addresses only.
    bool SecureRedirectsOnly = false;
};

struct HttpResult {
    HttpError Error = HttpError::None;
    long StatusCode = 0;
    // The body of a Get (also for an error status); empty for a download.
    std::string Body;
    std::string Message;
    int64_t ReceivedBytes = 0;

    bool Succeeded() const { return Error == HttpError::None; }
    // Throws IoError with Message when the transfer failed.
    void ThrowIfFailed() const;
    // Body as text: UTF-8 unless a byte-order mark says otherwise.
    std::string Text() const;
};

using HttpProgress = std::function<void(int64_t received, int64_t total)>;
using HttpCompletion = std::function<void(HttpResult result)>;
using MainThreadPost = std::function<void(std::function<void()>)>;

struct HttpTransfer;

class HttpOperation {
public:
    HttpOperation() = default;
    explicit HttpOperation(std::shared_ptr<HttpTransfer> transfer)
        : transfer_(std::move(transfer)) {}
    // Main thread. Stops the transfer; neither progress nor completion runs after this.
    void Cancel();
    // Main thread. True once the completion has run (or the operation was cancelled).
    bool IsDone() const;

private:
    std::shared_ptr<HttpTransfer> transfer_;
};

class HttpClient {
public:
    // Delivers through the scheduler current on the calling thread (InvalidOperationError when
    // there is none).
    HttpClient();
    explicit HttpClient(MainThreadPost post);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Main thread. Body to memory.
    HttpOperation Get(HttpRequest request, HttpCompletion onComplete, HttpProgress onProgress = {});
    // Main thread. Body to file (created with its folders, replaced only on success).
    HttpOperation Download(HttpRequest request, std::filesystem::path file,
                           HttpCompletion onComplete, HttpProgress onProgress = {});

    // Main thread. The same transfers as tasks.
    Task<HttpResult> GetAsync(HttpRequest request, HttpProgress onProgress = {},
                              CancellationToken token = {});
    Task<HttpResult> DownloadAsync(HttpRequest request, std::filesystem::path file,
                                   HttpProgress onProgress = {}, CancellationToken token = {});

    // Throws as Get does for an address that may not be requested.
    static void CheckAddress(std::string_view url);
    // True for a well-formed https address, or an http one whose host is a loopback address
    // (localhost, 127.0.0.0/8, [::1]).
    static bool IsHttpsOrLoopback(std::string_view url);
    // The address without user, password and query, for messages.
    static std::string RedactedAddress(std::string_view url);

private:
    HttpOperation Start(std::shared_ptr<HttpTransfer> transfer);
    Task<HttpResult> StartTask(std::shared_ptr<HttpTransfer> transfer, CancellationToken token);
    void ReapFinished();

    MainThreadPost post_;
    std::vector<std::pair<std::shared_ptr<HttpTransfer>, std::thread>> workers_;
};

}  // namespace Platform
