/*
 * Compares the device id with the stored list and, when it is absent, replaces the container's log
 * service with a silent one.
 */
#include "features/Vesperin/Scripts/Debug/FeatureDebugDevices.h"

#include "features/Vesperin/Scripts/Debug/FeatureDummyLog.h"
#include "features/Vesperin/Scripts/Debug/FeatureStaticValue.h"
#include "platform/device/Device.h"
#include "platform/di/DiContainer.h"
#include "platform/storage/IKeyValueStore.h"

namespace Vesperin::Scripts::Debug {

bool FeatureDebugDevices::IsListed(std::string_view storedList, std::string_view deviceId) {
    // Without this check an empty id would equal the empty piece of an empty list or of "a,,b" and
    // count as listed.
    if (deviceId.empty()) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = storedList.find(',', start);
        // For "a,b" the first piece is "a" and the search resumes at 2; no comma follows, so the
        // last piece "b" runs to the end.
        const std::string_view piece = storedList.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (piece == deviceId) return true;
        if (comma == std::string_view::npos) return false;
        // After a trailing comma this equals the length, which substr accepts, giving one last
        // empty piece.
        start = comma + 1;
    }
}

bool FeatureDebugDevices::IsDebugDevice(Platform::IKeyValueStore& store) {
    // Read before the id: making the id writes to the store.
    const std::string list = store.GetString(FeatureStaticValue::DebugDevices, "");
    return IsListed(list, Platform::Device::UniqueIdentifier(store));
}

bool FeatureDebugDevices::UseLogServiceForDevice(Platform::DiContainer& container,
                                                 Platform::IKeyValueStore& store) {
    if (IsDebugDevice(store)) return true;
    using Tovarin::Scripts::Utilities::LogService::ILogService;
    // Rebind replaces the earlier binding, so this must run before users resolve their log; those
    // that already hold one keep it.
    container.Rebind<ILogService, FeatureDummyLog>().FromInstance(
        std::make_shared<FeatureDummyLog>());
    return false;
}

}  // namespace Vesperin::Scripts::Debug
