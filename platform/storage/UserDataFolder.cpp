/*
 * Works out where the user's files go: an override first, then XDG_DATA_HOME, then a folder under
 * the home directory. Path computes this afresh on each call and Ensure also creates the folder.
 * StateFile additionally consults the current key/value store to decide whether a file should be
 * kept at all.
 */
#include "platform/storage/UserDataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <system_error>

#include "platform/core/Errors.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/MemoryKeyValueStore.h"

namespace Platform {
namespace {

std::optional<std::filesystem::path>& Override() {
    static std::optional<std::filesystem::path> value;
    return value;
}

// An empty HOME counts as unset; the account's password entry is tried next, then the system's
// temporary folder.
std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return std::filesystem::temp_directory_path();
}

}  // namespace

std::filesystem::path UserDataFolder::Path() {
    // The override is used as it stands, while the other routes append the application's folder
    // name: /data becomes /data/ragdoll-puzzle.
    if (Override()) return *Override();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules say a relative value is to be ignored.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / kAppFolderName;
    return HomeFolder() / ".local" / "share" / kAppFolderName;
}

std::filesystem::path UserDataFolder::Ensure() {
    auto folder = Path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        throw IoError("Cannot create the user data folder " + folder.string() + ": " +
                      ec.message());
    return folder;
}

void UserDataFolder::SetOverride(std::filesystem::path folder) {
    // Made absolute now, so a later change of working directory does not move the folder.
    Override() = std::filesystem::absolute(folder);
}

void UserDataFolder::ClearOverride() {
    Override().reset();
}

bool UserDataFolder::HasOverride() {
    return Override().has_value();
}

std::filesystem::path UserDataFolder::StateFile(const std::string& name) {
    // With no store set, this call opens the default file store and so creates the folder. A
    // memory store without an override gives an empty path; with one, the file goes into the
    // override folder.
    auto store = KeyValueStore::CurrentShared();
    const bool inMemory = dynamic_cast<MemoryKeyValueStore*>(store.get()) != nullptr;
    if (inMemory && !HasOverride()) return {};
    return Path() / name;
}

}  // namespace Platform
