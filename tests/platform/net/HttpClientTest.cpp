#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/async/CancellationSource.h"
#include "platform/async/ManualLoop.h"
#include "platform/core/Errors.h"
#include "platform/net/Files.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Md5.h"
#include "tests/platform/net/MainQueue.h"
#include "tests/platform/storage/TempFolder.h"

using namespace Platform;

namespace {

const std::string kBig = [] {
    std::string body(300000, '\0');
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i * 7 % 26);
    return body;
}();

// A loopback server on a free port; "/slow" holds its answer until Release().
class LoopbackServer {
public:
    LoopbackServer() {
        server_.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello, world", "text/plain");
        });
        server_.Get("/utf16", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string("\xFF\xFEh\0i\0", 6), "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kBig, "application/zip");
        });
        server_.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain",
                                             [](size_t offset, httplib::DataSink& sink) {
                                                 if (offset >= 50000) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::string piece(10000, 'c');
                                                 return sink.write(piece.data(), piece.size());
                                             });
        });
        server_.Get("/error-page", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such thing", "text/plain");
        });
        server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/text");
        });
        server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            ++waiting_;
            changed_.notify_all();
            changed_.wait_for(lock, std::chrono::seconds(10), [&] { return released_; });
            res.set_content("late", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~LoopbackServer() {
        Release();
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    void WaitForSlowRequest() {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return waiting_ > 0; });
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    int waiting_ = 0;
};

struct Progress {
    int64_t received, total;
};

class HttpClientTest : public ::testing::Test {
protected:
    // Runs one transfer to its end and answers its result and progress reports.
    HttpResult Fetch(HttpRequest request, std::optional<std::filesystem::path> file = {}) {
        std::optional<HttpResult> result;
        auto onComplete = [&](HttpResult r) { result = std::move(r); };
        auto onProgress = [&](int64_t received, int64_t total) {
            EXPECT_FALSE(result.has_value()) << "progress after completion";
            progress.push_back({received, total});
        };
        if (file)
            client.Download(std::move(request), *file, onComplete, onProgress);
        else
            client.Get(std::move(request), onComplete, onProgress);
        EXPECT_TRUE(queue.RunUntil([&] { return result.has_value(); }));
        if (!result) result.emplace().Error = HttpError::Other;
        return *result;
    }
    HttpResult Fetch(const std::string& url) { return Fetch(HttpRequest(url)); }

    MainQueue queue;
    LoopbackServer server;
    HttpClient client{queue.Poster()};
    std::vector<Progress> progress;
};

TEST_F(HttpClientTest, TextBodyAndRedirectWithinHttp) {
    for (const char* path : {"/text", "/redirect"}) {
        SCOPED_TRACE(path);
        progress.clear();
        HttpResult result = Fetch(server.Url(path));
        EXPECT_TRUE(result.Succeeded()) << result.Message;
        EXPECT_EQ(result.StatusCode, 200);
        EXPECT_EQ(result.Text(), "hello, world");
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back().received, 12);
        EXPECT_EQ(progress.back().total, 12);
    }
    EXPECT_EQ(Fetch(server.Url("/utf16")).Text(), "hi");
}

TEST_F(HttpClientTest, DownloadToFileWithRisingProgressEndingAtTotal) {
    TempFolder folder;
    auto file = folder / "sub" / "Blueprints_v1.zip";
    Files::WriteAllText(file, "an older download");
    HttpResult result = Fetch(HttpRequest(server.Url("/big")), file);
    ASSERT_TRUE(result.Succeeded()) << result.Message;
    EXPECT_TRUE(result.Body.empty());
    EXPECT_EQ(Md5::FileHexUpper(file), Md5::HexUpper(kBig));
    ASSERT_FALSE(progress.empty());
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_GE(progress[i].received, progress[i - 1].received);
    // Reports start with the first body bytes, when the length is known.
    for (const auto& p : progress) EXPECT_EQ(p.total, static_cast<int64_t>(kBig.size()));
    EXPECT_EQ(progress.back().received, static_cast<int64_t>(kBig.size()));
    // Only the target is left in the folder: no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "sub"), {}), 1);
}

TEST_F(HttpClientTest, UnannouncedLengthReportsUnknownTotalThenEndsAtReceived) {
    HttpResult result = Fetch(server.Url("/chunked"));
    ASSERT_TRUE(result.Succeeded()) << result.Message;
    EXPECT_EQ(result.Body.size(), 50000u);
    for (size_t i = 0; i + 1 < progress.size(); ++i) EXPECT_EQ(progress[i].total, -1);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().received, 50000);
    EXPECT_EQ(progress.back().total, 50000);
}

