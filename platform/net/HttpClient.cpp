/*
 * Runs HTTP requests with libcurl, one worker thread per transfer, and brings progress and results
 * back through a post function. The public calls check the address, fill an HttpTransfer and hand
 * it to Start, whose worker executes Run and then posts the completion. Body bytes go to memory,
 * or to a temporary file that is renamed over the target on success. The atomics in HttpTransfer
 * are the signals between threads: stop ends the work, done holds back later delivery, and
 * finished allows a quick join. The task forms use the same path, with callbacks that settle a
 * task.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/async/Scheduler.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/core/Errors.h"
#include "platform/net/Files.h"
#include "platform/net/TextDecoding.h"

namespace Platform {

// Shared by the worker, the queued callbacks, the client's workers_ list and the HttpOperation, so
// it lives until the last of them lets go. The worker owns result until it posts the completion,
// which then moves it out.
struct HttpTransfer : std::enable_shared_from_this<HttpTransfer> {
    HttpRequest request;
    std::optional<std::filesystem::path> file;
    HttpCompletion onComplete;
    HttpProgress onProgress;
    // Called (through post) when the client goes away before the completion ran.
    std::function<void()> onAbandon;
    MainThreadPost post;

    // Worker side.
    std::atomic<bool> stop{false};      // cancelled or client gone
    std::atomic<bool> finished{false};  // worker returned, thread can be joined at once
    std::atomic<int64_t> received{0};
    std::atomic<int64_t> total{-1};
    std::atomic<bool> progressQueued{false};
    int64_t lastSeen = 0;  // nothing is reported before the first body bytes
    FILE* out = nullptr;
    std::filesystem::path temp;
    bool writeFailed = false;
    HttpResult result;
    CURL* curl = nullptr;

    // Main thread side (done is also set by a cancellation, which may come from any thread).
    std::atomic<bool> done{false};
    // Start values that no real report has: received is never below 0, and an unknown total is -1.
    // So even an empty body, reported as 0 of 0, gets through DeliverProgress once.
    int64_t deliveredReceived = -1;
    int64_t deliveredTotal = -2;

    void DeliverProgress(int64_t now, int64_t all) {
        if (stop || done || !onProgress) return;
        // Keeps reports from going backwards or repeating. After 500 of -1, a late 400 is dropped
        // and so is another 500 of -1, but the closing 500 of 500 passes because the total
        // changed.
        if (now < deliveredReceived || (now == deliveredReceived && all == deliveredTotal)) return;
        deliveredReceived = now;
        deliveredTotal = all;
        onProgress(now, all);
    }
};

namespace {

// libcurl needs its global setup before other use, and call_once keeps two threads from doing it
// together. The static address helpers call it too, as they can run before a client exists.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct UrlHandle {
    CURLU* url = curl_url();
    ~UrlHandle() { curl_url_cleanup(url); }
};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// libcurl takes a return value other than the number of bytes offered as an error and ends the
// transfer, so returning 0 is how a stop or a full disk breaks off the download.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpTransfer*>(user);
    size_t bytes = size * count;
    if (t->stop) return 0;
    if (!t->out) {
        t->result.Body.append(data, bytes);
        return bytes;
    }
    long status = 0;
    curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
    // Claims the bytes as consumed so that the transfer runs to its end and Run can report the
    // HTTP status instead of a write error. In-memory requests do keep the error page in Body.
    if (status >= 400) return bytes;  // an error page is not the file
    if (std::fwrite(data, 1, bytes, t->out) != bytes) {
        t->writeFailed = true;
        return 0;
    }
    return bytes;
}

// libcurl calls this regularly, also while no data arrives, so a stop is noticed on an idle
// connection. A nonzero return aborts the transfer.
int OnTransferInfo(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
    auto* t = static_cast<HttpTransfer*>(user);
    if (t->stop) return 1;
    if (!t->onProgress || dlNow == t->lastSeen) return 0;
    t->lastSeen = dlNow;
    t->received = dlNow;
    t->total = dlTotal > 0 ? dlTotal : -1;
    // One report in the main queue at a time; it reads the latest figures when it runs.
    if (!t->progressQueued.exchange(true)) {
        t->post([self = t->shared_from_this()] {
            // Cleared before the figures are read. The other way round, bytes arriving between the
            // read and the clearing would queue no report and stay unseen until the next change.
            self->progressQueued = false;
            self->DeliverProgress(self->received, self->total);
        });
    }
    return 0;
}

HttpError Classify(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return HttpError::None;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
            return HttpError::ConnectionFailed;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::Timeout;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return HttpError::UnsupportedProtocol;
        case CURLE_TOO_MANY_REDIRECTS:
            return HttpError::TooManyRedirects;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
            return HttpError::Tls;
        // WriteBody returning 0 leads here. That includes a stop seen in WriteBody, but Start
        // posts no completion for a stopped transfer, so this value then reaches nobody.
        case CURLE_WRITE_ERROR:
            return HttpError::FileWrite;
        case CURLE_ABORTED_BY_CALLBACK:
            return HttpError::Canceled;
        default:
            return HttpError::Other;
    }
}

void Fail(HttpTransfer& t, HttpError error, std::string message) {
    t.result.Error = error;
    t.result.Message = std::move(message);
}

bool OpenTarget(HttpTransfer& t) {
    std::error_code ec;
    if (t.file->has_parent_path()) std::filesystem::create_directories(t.file->parent_path(), ec);
    if (ec) {
        Fail(t, HttpError::FileWrite,
             "Cannot create the folder of " + t.file->string() + ": " + ec.message());
        return false;
    }
    t.temp = Files::TemporarySibling(*t.file);
    t.out = std::fopen(t.temp.c_str(), "wbx");
    if (!t.out) {
        Fail(t, HttpError::FileWrite, "Cannot create " + t.temp.string());
        return false;
    }
    return true;
}

// Closes the temporary file and puts it in place on success; removes it otherwise.
void FinishTarget(HttpTransfer& t) {
    bool keep = t.result.Succeeded();
    // fflush hands the stdio buffer to the system and fsync puts it on disk. Both must come before
    // the rename, or a power cut could leave the target name on incomplete data.
    if (keep && (std::fflush(t.out) != 0 || ::fsync(fileno(t.out)) != 0)) {
        keep = false;
        Fail(t, HttpError::FileWrite, "Cannot write " + t.temp.string());
    }
    // The file is closed in either case, but a close error is recorded only if nothing failed
    // earlier, so the first cause stays in the message.
    if (std::fclose(t.out) != 0 && keep) {
        keep = false;
        Fail(t, HttpError::FileWrite, "Cannot write " + t.temp.string());
    }
    t.out = nullptr;
    std::error_code ec;
    if (keep) {
        std::filesystem::rename(t.temp, *t.file, ec);
        if (!ec) {
            Files::SyncFolder(t.file->parent_path());
            return;
        }
        Fail(t, HttpError::FileWrite,
             "Cannot move the download to " + t.file->string() + ": " + ec.message());
    }
    std::filesystem::remove(t.temp, ec);
}

// Blocks the worker for the whole transfer and leaves the outcome in t.result. The target is
// opened first, so an unwritable folder fails without network traffic. Once it is open, each way
// out must pass through FinishTarget, which closes the file and removes or renames it.
void Run(HttpTransfer& t) {
    const HttpRequest& r = t.request;
    std::string shown = HttpClient::RedactedAddress(r.Url);
    if (t.file && !OpenTarget(t)) return;
    CURL* curl = curl_easy_init();
    if (!curl) {
        Fail(t, HttpError::Other, "Cannot start a transfer of " + shown);
        if (t.file) FinishTarget(t);
        return;
    }
    t.curl = curl;
    // libcurl writes here during the transfer, so the buffer must outlive the handle. It starts
    // empty, which lets the error path below tell whether there is a detailed text or the general
    // one is needed.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : r.Headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());

    curl_easy_setopt(curl, CURLOPT_URL, r.Url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR,
                     r.SecureRedirectsOnly ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(r.MaxRedirects));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals and worker threads do not mix
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // Zero or less leaves the option unset, so the transfer as a whole has no time limit; 30
    // seconds become 30000 ms.
    if (r.TimeoutSeconds > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(r.TimeoutSeconds * 1000));
    if (r.ConnectTimeoutSeconds > 0)
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(r.ConnectTimeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);  // the callback also carries cancellation
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnTransferInfo);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);

    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t downloaded = 0;
    curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &downloaded);
    t.result.StatusCode = status;
    t.result.ReceivedBytes = downloaded;
    if (code != CURLE_OK) {
        HttpError error = t.writeFailed ? HttpError::FileWrite : Classify(code);
        std::string detail = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        // The buffer may quote a redirect target; name only the requested address.
        Fail(t, error, "GET " + shown + " failed (" + ToString(error) + "): " + detail);
    } else if (status >= 400) {
        // To libcurl a 404 is a completed transfer with CURLE_OK, so error statuses have to be
        // turned into a failure here.
        Fail(t, HttpError::Status, "GET " + shown + " answered HTTP " + std::to_string(status));
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    t.curl = nullptr;
    // Must come after the result is set, since FinishTarget decides by it whether to keep the
    // file.
    if (t.file) FinishTarget(t);
}

}  // namespace

const char* ToString(HttpError error) {
    switch (error) {
        case HttpError::None:
            return "none";
        case HttpError::Status:
            return "error status";
        case HttpError::ConnectionFailed:
            return "connection failed";
        case HttpError::Timeout:
            return "timeout";
        case HttpError::UnsupportedProtocol:
            return "unsupported protocol";
        case HttpError::TooManyRedirects:
            return "too many redirects";
        case HttpError::Tls:
            return "TLS failure";
        case HttpError::FileWrite:
            return "file write failed";
        case HttpError::Canceled:
            return "cancelled";
        case HttpError::Other:
            return "failure";
    }
    return "failure";
}

std::string HttpResult::Text() const {
    return TextDecoding::ToUtf8(Body);
}

void HttpResult::ThrowIfFailed() const {
    if (!Succeeded()) throw IoError(Message);
}

// Sets two flags and returns without waiting, so it can be called from any thread and IsDone is
// true at once while the worker may still be winding down. A completion still waiting in the queue
// finds stop set and returns. A download that was already renamed into place stays there.
void HttpOperation::Cancel() {
    if (!transfer_) return;
    transfer_->stop = true;
    transfer_->done = true;
}

bool HttpOperation::IsDone() const {
    return transfer_ && transfer_->done;
}

// Runs on the caller's thread before a worker exists, so a bad address throws from Get or Download
// instead of arriving as a failed result. With flags 0 libcurl does not guess a scheme, so an
// address without one is malformed.
void HttpClient::CheckAddress(std::string_view url) {
    GlobalInit();
    UrlHandle handle;
    std::string text(url);
    CURLUcode rc = curl_url_set(handle.url, CURLUPART_URL, text.c_str(), 0);
    if (rc != CURLUE_OK)
        throw FormatError("Malformed address \"" + RedactedAddress(url) +
                          "\": " + curl_url_strerror(rc));
    char* scheme = nullptr;
    curl_url_get(handle.url, CURLUPART_SCHEME, &scheme, 0);
    std::string lower = Lower(scheme ? scheme : "");
    curl_free(scheme);
    if (lower != "http" && lower != "https")
        throw NotSupportedError("Only http and https addresses can be requested, not \"" +
                                RedactedAddress(url) + "\"");
}

bool HttpClient::IsHttpsOrLoopback(std::string_view url) {
    GlobalInit();
    UrlHandle handle;
    std::string text(url);
    if (curl_url_set(handle.url, CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return false;
    auto part = [&](CURLUPart which) {
        char* value = nullptr;
        curl_url_get(handle.url, which, &value, 0);
        std::string out = Lower(value ? value : "");
        curl_free(value);
        return out;
    };
    std::string scheme = part(CURLUPART_SCHEME);
    if (scheme == "https") return true;
    if (scheme != "http") return false;
    std::string host = part(CURLUPART_HOST);
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    // 127.0.0.0/8 in dotted form: four numbers, the first 127.
    if (host.rfind("127.", 0) != 0) return false;
    int dots = 0;
    for (char c : host) {
        if (c == '.') {
            ++dots;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return dots == 3;
}

// Gives the address in a form fit for messages: user, password, query and fragment are cut, while
// host and path stay. Addresses with schemes libcurl lacks are still parsed, so that they can be
// named. Text that cannot be parsed is replaced as a whole, since there is no telling which part
// of it is a password.
std::string HttpClient::RedactedAddress(std::string_view url) {
    GlobalInit();
    UrlHandle handle;
    std::string text(url);
    if (curl_url_set(handle.url, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
        CURLUE_OK)
        return "<malformed address>";
    curl_url_set(handle.url, CURLUPART_USER, nullptr, 0);
    curl_url_set(handle.url, CURLUPART_PASSWORD, nullptr, 0);
    curl_url_set(handle.url, CURLUPART_QUERY, nullptr, 0);
    curl_url_set(handle.url, CURLUPART_FRAGMENT, nullptr, 0);
    char* out = nullptr;
    if (curl_url_get(handle.url, CURLUPART_URL, &out, 0) != CURLUE_OK || !out)
        return "<malformed address>";
    std::string shown = out;
    curl_free(out);
    return shown;
}

HttpClient::HttpClient() {
    Scheduler* scheduler = Scheduler::Current();
    if (!scheduler)
        throw InvalidOperationError("HttpClient needs a current scheduler on the calling thread");
    post_ = [queue = scheduler->Queue()](std::function<void()> fn) { queue->Post(std::move(fn)); };
    GlobalInit();
}

// post is called from worker threads and from whichever thread cancels a token, so it must accept
// calls from any thread.
HttpClient::HttpClient(MainThreadPost post) : post_(std::move(post)) {
    if (!post_) throw ArgumentMissingError("HttpClient needs a way to post to the main thread");
    GlobalInit();
}

// Stops every transfer before joining the first, so they wind down side by side instead of one
// after another. Joining blocks until each worker has returned. Completions still in the queue see
// stop and do nothing, so onAbandon is posted to cancel tasks that would otherwise never end;
// plain callbacks are dropped.
HttpClient::~HttpClient() {
    for (auto& [transfer, worker] : workers_) transfer->stop = true;
    for (auto& [transfer, worker] : workers_) {
        worker.join();
        if (transfer->onAbandon && !transfer->done) post_(std::move(transfer->onAbandon));
    }
}

HttpOperation HttpClient::Get(HttpRequest request, HttpCompletion onComplete,
                              HttpProgress onProgress) {
    CheckAddress(request.Url);
    auto transfer = std::make_shared<HttpTransfer>();
    transfer->request = std::move(request);
    transfer->onComplete = std::move(onComplete);
    transfer->onProgress = std::move(onProgress);
    return Start(std::move(transfer));
}

HttpOperation HttpClient::Download(HttpRequest request, std::filesystem::path file,
                                   HttpCompletion onComplete, HttpProgress onProgress) {
    CheckAddress(request.Url);
    if (file.empty()) throw ArgumentMissingError("Download needs a target file");
    auto transfer = std::make_shared<HttpTransfer>();
    transfer->request = std::move(request);
    transfer->file = std::move(file);
    transfer->onComplete = std::move(onComplete);
    transfer->onProgress = std::move(onProgress);
    return Start(std::move(transfer));
}

Task<HttpResult> HttpClient::GetAsync(HttpRequest request, HttpProgress onProgress,
                                      CancellationToken token) {
    CheckAddress(request.Url);
    auto transfer = std::make_shared<HttpTransfer>();
    transfer->request = std::move(request);
    transfer->onProgress = std::move(onProgress);
    return StartTask(std::move(transfer), std::move(token));
}

Task<HttpResult> HttpClient::DownloadAsync(HttpRequest request, std::filesystem::path file,
                                           HttpProgress onProgress, CancellationToken token) {
    CheckAddress(request.Url);
    if (file.empty()) throw ArgumentMissingError("Download needs a target file");
    auto transfer = std::make_shared<HttpTransfer>();
    transfer->request = std::move(request);
    transfer->file = std::move(file);
    transfer->onProgress = std::move(onProgress);
    return StartTask(std::move(transfer), std::move(token));
}

Task<HttpResult> HttpClient::StartTask(std::shared_ptr<HttpTransfer> transfer,
                                       CancellationToken token) {
    TaskCompletionSource<HttpResult> source;
    Task<HttpResult> task = source.GetTask();
    // An already cancelled token ends the task here, without a thread or a request.
    if (token.IsCancellationRequested()) {
        source.TrySetCanceled();
        return task;
    }
    // The registration lives until the transfer completes; its callback stops the transfer and
    // cancels the task from the main queue, never inside the canceller's call.
    auto registration = std::make_shared<CancellationRegistration>();
    // Captures the registration while it is still empty; it is filled after Start. Sharing it
    // through a pointer lets the completion dispose of what was registered later.
    transfer->onComplete = [source, registration](HttpResult result) {
        registration->Dispose();
        source.TrySetResult(std::move(result));
    };
    transfer->onAbandon = [source] { source.TrySetCanceled(); };
    HttpOperation operation = Start(transfer);
    if (token.CanBeCanceled()) {
        *registration = token.Register([operation, source, post = post_]() mutable {
            // Cancel sets done, so neither the completion nor the destructor's onAbandon will
            // settle the task after this. The posted TrySetCanceled is what ends it.
            operation.Cancel();
            post([source] { source.TrySetCanceled(); });
        });
    }
    return task;
}

HttpOperation HttpClient::Start(std::shared_ptr<HttpTransfer> transfer) {
    ReapFinished();
    transfer->post = post_;
    std::thread worker([t = transfer] {
        Run(*t);
        if (!t->stop) {
            int64_t received = t->result.ReceivedBytes;
            // Without a known size the bytes received stand in for the total, so a body of 500
            // bytes ends with 500 of 500.
            int64_t total = t->total > 0 ? t->total.load() : received;
            bool succeeded = t->result.Succeeded();
            t->post([t, received, total, succeeded] {
                if (t->stop || t->done) return;
                if (succeeded) t->DeliverProgress(received, std::max(total, received));
                t->done = true;
                if (t->onComplete) t->onComplete(std::move(t->result));
            });
        }
        // Comes last, so a thread that sees it can join with hardly any wait.
        t->finished = true;
    });
    // workers_ has no lock here or in ReapFinished, so transfers must be started from one thread
    // at a time.
    workers_.emplace_back(transfer, std::move(worker));
    return HttpOperation(std::move(transfer));
}

void HttpClient::ReapFinished() {
    auto it = std::remove_if(workers_.begin(), workers_.end(), [](auto& entry) {
        // A finished worker may still have its completion queued; keep it until delivered so
        // the destructor can still drop it.
        const auto& t = *entry.first;
        // Both conditions matter: without finished, the join could block the caller of Start for a
        // whole transfer. The join must come before the entry is erased, because destroying a
        // joinable std::thread terminates the program.
        if (!t.finished || !(t.done || t.stop)) return false;
        entry.second.join();
        return true;
    });
    workers_.erase(it, workers_.end());
}

}  // namespace Platform
