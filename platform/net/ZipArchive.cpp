/*
 * Reads zip files through libzip: Open gets the handle, and the constructor copies the directory
 * into entries_, which Find and ExtractTo then use without asking libzip again. Contents are read
 * on demand by ReadBytes, on which ReadText and ExtractTo build. The object owns archive_; a move
 * leaves null in the source, which the destructor skips and ReadBytes rejects.
 */
#include "platform/net/ZipArchive.h"

#include <zip.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/core/Errors.h"
#include "platform/net/Files.h"
#include "platform/net/TextDecoding.h"

namespace Platform {
namespace {

// The text is copied before zip_error_fini, since the string belongs to the error object.
std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

}  // namespace

ZipArchive ZipArchive::Open(const std::filesystem::path& file) {
    int code = 0;
    zip* archive = zip_open(file.c_str(), ZIP_RDONLY, &code);
    if (!archive) {
        std::string message = "Cannot open the zip " + file.string() + ": " + ZipErrorText(code);
        // These codes mean the file was read but its content is not a sound zip; other codes count
        // as I/O failures.
        if (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS || code == ZIP_ER_CRC)
            throw FormatError(message);
        throw IoError(message);
    }
    return ZipArchive(archive, file);
}

ZipArchive::ZipArchive(zip* archive, std::filesystem::path file)
    : archive_(archive), file_(std::move(file)) {
    zip_int64_t count = zip_get_num_entries(archive_, 0);
    entries_.reserve(static_cast<size_t>(count > 0 ? count : 0));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // Entries that cannot be described are skipped, so a position in entries_ may differ from
        // the libzip index; Index keeps the real one.
        if (zip_stat_index(archive_, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !st.name)
            continue;
        ZipEntry entry;
        entry.Index = static_cast<uint64_t>(i);
        entry.FullName = st.name;
        entry.IsDirectory = !entry.FullName.empty() && entry.FullName.back() == '/';
        std::string_view path = entry.FullName;
        // Dropping the final slash gives folders a name too: "a/b/" has Name "b", while FullName
        // keeps the slash.
        if (entry.IsDirectory) path.remove_suffix(1);
        auto slash = path.find_last_of('/');
        entry.Name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
        // Size 0 can also mean that the archive gave no size, so don't take it as proof of an
        // empty entry.
        entry.Size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        entries_.push_back(std::move(entry));
    }
}

ZipArchive::~ZipArchive() {
    // zip_discard closes the archive without writing anything back.
    if (archive_) zip_discard(archive_);
}

ZipArchive::ZipArchive(ZipArchive&& other) noexcept
    : archive_(std::exchange(other.archive_, nullptr)),
      file_(std::move(other.file_)),
      entries_(std::move(other.entries_)) {}

ZipArchive& ZipArchive::operator=(ZipArchive&& other) noexcept {
    if (this != &other) {
        // The handle held so far must be released before it is overwritten, or it would leak.
        if (archive_) zip_discard(archive_);
        archive_ = std::exchange(other.archive_, nullptr);
        file_ = std::move(other.file_);
        entries_ = std::move(other.entries_);
    }
    return *this;
}

// Returns a copy; when names repeat, the first entry in archive order wins.
std::optional<ZipEntry> ZipArchive::Find(std::string_view fullName) const {
    for (const auto& entry : entries_)
        if (entry.FullName == fullName) return entry;
    return std::nullopt;
}

// Opens by entry.Index alone, without comparing names, so the entry must come from this same
// archive.
std::string ZipArchive::ReadBytes(const ZipEntry& entry) const {
    if (!archive_) throw InvalidOperationError("The zip archive was moved from");
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> in(zip_fopen_index(archive_, entry.Index, 0),
                                                         &zip_fclose);
    if (!in)
        throw FormatError("Cannot read the entry " + entry.FullName + " of " + file_.string() +
                          ": " + zip_strerror(archive_));
    std::string bytes;
    // The size is the archive's own claim: a damaged or hostile header must not make us ask
    // for gigabytes up front, so only a bounded part is reserved.
    constexpr uint64_t kMostReserved = uint64_t(16) << 20;
    bytes.reserve(static_cast<size_t>(std::min(entry.Size, kMostReserved)));
    char buffer[64 * 1024];
    zip_int64_t got;
    while ((got = zip_fread(in.get(), buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<size_t>(got));
    // A negative count is a read or checksum error; the bytes gathered so far are dropped with the
    // exception.
    if (got < 0)
        throw FormatError("Cannot read the entry " + entry.FullName + " of " + file_.string() +
                          ": " + zip_file_strerror(in.get()));
    return bytes;
}

std::string ZipArchive::ReadText(const ZipEntry& entry) const {
    return TextDecoding::ToUtf8(ReadBytes(entry));
}

// Judges the name as text, part by part, without touching the disk. "a\..\b" is refused for its
// middle part, while "a/..b" passes because only a part that is exactly ".." counts.
bool ZipArchive::IsSafeEntryName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    if (name.find('\0') != std::string_view::npos) return false;
    // Treat both separators alike: a zip made elsewhere may use "\".
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part == "..") return false;
        // Only the first part is tested, and any character before the colon counts, so "a:b.txt"
        // is refused as well.
        if (start == 0 && part.size() >= 2 && part[1] == ':') return false;  // drive letter
        start = end + 1;
    }
    return true;
}

// Names are checked in a pass of their own, so a bad last entry stops the work before the first
// write. A failure in the second pass leaves the entries already written in place.
void ZipArchive::ExtractTo(const std::filesystem::path& folder) const {
    for (const auto& entry : entries_)
        if (!IsSafeEntryName(entry.FullName))
            throw IoError("The zip " + file_.string() + " holds the entry \"" + entry.FullName +
                          "\", which would be written outside " + folder.string() +
                          "; nothing was extracted");
    for (const auto& entry : entries_) {
        auto target = folder / std::filesystem::path(entry.FullName).relative_path();
        if (entry.IsDirectory) {
            // Creates missing parents too; a folder that already exists is no error.
            std::error_code ec;
            std::filesystem::create_directories(target, ec);
            if (ec) throw IoError("Cannot create " + target.string() + ": " + ec.message());
        } else {
            // The entry is read completely, into memory, before writing starts, so a damaged one
            // throws without touching its target.
            Files::WriteAllBytes(target, ReadBytes(entry));
        }
    }
}

}  // namespace Platform
