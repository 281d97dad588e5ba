// The SDK version tools: the dependencies file, the latest release tag over loopback, and the
// download-and-extract that refuses anything that would land outside its folder.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "platform/host/EngineHost.h"
#include "platform/net/Files.h"
#include "services/ServiceImplementation/Editor/PackageHelper.h"

namespace {

using ServiceImplementation::Editor::PackageHelper;

// Writes the entries into an archive at scratch and hands back the bytes of that file, so the
// server can serve an archive with entry names picked by the test. Names go in as given, even one
// that starts with "../".
std::string ZipBytes(const std::vector<std::pair<std::string, std::string>>& entries,
                     const std::filesystem::path& scratch) {
    int error = 0;
    zip_t* archive = zip_open(scratch.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [name, bytes] : entries) {
        // The last argument, 0, leaves the buffer with the caller, and libzip reads it only when
        // the archive is closed. The entries must therefore stay alive and unchanged until
        // zip_close; the reference parameter ensures that here.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    }
    // The archive reaches the disk in this call, so it has to come before the read below.
    zip_close(archive);
    return Platform::Files::ReadAllBytes(scratch);
}

class PackageHelperTest : public ::testing::Test {
protected:
    PackageHelperTest() {
        // The process id keeps test processes that run side by side out of each other's folder.
        // Whatever an earlier process with the same id left behind is cleared first.
        dir =
            std::filesystem::temp_directory_path() / ("rp-sdk-tools-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        goodZip = ZipBytes({{"sdk/version.txt", "7.4.1"}}, dir / "good.scratch");
        // The harmless entry comes first on purpose: a later check that it was not written shows
        // the whole archive is turned down, not just the entry that climbs out.
        evilZip =
            ZipBytes({{"fine.txt", "fine"}, {"../escaped.txt", "escaped"}}, dir / "evil.scratch");
        server.Get("/latest", [](const httplib::Request& req, httplib::Response& res) {
            // A request without this exact User-Agent gets 403, so a test that reads the tag from
            // here also proves that the header was sent.
            if (req.get_header_value("User-Agent") != "request") {
                res.status = 403;
                return;
            }
            res.set_content(R"({"tag_name": "7.4.1", "name": "release"})", "application/json");
        });
        server.Get("/missing",
                   [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        // The handlers run on the server's threads and read the archive members through this. Both
        // strings are filled before the thread starts and stay unchanged after that, so no lock is
        // needed.
        server.Get("/good.zip", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(goodZip, "application/zip");
        });
        server.Get("/evil.zip", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(evilZip, "application/zip");
        });
        // Binding first makes the port known before any request is built. Listening blocks, so it
        // gets its own thread, and the constructor waits until the server reports that it is
        // running.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();

        Platform::EngineHostOptions options = Platform::EngineHost::ForTests();
        // Extraction targets are resolved against this folder. It sits one level below dir, so a
        // target that climbs out by one step would still land where the tests can look for it.
        options.dataDir = (dir / "data").string();
        host = std::make_unique<Platform::EngineHost>(options);
    }
    ~PackageHelperTest() override {
        // The host goes first, while the server can still answer. Stopping the server lets the
        // listening call return, without which the join would wait forever.
        host.reset();
        server.stop();
        thread.join();
        std::filesystem::remove_all(dir);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    // Runs the host one step at a time until the task completes. The cap of 20000 turns makes a
    // stuck task fail the test instead of hanging it.
    template <class T>
    void RunUntil(const Platform::Task<T>& task) {
        for (int i = 0; i < 20000 && !task.IsCompleted(); ++i) {
            host->Run(1);
            std::this_thread::yield();
        }
        ASSERT_TRUE(task.IsCompleted());
    }
    std::string Fetch(const std::string& url) {
        auto task = PackageHelper::FetchLatestVersion(url);
        RunUntil(task);
        return task.GetResult();
    }
    std::filesystem::path dir;
    std::string goodZip, evilZip;
    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::unique_ptr<Platform::EngineHost> host;
};

TEST_F(PackageHelperTest, TheDependenciesFileGivesTheFirstAndroidAndIosVersions) {
    auto [android, ios] = PackageHelper::ParseXmlFileGetPackageVersion(
        std::string(RP_TEST_DATA_DIR) + "/analytics/Dependencies.xml");
    EXPECT_EQ(android, "7.3.0");
    EXPECT_EQ(ios, "7.4.0");
    // A file that does not exist is no error: both versions come back empty.
    EXPECT_EQ(PackageHelper::ParseXmlFileGetPackageVersion((dir / "none.xml").string()),
              (std::pair<std::string, std::string>{"", ""}));

    // Two pods share the name "A", which must raise a format error. The temporary stream closes at
    // the end of the statement, so the text is on disk before the parser opens it.
    std::ofstream(dir / "twice.xml") << R"(<dependencies><iosPods><iosPod name="A" version="1"/>
        <iosPod name="A" version="2"/></iosPods></dependencies>)";
    EXPECT_THROW(PackageHelper::ParseXmlFileGetPackageVersion((dir / "twice.xml").string()),
                 Platform::FormatError);
    std::ofstream(dir / "broken.xml") << "<dependencies><iosPods></dependencies>";
    EXPECT_THROW(PackageHelper::ParseXmlFileGetPackageVersion((dir / "broken.xml").string()),
                 Platform::FormatError);
}

TEST_F(PackageHelperTest, FetchLatestVersionReadsTheTagAndAnswersEmptyOnAnyFailure) {
    EXPECT_EQ(Fetch(Url("/latest")), "7.4.1");
    Platform::ConsoleCapture console;
    EXPECT_EQ(Fetch(Url("/missing")), "");
    EXPECT_TRUE(console.Contains("Failed to fetch version: "));
    // Plain http to anything but loopback is not followed.
    console.Clear();
    EXPECT_EQ(Fetch("http://example.invalid/latest"), "");
    EXPECT_TRUE(console.Contains("only https addresses"));
    // The loopback exception covers http only; another scheme on the same host still answers
    // empty.
    EXPECT_EQ(Fetch("ftp://127.0.0.1/latest"), "");
}

TEST_F(PackageHelperTest, DownloadThenUnZipExtractsUnderTheDataFolderAndRemovesTheTemporaryFile) {
    // The second argument names the temporary archive, rp-sdk-good.zip in the system's temporary
    // folder, and the third is the target below the data folder.
    auto task = PackageHelper::DownloadThenUnZip(Url("/good.zip"), "rp-sdk-good", "Plugins");
    RunUntil(task);
    EXPECT_EQ(Platform::Files::ReadAllText(dir / "data" / "Plugins" / "sdk" / "version.txt"),
              "7.4.1");
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::temp_directory_path() / "rp-sdk-good.zip"));
}

TEST_F(PackageHelperTest, AnArchiveOrATargetThatLeavesItsFolderWritesNothing) {
    Platform::ConsoleCapture console;
    auto evil = PackageHelper::DownloadThenUnZip(Url("/evil.zip"), "rp-sdk-evil", "Plugins");
    RunUntil(evil);
    EXPECT_TRUE(console.Contains("Failed to unzip file"));
    // From data/Plugins, the entry "../escaped.txt" would resolve to data/escaped.txt. The missing
    // Plugins folder shows that fine.txt was not extracted either.
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "escaped.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "Plugins"));
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::temp_directory_path() / "rp-sdk-evil.zip"));

    // The first two pairs fail on the target, one relative and one absolute; the last two fail on
    // the name, which may neither climb nor contain a folder.
    for (auto [name, target] : {std::pair{"rp-sdk-good", "../outside"},
                                {"rp-sdk-good", "/tmp/outside"},
                                {"../rp-sdk-good", "Plugins"},
                                {"a/b", "Plugins"}}) {
        // Emptied each round, so the message found below belongs to this pair and not to an
        // earlier one.
        console.Clear();
        auto refused = PackageHelper::DownloadThenUnZip(Url("/good.zip"), name, target);
        RunUntil(refused);
        EXPECT_TRUE(console.Contains("refused")) << name << " " << target;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "outside"));
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "Plugins"));
}

}  // namespace
