#pragma once
// Facts about the device the game runs on.
//
// - Reachability: a flag the game reads before network work. It starts as
//   ReachableViaLocalAreaNetwork; the application may set it, and a failed reachability probe
//   (ReportProbeResult(false), see ReachabilityProbe) turns it to NotReachable until a probe
//   succeeds or it is set again. Thread-safe.
// - UniqueIdentifier: an application-specific random id (a version-4 UUID, 36 lower-case
//   characters), made on first use and kept in the key/value store under kDeviceIdKey, saved at
//   once so it survives a crash. It is never derived from hardware. Main thread (the store is).
// - PlatformName: the operating system family the program was built for ("Linux").
// - SystemLanguage: the language of the user's locale as an English name ("English", "German",
//   "ChineseSimplified", ...), from LC_ALL, else LC_MESSAGES, else LANG. No locale, "C" or
//   "POSIX" gives "English"; a language outside the known list gives "Unknown".
// - BundleIdentifier: the application id the outside services know the game by. Main thread.
#include <string>
#include <string_view>

namespace Platform {

class IKeyValueStore;

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

class Device {
public:
    static constexpr const char* kDeviceIdKey = "device.unique_id";
    static constexpr const char* kDefaultBundleIdentifier = "com.ragdollpuzzle.game";

    static NetworkReachability InternetReachability();
    static void SetInternetReachability(NetworkReachability reachability);
    // A probe that could not reach its address makes the network unreachable; one that got any
    // answer makes it reachable again.
    static void ReportProbeResult(bool reached);

    // From the current key/value store (KeyValueStore::Current()).
    static std::string UniqueIdentifier();
    static std::string UniqueIdentifier(IKeyValueStore& store);

    static std::string PlatformName();

    // A new random version-4 UUID, 36 lower-case characters with hyphens.
    static std::string NewGuid();
    // The application's bundle identifier ("com.ragdollpuzzle.game" unless a test set another;
    // an empty text stands for a build without one).
    static std::string BundleIdentifier();
    static void SetBundleIdentifier(std::string identifier);

    static std::string SystemLanguage();
    // The language name for a locale text such as "de_DE.UTF-8" or "zh_TW".
    static std::string LanguageFromLocale(std::string_view locale);
};

}  // namespace Platform
