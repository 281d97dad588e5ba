/*
 * Stands between callers and the device's haptics and applies the player's vibration setting. Each
 * play method asks Device() for its target, which reads the setting and looks up the haptics anew,
 * so a changed setting counts from the next call.
 */
#include "features/Vesperin/Scripts/Services/Vibration/FeatureVibrateServices.h"

#include <string>

#include "features/Vesperin/Scripts/Models/FeatureSettingControllers.h"
#include "platform/core/Errors.h"
#include "platform/device/Haptics.h"
#include "platform/engine/Application.h"

namespace Vesperin::Scripts::Services {

namespace {
Platform::Haptics* DeviceHaptics() {
    auto* app = Platform::Application::Current();
    return app ? app->Services().TryGet<Platform::Haptics>() : nullptr;
}
}  // namespace

FeatureVibrateServices::FeatureVibrateServices(
    std::shared_ptr<Models::FeatureUserSettingDataControllerData> userSetting)
    : userSetting_(std::move(userSetting)) {
    auto* haptics = DeviceHaptics();
    // Independent of the player's setting, and not consulted by the play methods.
    hapticsSupported = haptics && haptics->SupportsPatterns();
}

Platform::Haptics* FeatureVibrateServices::Device() const {
    if (!userSetting_ || !userSetting_->IsVibrationOn()) return nullptr;
    return DeviceHaptics();
}

void FeatureVibrateServices::PlayPresetType(IFeatureVibrationPresetType vibrationPresetType) {
    // Device() alone would not do here: its null can also mean a host without haptics, where a bad
    // preset must still throw while vibration is on.
    if (!userSetting_ || !userSetting_->IsVibrationOn()) return;
    const int preset = static_cast<int>(vibrationPresetType);
    // None (-1) is within the range and is passed to the device like the others.
    if (preset < -1 || preset > 8)
        throw Platform::OutOfRangeError("vibrationPresetType: " + std::to_string(preset) +
                                        " is not a vibration preset");
    if (auto* haptics = Device()) haptics->PlayPreset(preset);
}

void FeatureVibrateServices::PlayEmphasis(float amplitude, float frequency) {
    if (auto* haptics = Device()) haptics->PlayEmphasis(amplitude, frequency);
}

void FeatureVibrateServices::PlayConstant(float amplitude, float frequency, float duration) {
    if (auto* haptics = Device()) haptics->PlayConstant(amplitude, frequency, duration);
}

}  // namespace Vesperin::Scripts::Services
