#pragma once
// Small helpers of the settings assets.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace ServiceImplementation::Configs::Common::Util {

inline bool IsDevelopmentBuild() {
    return false;
}

inline std::chrono::system_clock::time_point FromMillisSinceUnixEpoch(std::int64_t ms) {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(ms));
}

// Total milliseconds of a span in seconds, clamped to the 64-bit range, nearest with ties to even.
std::int64_t ToMilliseconds(double seconds);

// "" for an absent or empty text, else the text without white space around it.
std::string AutoTrimId(const std::optional<std::string>& text);

}  // namespace ServiceImplementation::Configs::Common::Util

namespace ServiceImplementation::Configs::Common {

// The settings editor's labels and modules; read by nothing at run time.
struct RenameAttribute {
    std::string NewName;
};
enum class Module {
    None = -1,
    Advertising = 0,
    GameServices = 1,
    Gif = 2,
    InAppPurchasing = 3,
    NativeApis = 4,
    Notifications = 5,
    Privacy = 6,
    Sharing = 7,
    Utilities = 8
};

}  // namespace ServiceImplementation::Configs::Common
