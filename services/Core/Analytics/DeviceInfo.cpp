/*
 * Creates and reads the install id, install date and first-launch mark in the key/value store, and
 * converts the date to and from text. Reading can write: the first call of InstallId or
 * IsFirstLaunch stores its keys and saves.
 */
#include "services/Core/Analytics/DeviceInfo.h"

#include <chrono>
#include <cstdio>

#include "platform/device/Device.h"
#include "platform/storage/IKeyValueStore.h"
#include "platform/storage/KeyValueStore.h"

namespace Core::Analytics {

std::string DeviceInfo::InstallId() {
    // The leading :: is needed because the member named Platform hides the namespace inside this
    // class.
    auto& store = ::Platform::KeyValueStore::Current();
    if (!store.HasKey(InstallIdKey)) {
        store.SetString(InstallIdKey, ::Platform::Device::NewGuid());
        // Written only together with a new id, so an existing id keeps its original date.
        store.SetString(InstallDateKey, FormatInstallDate(::Platform::DeviceClock::UtcNow()));
        store.Save();
    }
    return store.GetString(InstallIdKey);
}

// The call uses up the flag. Callers share one key, so the first gets true and later ones false,
// even within the same run.
bool DeviceInfo::IsFirstLaunch() {
    auto& store = ::Platform::KeyValueStore::Current();
    if (store.HasKey(FirstLaunchKey)) return false;
    store.SetInt(FirstLaunchKey, 1);
    store.Save();
    return true;
}

void DeviceInfo::ScrapeDeviceData() {
    Platform = "Android";
}

std::string DeviceInfo::FormatInstallDate(::Platform::UtcTime time) {
    using namespace std::chrono;
    // Rounds down to midnight UTC so that the remainder is a time of day: 90061 seconds after the
    // epoch gives 1970-01-02T01:01:01Z.
    auto day = floor<days>(time);
    year_month_day ymd(day);
    hh_mm_ss clock(floor<seconds>(time - day));
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

std::optional<::Platform::UtcTime> DeviceInfo::ParseInstallDate(const std::string& text) {
    using namespace std::chrono;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    // The %n is not counted in the result, and used stays 0 if the Z is missing. Comparing it with
    // the length rejects both a missing Z and trailing text.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ%n", &y, &mo, &d, &h, &mi, &s, &used) !=
            6 ||
        used != static_cast<int>(text.size()))
        return std::nullopt;
    year_month_day ymd{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // Rejects dates such as 2023-02-30. The lower bounds matter because %2d also accepts a sign,
    // as in -5.
    if (!ymd.ok() || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0) return std::nullopt;
    return sys_days(ymd) + hours(h) + minutes(mi) + seconds(s);
}

}  // namespace Core::Analytics
