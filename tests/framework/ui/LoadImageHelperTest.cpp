// The image loader: content-key sprites with their fallback, and pictures by address from a
// loopback server, downloaded once and shared.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TemplateAssets.h"
#include "framework/Scripts/UIModule/Utilities/LoadImage/LoadImageHelper.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"

namespace {

using namespace Platform;
namespace LI = Tovarin::Scripts::UIModule::Utilities::LoadImage;
namespace A = Tovarin::Scripts::AssetLibrary;
namespace Log = Tovarin::Scripts::Utilities::LogService;

// Keeps only error and exception texts, in call order, so tests can check how many lines were
// written and which came last. Plain messages and warnings are dropped, so they can't fail a test.
class RecordingLog : public Log::ILogService {
public:
    std::vector<std::string> errors;
    std::vector<std::string> exceptions;
    void Log(std::string_view, Log::LogLevel) override {}
    void LogWithColor(std::string_view, std::optional<Platform::Color>) override {}
    void Warning(std::string_view) override {}
    void Error(std::string_view s) override { errors.emplace_back(s); }
    void Exception(const std::exception& e) override { exceptions.emplace_back(e.what()); }
    // The context text is ignored and both overloads fill the same list, so a count covers either
    // form of the call.
    void Exception(const std::exception& e, std::string_view) override {
        exceptions.emplace_back(e.what());
    }
};

// Serves sprites by key; keys not listed fail.
class SpriteAssets : public UiTest::TemplateAssets {
public:
    // The map gives three outcomes: an absent key fails the load, a key mapped to null succeeds
    // without a sprite, and any other key succeeds with its sprite.
    std::map<std::string, std::shared_ptr<Sprite>> sprites;
    A::AssetHandle<> LoadAssetOfTypeAsync(const std::string& key, const A::AssetType&, bool,
                                          const std::string&) override {
        loads.push_back(key);
        // The operation is completed before the handle is returned, which is why the content-key
        // test can read results without running a frame.
        auto handle = A::AssetHandle<Sprite>::Create(key);
        auto it = sprites.find(key);
        if (it == sprites.end()) {
            handle.Operation()->Fail(ErrorKind::KeyNotFound, "no sprite " + key);
        } else {
            handle.Operation()->Succeed(it->second);  // a null sprite: an empty load
        }
        return handle;
    }
};

// Runs an HTTP server on its own thread for the lifetime of one test. The constructor returns only
// once the server reports itself running, so a test may request an address straight away. Each
// route counts its request in hits, whatever it answers.
class PictureServer {
public:
    PictureServer() {
        std::ifstream in(std::filesystem::path(RP_TEST_DATA_DIR) / "ui-flow" / "red-4x2.png",
                         std::ios::binary);
        // The empty braces make the end-of-stream iterator, so the whole file is read as raw
        // bytes. A file that can't be opened raises nothing here and leaves png_ empty.
        png_.assign(std::istreambuf_iterator<char>(in), {});
        server_.Get("/pic.png", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content(png_, "image/png");
        });
        server_.Get("/text", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content("not a picture", "text/plain");
        });
        server_.Get("/missing.png", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.status = 404;
        });
        // Binding comes before the thread starts, so port_ is already known when Url is first
        // called and no fixed port has to be free.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until the server is stopped, so it needs a thread of its own.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~PictureServer() {
        // Stopping must come before the join: it makes the listening call return, and a join
        // without it would wait forever.
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Atomic because the handlers raise it on the server's threads while the test reads it on its
    // own.
    std::atomic<int> hits{0};

private:
    httplib::Server server_;
    std::string png_;
    int port_ = 0;
    std::thread thread_;
};

class ImageLoader : public ::testing::Test {
protected:
    template <class Pred>
    void RunUntil(Pred done) {
        // Downloads finish only as frames run, so this drives the application until the condition
        // holds. The limit of 200000 frames turns a stuck request into a failed check instead of a
        // hang, and the yield gives the server thread time to answer.
        for (int i = 0; i < 200000 && !done(); ++i) {
            app.RunFrame();
            std::this_thread::yield();
        }
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(done());
    }

    // Member order matters: members are built from top to bottom and destroyed in reverse. The
    // loader therefore finds its assets and log ready, and the server is stopped before the loader
    // and the application go away.
    Application app;
    std::shared_ptr<SpriteAssets> assets = std::make_shared<SpriteAssets>();
    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    LI::LoadImageHelper loader{assets, log, nullptr};
    PictureServer server;
};

TEST_F(ImageLoader, ContentKeyFallsBackToTheNoneSpriteWithoutALogLine) {
    auto tex = Texture2D::Create(2, 2);
    auto coin = Sprite::Create(tex);
    auto none = Sprite::Create(tex);
    assets->sprites["coin"] = coin;
    // Unlike "missing", this key loads successfully but yields no sprite, so the fallback is
    // tested for both a failed and an empty load.
    assets->sprites["empty"] = nullptr;
    assets->sprites[LI::LoadImageHelper::kFallbackSprite] = none;

    EXPECT_EQ(loader.LoadLocalSprite("coin").GetResult(), coin);
    EXPECT_EQ(loader.LoadLocalSprite("missing").GetResult(), none);
    EXPECT_EQ(loader.LoadLocalSprite("empty").GetResult(), none);
    EXPECT_TRUE(log->errors.empty());

    // Without the fallback sprite the second load's error ends the task.
    assets->sprites.erase(LI::LoadImageHelper::kFallbackSprite);
    // Both loads fail now, first "missing" and then the fallback key, and the KeyNotFound failure
    // reaches the caller as an exception.
    EXPECT_THROW(loader.LoadLocalSprite("missing").GetResult(), KeyNotFoundError);
}

