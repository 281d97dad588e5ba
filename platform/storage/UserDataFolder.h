#pragma once
// The persistent user data folder: "$XDG_DATA_HOME/ragdoll-puzzle", or
// "~/.local/share/ragdoll-puzzle" when XDG_DATA_HOME is unset or not absolute. The application
// sets an override from its --data-dir argument before anything opens a file there.
// Main thread; set the override at start-up, before other code reads Path().
#include <filesystem>
#include <string>

namespace Platform {

class UserDataFolder {
public:
    static constexpr const char* kAppFolderName = "ragdoll-puzzle";

    // The folder (not created).
    static std::filesystem::path Path();
    // The folder, created with its parents when missing. Throws IoError when it cannot be.
    static std::filesystem::path Ensure();

    static void SetOverride(std::filesystem::path folder);
    static void ClearOverride();
    // True while an override is set (the program's --data-dir, a test's own folder).
    static bool HasOverride();

    // The file `name` in the folder, where a stand-in keeps its own state; empty (keep nothing)
    // while the run keeps its data in memory with no folder of its own, as a test does.
    static std::filesystem::path StateFile(const std::string& name);
};

}  // namespace Platform
