#pragma once
// IFeatureVibrationService: haptic presets and patterns, silent while the player's vibration
// setting is off. Callers take it as an optional dependency: without a bound service (no
// haptics on this device) nothing vibrates.
namespace Vesperin::Scripts::Services::Haptics {

enum class IFeatureVibrationPresetType {
    None = -1,
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};

class IFeatureVibrationService {
public:
    virtual ~IFeatureVibrationService() = default;
    virtual void PlayPresetType(IFeatureVibrationPresetType type) = 0;
    virtual void PlayEmphasis(float amplitude, float frequency) = 0;
    virtual void PlayConstant(float amplitude, float frequency, float duration) = 0;
};

}  // namespace Vesperin::Scripts::Services::Haptics
