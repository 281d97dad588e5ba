/*
 * Reads, replaces and deletes whole files and turns failures into IoError. WriteAllBytes must keep
 * its order: write a temporary sibling, sync it, close it, rename it over the target, then sync
 * the folder. Renaming before the sync could leave an incomplete file after a power cut. Fd owns
 * each descriptor, so it is closed even when a step throws.
 */
#include "platform/net/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/core/Errors.h"
#include "platform/net/TextDecoding.h"
#include "platform/storage/UserDataFolder.h"

namespace Platform {
namespace {

std::string Reason() {
    return std::strerror(errno);
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

}  // namespace

std::string Files::ReadAllBytes(const std::filesystem::path& file) {
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) throw IoError("Cannot open " + file.string() + ": " + Reason());
    std::string bytes;
    char buffer[64 * 1024];
    // Reads until end of file instead of asking for the size, so files that report size 0, such as
    // those under /proc, are read too.
    for (;;) {
        ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            throw IoError("Cannot read " + file.string() + ": " + Reason());
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
    return bytes;
}

std::string Files::ReadAllText(const std::filesystem::path& file) {
    return TextDecoding::ToUtf8(ReadAllBytes(file));
}

std::filesystem::path Files::TemporarySibling(const std::filesystem::path& file) {
    // Process id and counter together keep names apart between running processes and threads: the
    // first name for save.dat in process 812 is save.dat.tmp-812-0. Staying in the same folder
    // matters because rename cannot cross file systems.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp = file;
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    return temp;
}

void Files::SyncFolder(const std::filesystem::path& folder) {
    Fd fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Best effort: a failure is ignored, since WriteAllBytes has already put the new file in place
    // by then.
    if (fd.get() >= 0) ::fsync(fd.get());
}

void Files::WriteAllBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) throw IoError("Cannot create the folder of " + file.string() + ": " + ec.message());
    auto temp = TemporarySibling(file);
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.get() < 0) throw IoError("Cannot create " + temp.string() + ": " + Reason());
    auto fail = [&](const std::string& what) {
        // Read before close and remove, which may overwrite errno.
        std::string reason = Reason();
        ::close(fd.release());
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw IoError("Cannot write " + file.string() + " (" + what + "): " + reason);
    };
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("write");
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd.get()) != 0) fail("sync");
    // Releasing first keeps the destructor from closing the descriptor a second time, whether
    // close succeeds or fails.
    if (::close(fd.release()) != 0) fail("close");
    if (::rename(temp.c_str(), file.c_str()) != 0) fail("rename");
    SyncFolder(file.parent_path());
}

bool Files::Exists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

bool Files::Delete(const std::filesystem::path& file) {
    std::error_code ec;
    // A missing file gives false with ec clear; an empty folder is removed as well.
    bool removed = std::filesystem::remove(file, ec);
    if (ec) throw IoError("Cannot delete " + file.string() + ": " + ec.message());
    return removed;
}

std::filesystem::path Files::PersistentDataPath() {
    return UserDataFolder::Ensure();
}

std::filesystem::path Files::ApplicationPath() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path();
    return exe.parent_path();
}

}  // namespace Platform
