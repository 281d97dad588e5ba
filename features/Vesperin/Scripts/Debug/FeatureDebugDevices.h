#pragma once
// FeatureDebugDevices: whether this device is one of the makers' (the stored "DebugDevices"
// preference lists their ids), and the log service that follows from it.
//
// Matching: the stored text (empty when missing) is split at every comma, without trimming and
// without dropping empty pieces; a piece matches only when it equals the device id exactly. So
// "a,b" matches "b" but "a, b" does not, and an empty list matches nobody.
//
// UseLogServiceForDevice (the feature installer calls it once at install): on a device that is
// not listed, rebinds ILogService in the container to one FeatureDummyLog, so every later user
// gets the silent log; a listed device keeps the bound one. The choice holds for the launch: a
// list fetched during it takes effect at the next. The device id is the platform's
// application-specific random id, never a hardware id.
#include <string>
#include <string_view>

namespace Platform {
class DiContainer;
class IKeyValueStore;
}  // namespace Platform

namespace Vesperin::Scripts::Debug {

struct FeatureDebugDevices {
    static bool IsListed(std::string_view storedList, std::string_view deviceId);
    // The stored list of `store` against its device id.
    static bool IsDebugDevice(Platform::IKeyValueStore& store);
    // True when the device is listed (the bound log service stays).
    static bool UseLogServiceForDevice(Platform::DiContainer& container,
                                       Platform::IKeyValueStore& store);
};

}  // namespace Vesperin::Scripts::Debug
