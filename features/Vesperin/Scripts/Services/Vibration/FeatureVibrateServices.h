#pragma once
// FeatureVibrateServices: haptics through the device (Platform::Haptics in the application's
// services), silent while the player's vibration setting is off. With vibration on, a preset
// outside -1..8 fails with OutOfRangeError naming "vibrationPresetType". No device haptics (a
// host without them) plays nothing. hapticsSupported is read once, at construction.
#include <memory>

#include "features/Vesperin/Scripts/Services/Vibration/IFeatureVibrationService.h"
#include "platform/di/Inject.h"

namespace Platform {
class Haptics;
}
namespace Vesperin::Scripts::Models {
class FeatureUserSettingDataControllerData;
}

namespace Vesperin::Scripts::Services {

class FeatureVibrateServices : public IFeatureVibrationService {
public:
    using Interfaces = Platform::Interfaces<IFeatureVibrationService>;

    explicit FeatureVibrateServices(
        std::shared_ptr<Models::FeatureUserSettingDataControllerData> userSetting);

    void PlayPresetType(IFeatureVibrationPresetType vibrationPresetType) override;
    void PlayEmphasis(float amplitude, float frequency) override;
    void PlayConstant(float amplitude, float frequency, float duration) override;

    bool hapticsSupported = false;

private:
    // The device's haptics while vibration is on, else null.
    Platform::Haptics* Device() const;

    std::shared_ptr<Models::FeatureUserSettingDataControllerData> userSetting_;
};

}  // namespace Vesperin::Scripts::Services
