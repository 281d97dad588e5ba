#pragma once
// DeviceInfo: device facts and the install bookkeeping kept in the engine's key/value store.
//
// InstallId: the id stored under "sdk.install_id"; the first read on a device makes a new GUID
// (36 characters with hyphens), stores it and stores the current UTC time under
// "sdk.install_date" in the invariant form "yyyy-MM-ddTHH:mm:ssZ" (ParseInstallDate reads it
// back). IsFirstLaunch: true only for the very first read on a device, which stores 1 under
// "sdk.game_previously_lanched". Both save the store at once, so a crash cannot make a second
// first launch.
//
// Of the device fields only Platform is filled (by ScrapeDeviceData); the rest stay empty, so
// the user properties fed by them are never sent. Main thread (the store is).
#include <optional>
#include <string>

#include "platform/device/DeviceClock.h"

namespace Core::Analytics {

class DeviceInfo {
public:
    static constexpr const char* InstallIdKey = "sdk.install_id";
    static constexpr const char* InstallDateKey = "sdk.install_date";
    static constexpr const char* FirstLaunchKey = "sdk.game_previously_lanched";

    std::string InstallId();
    bool IsFirstLaunch();
    void ScrapeDeviceData();

    static std::string FormatInstallDate(::Platform::UtcTime time);
    // The stored form back as a time; nothing for any other text.
    static std::optional<::Platform::UtcTime> ParseInstallDate(const std::string& text);

    std::string BundleId, GameVersion, GameBuildNumber, Language, Country, OSVersion, Family, Make,
        Platform, Store, Gaid, AndroidId, Idfa, Idfv, ASHWID, UWPAdvertisingId,
        UWPDeviceManufacturer, UWPLanguage, UWPCountry, UWPOSVersion, UWPFamily;
    bool IsTestflightBuild = false;
};

}  // namespace Core::Analytics
