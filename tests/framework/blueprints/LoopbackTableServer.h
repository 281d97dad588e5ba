#pragma once
// Test helpers for the download paths: a loopback HTTP server with settable answers and hit
// counts, a server that announces a length and closes early, and zips made with libzip.
#include <gtest/gtest.h>
#include <httplib.h>
#include <zip.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/net/Files.h"

namespace BlueprintTest {

class LoopbackTableServer {
public:
    LoopbackTableServer() {
        server_.Get(R"(/cut/(.*))", [](const httplib::Request&, httplib::Response& res) {
            // Announces 100000 bytes, sends 5000, then drops the connection.
            res.set_content_provider(100000, "application/zip",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset >= 5000) return false;
                                         std::string piece(5000, 'x');
                                         return sink.write(piece.data(), piece.size());
                                     });
        });
        server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            ++hits_[req.path];
            auto it = bodies_.find(req.path);
            if (it == bodies_.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "application/octet-stream");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~LoopbackTableServer() { Stop(); }

    // After Stop nothing listens on the port any more: requests to Url() are refused.
    void Stop() {
        if (!thread_.joinable()) return;
        server_.stop();
        thread_.join();
    }
    void Serve(const std::string& path, std::string body) {
        std::lock_guard lock(mutex_);
        bodies_[path] = std::move(body);
    }
    int Hits(const std::string& path) {
        std::lock_guard lock(mutex_);
        return hits_[path];
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, std::string> bodies_;
    std::map<std::string, int> hits_;
};

// The bytes of a zip holding `entries` (full name, content), in order. Entries named *.bin are
// stored uncompressed, so a zip can be made big enough for several progress reports.
inline std::string MakeZip(const std::filesystem::path& scratch,
                           const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* archive = zip_open(scratch.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    for (const auto& [name, content] : entries) {
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
        EXPECT_GE(index, 0) << name;
        if (name.size() > 4 && name.substr(name.size() - 4) == ".bin") {
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        }
    }
    EXPECT_EQ(zip_close(archive), 0);
    std::string bytes = Platform::Files::ReadAllBytes(scratch);
    std::filesystem::remove(scratch);
    return bytes;
}

inline std::string InfoAnswer(const std::string& hash, const std::string& url) {
    return R"({"data":{"blueprint":{"Version":"2.0.0","Hash":")" + hash + R"(","Url":")" + url +
           R"("},"other":1}})";
}

}  // namespace BlueprintTest
