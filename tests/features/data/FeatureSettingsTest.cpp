/*
 * Checks the small persistent settings and counters on a freshly launched data set: the switches,
 * the volumes, the session count, watched ads and owned packs. The fixture launches before each
 * test, and the tests then change a controller and read the result back from it, or from the
 * SoundSetting it writes to.
 */
#include <gtest/gtest.h>

#include <memory>

#include "features/Vesperin/Scripts/Models/FeatureSettingControllers.h"
#include "framework/Scripts/Models/SoundSetting.h"
#include "tests/features/data/FeatureDataFixture.h"

using namespace Vesperin::Scripts::Models;

namespace {

class FeatureSettingsTest : public FeatureDataTest::FeatureDataFixture {
protected:
    void SetUp() override { Launch(); }
};

TEST_F(FeatureSettingsTest, AFirstLaunchHasTheSwitchesOnAndNothingCounted) {
    auto settings = Get<FeatureUserSettingDataControllerData>();
    EXPECT_TRUE(settings->IsVibrationOn());
    EXPECT_TRUE(settings->IsFlashLightOn());
    // The launch in SetUp is itself counted, so the first session reads 1 and not 0.
    EXPECT_EQ(Get<FeatureGameSessionControllerData>()->OpenTime(), 1);
    EXPECT_EQ(Get<FeatureGameSessionControllerData>()->FirstInstallDate().kind,
              Tovarin::Scripts::Utilities::Extension::DateTimeKind::Local);
    EXPECT_EQ(Get<FeatureAdsControllerData>()->WatchedAdsCount(), 0);
    EXPECT_FALSE(Get<FeatureIAPOwnerPackControllerData>()->IsOwnerPack("remove_ads_pack"));
}

TEST_F(FeatureSettingsTest, VolumesClampAndSwitchingOnAlwaysGivesFullVolume) {
    auto settings = Get<FeatureUserSettingDataControllerData>();
    auto sound = Get<Tovarin::Scripts::Models::SoundSetting>();
    // Values outside 0 to 1 are clamped: 1.7 becomes 1 and -0.2 becomes 0. A volume of 0 is also
    // what makes the music count as off.
    settings->SetMusicValue(1.7f);
    EXPECT_FLOAT_EQ(sound->MusicValue->Value(), 1.0f);
    settings->SetMusicValue(-0.2f);
    EXPECT_FLOAT_EQ(sound->MusicValue->Value(), 0.0f);
    EXPECT_FALSE(settings->IsMusicOn());

    // The earlier volume is not remembered: 0.4 goes to 0 when switched off and comes back as 1.
    settings->SetSoundValue(0.4f);
    settings->SetSoundOnOff();
    EXPECT_FLOAT_EQ(settings->SoundValue(), 0.0f);
    settings->SetSoundOnOff();
    EXPECT_FLOAT_EQ(settings->SoundValue(), 1.0f);

    settings->SetVibrationOnOff();
    settings->SetFlashLightOnOff();
    EXPECT_FALSE(settings->IsVibrationOn());
    EXPECT_FALSE(settings->IsFlashLightOn());
}

TEST_F(FeatureSettingsTest, CountersAndPacks) {
    auto ads = Get<FeatureAdsControllerData>();
    ads->UpdateWatchedInterstitialAds();
    ads->UpdateWatchedInterstitialAds();
    ads->UpdateWatchedRewardedAds();
    EXPECT_EQ(ads->WatchInterstitialAdsCount(), 2);
    // The total covers both kinds, 2 interstitial and 1 rewarded.
    EXPECT_EQ(ads->WatchedAdsCount(), 3);
    auto packs = Get<FeatureIAPOwnerPackControllerData>();
    packs->AddPack("remove_ads_pack");
    // Adding an owned pack again is accepted and leaves it owned. Ids are compared with case, so
    // the capitalised one is unknown.
    packs->AddPack("remove_ads_pack");
    EXPECT_TRUE(packs->IsOwnerPack("remove_ads_pack"));
    EXPECT_FALSE(packs->IsOwnerPack("Remove_ads_pack"));
}

}  // namespace