TEST_F(HttpClientTest, ErrorStatusFailsAndLeavesTheOldFile) {
    HttpResult missing = Fetch(server.Url("/nothing-here"));
    EXPECT_EQ(missing.Error, HttpError::Status);
    EXPECT_EQ(missing.StatusCode, 404);
    EXPECT_NE(missing.Message.find("404"), std::string::npos);

    HttpResult page = Fetch(server.Url("/error-page"));
    EXPECT_EQ(page.Error, HttpError::Status);
    EXPECT_EQ(page.Text(), "no such thing");

    TempFolder folder;
    auto file = folder / "table.zip";
    Files::WriteAllText(file, "good old zip");
    HttpResult download = Fetch(HttpRequest(server.Url("/error-page")), file);
    EXPECT_EQ(download.Error, HttpError::Status);
    EXPECT_EQ(Files::ReadAllText(file), "good old zip");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST_F(HttpClientTest, RefusedConnection) {
    // A bound socket that never listens: connecting to it is refused, and no one else can take
    // the port meanwhile.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t length = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
    HttpResult result = Fetch("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/");
    close(fd);
    EXPECT_EQ(result.Error, HttpError::ConnectionFailed);
    EXPECT_EQ(result.StatusCode, 0);
}

TEST_F(HttpClientTest, Timeout) {
    HttpRequest request(server.Url("/slow"));
    request.TimeoutSeconds = 0.3;
    HttpResult result = Fetch(request);
    EXPECT_EQ(result.Error, HttpError::Timeout) << result.Message;
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAddressesAndRedirects) {
    EXPECT_THROW(client.Get(HttpRequest("file:///etc/hostname"), [](HttpResult) {}),
                 NotSupportedError);
    EXPECT_THROW(client.Download(HttpRequest("ftp://127.0.0.1/x"), "/tmp/x", [](HttpResult) {}),
                 NotSupportedError);
    EXPECT_THROW(client.Get(HttpRequest("no address at all"), [](HttpResult) {}), FormatError);
    EXPECT_NO_THROW(HttpClient::CheckAddress("HTTPS://example.org/a"));

    HttpResult redirected = Fetch(server.Url("/to-file"));
    EXPECT_EQ(redirected.Error, HttpError::UnsupportedProtocol) << redirected.Message;
    EXPECT_TRUE(redirected.Body.empty());
}

TEST_F(HttpClientTest, MessagesHideCredentialsAndQueries) {
    EXPECT_EQ(HttpClient::RedactedAddress("https://user:secret@host.example/path?token=abc#frag"),
              "https://host.example/path");
    HttpResult result = Fetch(HttpRequest(server.Url("/nothing?key=hunter2")));
    EXPECT_EQ(result.Error, HttpError::Status);
    EXPECT_EQ(result.Message.find("hunter2"), std::string::npos) << result.Message;
}

TEST_F(HttpClientTest, CancelledOrAbandonedTransfersCallNothing) {
    bool called = false;
    HttpOperation op = client.Get(
        HttpRequest(server.Url("/slow")), [&](HttpResult) { called = true; },
        [&](int64_t, int64_t) { called = true; });
    server.WaitForSlowRequest();
    op.Cancel();
    EXPECT_TRUE(op.IsDone());
    server.Release();
    {
        // A client that goes away with a transfer in flight waits for its worker and drops the
        // callbacks.
        HttpClient shortLived(queue.Poster());
        shortLived.Get(HttpRequest(server.Url("/big")), [&](HttpResult) { called = true; });
    }
    // One more transfer through the same queue, so everything the cancelled ones posted has run.
    HttpResult after = Fetch(server.Url("/text"));
    queue.Drain();
    EXPECT_TRUE(after.Succeeded());
    EXPECT_FALSE(called);
}

}  // namespace

namespace {

// The same transfers as tasks on a stepped frame loop.
class HttpTaskTest : public ::testing::Test {
protected:
    ManualLoop loop;
    LoopbackServer server;
    std::optional<HttpClient> client{std::in_place};
};

TEST_F(HttpTaskTest, AwaitedResultArrivesOnTheMainThread) {
    auto mainThread = std::this_thread::get_id();
    std::vector<int64_t> seen;
    auto run = [&]() -> Task<std::string> {
        HttpResult result = co_await client->GetAsync(
            HttpRequest(server.Url("/big")), [&](int64_t received, int64_t) {
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                seen.push_back(received);
            });
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        result.ThrowIfFailed();
        co_return result.Body;
    };
    Task<std::string> task = run();
    ASSERT_TRUE(loop.PumpUntil([&] { return task.IsCompleted(); }));
    EXPECT_EQ(task.GetResult(), kBig);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), static_cast<int64_t>(kBig.size()));
}

TEST_F(HttpTaskTest, FailuresAreResultsUntilThrown) {
    TempFolder folder;
    Task<HttpResult> task =
        client->DownloadAsync(HttpRequest(server.Url("/missing")), folder / "x.zip");
    ASSERT_TRUE(loop.PumpUntil([&] { return task.IsCompleted(); }));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.GetResult().StatusCode, 404);
    EXPECT_THROW(task.GetResult().ThrowIfFailed(), IoError);
    EXPECT_FALSE(Files::Exists(folder / "x.zip"));
    EXPECT_THROW((void)client->GetAsync(HttpRequest("file:///etc/hostname")), NotSupportedError);
}

TEST_F(HttpTaskTest, TokenOrClientDestructionCancelsTheTask) {
    CancellationSource cancel;
    Task<HttpResult> byToken =
        client->GetAsync(HttpRequest(server.Url("/slow")), {}, cancel.Token());
    server.WaitForSlowRequest();
    cancel.Cancel();
    EXPECT_FALSE(byToken.IsCompleted());  // completed in the next scheduler pass, not inside Cancel
    ASSERT_TRUE(loop.PumpUntil([&] { return byToken.IsCompleted(); }));
    EXPECT_TRUE(byToken.IsCanceled());

    Task<HttpResult> abandoned = client->GetAsync(HttpRequest(server.Url("/slow")));
    server.Release();
    client.reset();
    ASSERT_TRUE(loop.PumpUntil([&] { return abandoned.IsCompleted(); }));
    EXPECT_TRUE(abandoned.IsCanceled());

    CancellationSource already;
    already.Cancel();
    HttpClient other;
    EXPECT_TRUE(other.GetAsync(HttpRequest(server.Url("/text")), {}, already.Token()).IsCanceled());
}

}  // namespace
