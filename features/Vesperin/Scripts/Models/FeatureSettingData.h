#pragma once
// Four small persisted records, each changed only by its controller; Init of each does nothing.
//   FeatureUserSettingData   "LD-FeatureUserSettingData"   vibration and flash-light switches (on)
//   FeatureGameSessionData   "LD-FeatureGameSessionData"   first install date (local, when the
//                                                          record is made) and the launch count
//   FeatureAdsData           "LD-FeatureAdsData"           interstitial and rewarded ads shown
//   FeatureIAPOwnerPackData  "LD-FeatureIAPOwnerPackData"  ids of the purchased packs, each once
// Sound and music volumes live in the framework's SoundSetting.
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/LocalData/IFeatureLocalData.h"
#include "framework/Scripts/Models/ILocalData.h"
#include "framework/Scripts/Utilities/Helpers/DateTimeExtensions.h"

namespace Vesperin::Scripts::Models {

class FeatureUserSettingData : public Tovarin::Scripts::Interfaces::ILocalData,
                               public LocalData::IFeatureLocalData {
public:
    void Init() override {}
    Platform::TypeId ControllerType() const override;

    bool IsVibrationEnable = true;
    bool IsFlashLightEnable = true;
};

class FeatureGameSessionData : public Tovarin::Scripts::Interfaces::ILocalData,
                               public LocalData::IFeatureLocalData {
public:
    void Init() override {}
    Platform::TypeId ControllerType() const override;

    Tovarin::Scripts::Utilities::Extension::DateTime FirstInstallDate =
        Tovarin::Scripts::Utilities::Extension::DateTime::Now();
    int OpenTime = 0;
};

class FeatureAdsData : public Tovarin::Scripts::Interfaces::ILocalData,
                       public LocalData::IFeatureLocalData {
public:
    void Init() override {}
    Platform::TypeId ControllerType() const override;

    int WatchedInterstitialAds = 0;
    int WatchedRewardedAds = 0;
};

class FeatureIAPOwnerPackData : public Tovarin::Scripts::Interfaces::ILocalData,
                                public LocalData::IFeatureLocalData {
public:
    void Init() override {}
    Platform::TypeId ControllerType() const override;

    std::vector<std::string> OwnedPacks;
};

}  // namespace Vesperin::Scripts::Models
