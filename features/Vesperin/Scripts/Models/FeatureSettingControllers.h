/*
 * Gives the rest of the game a narrow interface for reading and changing settings, launch count,
 * ad counters and purchased packs. Each controller shares ownership of one record and edits it in
 * place, so a change is visible at once to other holders of that record. The session controller
 * differs in also taking part in start-up: it must be initialized before it can count anything.
 */
#pragma once
// The controllers of the four small records (FeatureSettingData.h). None of them saves.
//
// FeatureUserSettingDataControllerData: sound and music switches over the framework's
//   SoundSetting volumes (on when above 0; switching on always sets 1, so the previous volume is
//   not kept), volumes clamped to 0..1, and the vibration and flash-light switches.
// FeatureGameSessionControllerData: counts a launch on UserDataLoadedSignal (1 on the first).
// FeatureAdsControllerData: the shown-ads counters.
// FeatureIAPOwnerPackControllerData: the purchased packs, each id once (exact comparison).
#include <memory>
#include <string>

#include "features/Vesperin/Scripts/LocalData/IFeatureLocalData.h"
#include "features/Vesperin/Scripts/Models/FeatureSettingData.h"
#include "framework/Scripts/Models/SoundSetting.h"
#include "platform/di/Hooks.h"
#include "platform/di/Inject.h"
#include "platform/di/SignalBus.h"

namespace Platform {
class Registry;
}

namespace Vesperin::Scripts::Models {

class FeatureUserSettingDataControllerData : public LocalData::IFeatureControllerData {
public:
    using Inject = Platform::Deps<FeatureUserSettingData, Tovarin::Scripts::Models::SoundSetting>;

    // Inject lists the same types in the same order as these parameters, so change both together.
    // In the initializer the inner userSettingData is the parameter, which hides the member; code
    // added to the body would see the parameter already moved from.
    FeatureUserSettingDataControllerData(
        std::shared_ptr<FeatureUserSettingData> userSettingData,
        std::shared_ptr<Tovarin::Scripts::Models::SoundSetting> soundSetting)
        : userSettingData(std::move(userSettingData)), soundSetting_(std::move(soundSetting)) {}

    // On and off are derived from the volume, not stored, so setting the volume to 0 also switches
    // the sound off.
    bool IsSoundOn() const { return SoundValue() > 0; }
    bool IsMusicOn() const { return MusicValue() > 0; }
    float SoundValue() const { return soundSetting_->SoundValue->Value(); }
    float MusicValue() const { return soundSetting_->MusicValue->Value(); }
    // From 0.3, the first call sets 0 and the second sets 1, not 0.3.
    void SetSoundOnOff() { SetSoundValue(IsSoundOn() ? 0.0f : 1.0f); }
    void SetMusicOnOff() { SetMusicValue(IsMusicOn() ? 0.0f : 1.0f); }
    void SetSoundValue(float value);
    void SetMusicValue(float value);
    bool IsVibrationOn() const { return userSettingData->IsVibrationEnable; }
    // A toggle, not a setter: compare IsVibrationOn with the wanted state first, or a repeated
    // call undoes the change.
    void SetVibrationOnOff() {
        userSettingData->IsVibrationEnable = !userSettingData->IsVibrationEnable;
    }
    bool IsFlashLightOn() const { return userSettingData->IsFlashLightEnable; }
    void SetFlashLightOnOff() {
        userSettingData->IsFlashLightEnable = !userSettingData->IsFlashLightEnable;
    }

    static void Register(Platform::Registry& registry);

private:
    std::shared_ptr<FeatureUserSettingData> userSettingData;
    // Volumes are read and written through this object, so they are not part of userSettingData.
    std::shared_ptr<Tovarin::Scripts::Models::SoundSetting> soundSetting_;
};

// Also an IInitializable, because the subscription is made in Initialize and not in the
// constructor.
class FeatureGameSessionControllerData : public LocalData::IFeatureControllerData,
                                         public Platform::IInitializable {
public:
    using Inject = Platform::Deps<FeatureGameSessionData, Platform::SignalBus>;

    FeatureGameSessionControllerData(std::shared_ptr<FeatureGameSessionData> gameSessionData,
                                     std::shared_ptr<Platform::SignalBus> signalBus)
        : gameSessionData(std::move(gameSessionData)), signalBus_(std::move(signalBus)) {}

    void Initialize() override;

    // Returns a reference into the record, so copy the date if it must outlive the controller and
    // its record.
    const Tovarin::Scripts::Utilities::Extension::DateTime& FirstInstallDate() const {
        return gameSessionData->FirstInstallDate;
    }
    int OpenTime() const { return gameSessionData->OpenTime; }

    static void Register(Platform::Registry& registry);

private:
    std::shared_ptr<FeatureGameSessionData> gameSessionData;
    std::shared_ptr<Platform::SignalBus> signalBus_;
};

class FeatureAdsControllerData : public LocalData::IFeatureControllerData {
public:
    using Inject = Platform::Deps<FeatureAdsData>;

    explicit FeatureAdsControllerData(std::shared_ptr<FeatureAdsData> adsData)
        : adsData(std::move(adsData)) {}

    int WatchInterstitialAdsCount() const { return adsData->WatchedInterstitialAds; }
    int WatchRewardedAdsCount() const { return adsData->WatchedRewardedAds; }
    // Summed on each call, so the total cannot drift from its parts: 3 interstitial and 2 rewarded
    // ads give 5.
    int WatchedAdsCount() const { return WatchInterstitialAdsCount() + WatchRewardedAdsCount(); }
    // Adds one per call without checking that an ad was shown, so call it once for each ad.
    void UpdateWatchedInterstitialAds() { ++adsData->WatchedInterstitialAds; }
    void UpdateWatchedRewardedAds() { ++adsData->WatchedRewardedAds; }

    static void Register(Platform::Registry& registry);

private:
    std::shared_ptr<FeatureAdsData> adsData;
};

// Packs can be added but not removed through this class.
class FeatureIAPOwnerPackControllerData : public LocalData::IFeatureControllerData {
public:
    using Inject = Platform::Deps<FeatureIAPOwnerPackData>;

    explicit FeatureIAPOwnerPackControllerData(
        std::shared_ptr<FeatureIAPOwnerPackData> ownerPackData)
        : ownerPackData(std::move(ownerPackData)) {}

    void AddPack(const std::string& packId);
    // Searches the list from the start, so the cost grows with the number of packs; an empty list
    // gives false.
    bool IsOwnerPack(const std::string& packId) const;

    static void Register(Platform::Registry& registry);

private:
    // Register exposes this member under the same name, marked as non-public, so renaming it means
    // changing the text there too.
    std::shared_ptr<FeatureIAPOwnerPackData> ownerPackData;
};

}  // namespace Vesperin::Scripts::Models
