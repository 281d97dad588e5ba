#pragma once
// Fixed keys of the feature layer.
namespace Vesperin::Scripts {

struct FeatureStaticValue {
    // The remote configuration key and the stored preference that list the makers' devices
    // (comma-separated device ids).
    static constexpr const char* DebugDevices = "DebugDevices";
};

}  // namespace Vesperin::Scripts
