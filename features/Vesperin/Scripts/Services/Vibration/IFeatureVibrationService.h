#pragma once
// Haptics behind one interface: presets, an emphasis and a constant vibration, silent while the
// player's vibration setting is off.
//
// FeatureNoVibrationService stands in until the haptics service is built: every call does
// nothing, so screens can already ask for their vibrations.
namespace Vesperin::Scripts::Services {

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
    virtual void PlayPresetType(IFeatureVibrationPresetType vibrationPresetType) = 0;
    virtual void PlayEmphasis(float amplitude, float frequency) = 0;
    virtual void PlayConstant(float amplitude, float frequency, float duration) = 0;
};

class FeatureNoVibrationService : public IFeatureVibrationService {
public:
    void PlayPresetType(IFeatureVibrationPresetType) override {}
    void PlayEmphasis(float, float) override {}
    void PlayConstant(float, float, float) override {}
};

}  // namespace Vesperin::Scripts::Services