TEST_F(ImageLoader, ConcurrentRequestsShareOneDownloadThenTheCacheServes) {
    const std::string url = server.Url("/pic.png");
    // No frame runs between the three calls, so the first download is still in flight when the
    // others arrive. The sprite form joins it too, which leaves one entry for three callers.
    auto a = loader.LoadTextureFromUrl(url);
    auto b = loader.LoadTextureFromUrl(url);
    auto s = loader.LoadSpriteFromUrl(url);
    EXPECT_EQ(loader.DownloadingOperation().size(), 1u);
    RunUntil([&] { return a.IsCompleted() && b.IsCompleted() && s.IsCompleted(); });
    auto tex = a.GetResult();
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex, b.GetResult());
    EXPECT_EQ(tex->Width(), 4);
    EXPECT_EQ(tex->Height(), 2);
    // The same fact is checked from both ends: hits is what the server received, RequestsSent what
    // the loader counted.
    EXPECT_EQ(server.hits.load(), 1);
    EXPECT_EQ(loader.RequestsSent(), 1);
    EXPECT_TRUE(loader.DownloadingOperation().empty());

    auto sprite = s.GetResult();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Pivot().x, 0);
    EXPECT_EQ(sprite->Pivot().y, 0);

    // Served from the caches at once, no new request.
    auto again = loader.LoadTextureFromUrl(url);
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_EQ(again.GetResult(), tex);
    auto cachedSprite = loader.LoadSpriteFromUrl(url);
    ASSERT_TRUE(cachedSprite.IsCompleted());
    ASSERT_NE(cachedSprite.GetResult(), nullptr);
    EXPECT_EQ(cachedSprite.GetResult()->Texture(), tex);

    // The image form with a cached address sets the sprite at once, fully opaque.
    auto* image = GameObject::Create("Pic")->AddComponent<Image>();
    auto set = loader.LoadSpriteFromUrl(image, url);
    ASSERT_TRUE(set.IsCompleted());
    set.GetResult();
    // The image receives the very sprite object held in the cache, not a new one around the same
    // texture.
    EXPECT_EQ(image->GetSprite(), cachedSprite.GetResult());
    EXPECT_EQ(image->GetColor().a, 1.0f);
    EXPECT_EQ(server.hits.load(), 1);
}

TEST_F(ImageLoader, FailedDownloadLogsAndIsNotSentAgain) {
    const std::string url = server.Url("/missing.png");
    auto first = loader.LoadSpriteFromUrl(url);
    RunUntil([&] { return first.IsCompleted(); });
    EXPECT_EQ(first.GetResult(), nullptr);
    // One failed call writes two lines: the first for the failed request, the second for the
    // missing texture. The caller gets null, not an exception.
    ASSERT_EQ(log->errors.size(), 2u);
    EXPECT_EQ(log->errors[1], "LoadTextureFromUrl " + url + " - Null texture");

    auto second = loader.LoadTextureFromUrl(url);
    ASSERT_TRUE(second.IsCompleted());  // the failed request is reused: nothing to wait for
    EXPECT_EQ(second.GetResult(), nullptr);
    // The second call adds its own two lines, 2 + 2 = 4. Its first line equals the earlier one
    // although the server still counts a single hit.
    ASSERT_EQ(log->errors.size(), 4u);
    EXPECT_EQ(log->errors[2], log->errors[0]);
    EXPECT_EQ(server.hits.load(), 1);

    // The image form leaves its image as it was for an address that failed.
    auto* image = GameObject::Create("Pic")->AddComponent<Image>();
    loader.LoadSpriteFromUrl(image, url).GetResult();
    EXPECT_EQ(image->GetSprite(), nullptr);
    EXPECT_EQ(image->GetColor().a, 1.0f);
}

TEST_F(ImageLoader, ABodyThatIsNoPictureGivesNothingAndAnAddressOfAnotherSchemeIsRefused) {
    auto text = loader.LoadTextureFromUrl(server.Url("/text"));
    RunUntil([&] { return text.IsCompleted(); });
    EXPECT_EQ(text.GetResult(), nullptr);
    // The request itself succeeds here and only the body can't be turned into a texture. That is
    // logged as an exception and the caller still gets null.
    EXPECT_EQ(log->exceptions.size(), 1u);

    auto file = loader.LoadTextureFromUrl("file:///etc/passwd");
    // The task is complete before any frame runs. The refusal adds a second exception to the one
    // from the text body and ends in the same "Null texture" line as a failed download.
    ASSERT_TRUE(file.IsCompleted());
    EXPECT_EQ(file.GetResult(), nullptr);
    EXPECT_EQ(log->exceptions.size(), 2u);
    EXPECT_EQ(log->errors.back(), "LoadTextureFromUrl file:///etc/passwd - Null texture");
}

TEST_F(ImageLoader, ImageRequestForAnAddressInFlightLeavesTheImageAlone) {
    const std::string url = server.Url("/pic.png");
    auto pending = loader.LoadTextureFromUrl(url);
    auto* image = GameObject::Create("Pic")->AddComponent<Image>();
    auto request = loader.LoadSpriteFromUrl(image, url);
    // The image form doesn't wait for a download that someone else started: it completes at once,
    // and the checks below run while that download is still pending.
    ASSERT_TRUE(request.IsCompleted());
    request.GetResult();
    EXPECT_EQ(image->GetSprite(), nullptr);
    EXPECT_EQ(image->GetColor().a, 1.0f);
    EXPECT_FALSE(image->preserveAspect);
    // The original request is unaffected by the image request and still delivers its texture.
    RunUntil([&] { return pending.IsCompleted(); });
    EXPECT_NE(pending.GetResult(), nullptr);
}

}  // namespace
