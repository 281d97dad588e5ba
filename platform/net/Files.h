#pragma once
// Whole-file helpers and the folders the game keeps files in.
//
// - ReadAllBytes / ReadAllText read a whole file; ReadAllText decodes it as TextDecoding does
//   (UTF-8 unless a byte-order mark says otherwise). Both throw IoError when the file is missing
//   or unreadable.
// - WriteAllBytes / WriteAllText replace a file safely: the bytes go to a temporary file in the
//   same folder, are flushed to disk, and the temporary file is renamed over the target, so a
//   crash leaves either the old or the new file, never a part of one. Missing parent folders are
//   created. Throw IoError on failure (the old file is then untouched).
// - PersistentDataPath: the user data folder (UserDataFolder, honours --data-dir), created.
// - ApplicationPath: the folder holding the running program.
// Safe from any thread (no shared state).
#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {

class Files {
public:
    static std::string ReadAllBytes(const std::filesystem::path& file);
    static std::string ReadAllText(const std::filesystem::path& file);
    static void WriteAllBytes(const std::filesystem::path& file, std::string_view bytes);
    static void WriteAllText(const std::filesystem::path& file, std::string_view text) {
        WriteAllBytes(file, text);
    }
    // True for an existing regular file (a folder is not a file).
    static bool Exists(const std::filesystem::path& file);
    // Removes a file; false when there was none. Throws IoError when it cannot be removed.
    static bool Delete(const std::filesystem::path& file);

    // A fresh temporary name beside file, for writers that rename into place.
    static std::filesystem::path TemporarySibling(const std::filesystem::path& file);
    // Flushes a folder's entries to disk, so a rename into it survives a power cut.
    static void SyncFolder(const std::filesystem::path& folder);

    static std::filesystem::path PersistentDataPath();
    static std::filesystem::path ApplicationPath();
};

}  // namespace Platform
