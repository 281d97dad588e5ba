#pragma once
// Read-only access to a zip file (libzip).
//
// Open() throws IoError when the file is missing or unreadable and FormatError when it is not a
// zip. Entries() lists every entry in the archive's order with its full name (folders included,
// "/" separated) and its file name (the part after the last "/"). Reading an entry checks its
// CRC; a damaged entry throws FormatError. ReadText decodes as TextDecoding does.
//
// ExtractTo(folder) writes every entry under folder. An entry whose name is absolute or climbs
// out with ".." is refused with IoError before anything is written; files are written through
// Files::WriteAllBytes (temporary file, then rename).
//
// One archive object is used by one thread at a time (it may be a worker).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace Platform {

struct ZipEntry {
    uint64_t Index = 0;
    std::string FullName;
    std::string Name;
    uint64_t Size = 0;
    bool IsDirectory = false;
};

class ZipArchive {
public:
    static ZipArchive Open(const std::filesystem::path& file);
    ~ZipArchive();
    ZipArchive(ZipArchive&& other) noexcept;
    ZipArchive& operator=(ZipArchive&& other) noexcept;
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    const std::vector<ZipEntry>& Entries() const { return entries_; }
    // The entry with this exact full name.
    std::optional<ZipEntry> Find(std::string_view fullName) const;

    std::string ReadBytes(const ZipEntry& entry) const;
    std::string ReadText(const ZipEntry& entry) const;

    void ExtractTo(const std::filesystem::path& folder) const;

    // True when name, written under a folder, stays inside it.
    static bool IsSafeEntryName(std::string_view name);

private:
    ZipArchive(zip* archive, std::filesystem::path file);
    zip* archive_ = nullptr;
    std::filesystem::path file_;
    std::vector<ZipEntry> entries_;
};

}  // namespace Platform
