#pragma once
// GameFeaturesSetting: the feature settings asset at "GameConfigs/GameFeaturesSetting" in the
// resources folder. Nothing reads enableIAP or autoRequestATT at run time; OnChangeIAP is the
// editor's callback and does nothing. LoadResource reads the asset (nullptr when the file is
// missing; FormatError naming the file when it cannot be read).
#include <memory>
#include <string>

#include "framework/Scripts/Models/IResourceAsset.h"

namespace Vesperin::Scripts::Configs {

class GameFeaturesSetting : public Tovarin::Scripts::Interfaces::IResourceAsset {
public:
    static constexpr const char* ResourcePath = "GameConfigs/GameFeaturesSetting";
    static constexpr const char* IAPSymbol = "IAP";

    static std::shared_ptr<GameFeaturesSetting> LoadResource(
        const std::string& path = ResourcePath);

    void OnEnable() override {}
    void OnChangeIAP() {}

    bool enableIAP = false;
    // Auto Request App Tracking Transparent for iOS.
    bool autoRequestATT = true;
};

}  // namespace Vesperin::Scripts::Configs
