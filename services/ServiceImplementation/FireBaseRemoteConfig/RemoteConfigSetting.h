#pragma once
// RemoteConfigSetting: the registry of remote values (the code's key, the remote parameter name
// and the default text per platform) in three lists searched ad, misc, game. Enabling the asset
// seeds the twenty-three ad-policy keys into the ad list, skipping a key the asset already holds,
// so an entry set in the asset wins.
//
// RemoteConfigHelpers read one entry through IRemoteConfig with the entry's parsed default. A key
// the registry lacks is logged by the lookup and reads the type's zero value ("", false, 0); a
// default text that does not parse is logged and the zero value becomes the default.
#include <optional>
#include <string>
#include <vector>

#include "services/ServiceImplementation/Configs/Ads/AdId.h"
#include "services/ServiceImplementation/FireBaseRemoteConfig/IRemoteConfig.h"

namespace ServiceImplementation::FireBaseRemoteConfig {

enum class RemoteConfigProviderType { FireBase = 0, ByteBrew = 1 };

// The ad-policy keys by name (the registry seeds the same texts).
struct RemoteConfigKey {
    static constexpr const char* EnableBannerAD = "enable_banner_ad";
    static constexpr const char* EnableInterstitialAD = "enable_interstitial_ad";
    static constexpr const char* EnableMrecAD = "enable_mrec_ad";
    static constexpr const char* EnableAoaAD = "enable_aoa_ad";
    static constexpr const char* EnableRewardedAD = "enable_rewarded_ad";
    static constexpr const char* EnableRewardedInterstitialAD = "enable_rewarded_interstitial_ad";
    static constexpr const char* EnableNativeAD = "enable_native_ad";
    static constexpr const char* EnableCollapsibleBanner = "enable_collapsible_banner";
    static constexpr const char* IntervalLoadAds = "interval_load_ads";
    static constexpr const char* MinPauseSecondToShowAoaAD = "min_pause_second_to_show_aoa_ad";
    static constexpr const char* AoaStartSession = "aoa_start_session";
    static constexpr const char* UseAoaAdmob = "use_aoa_admob";
    static constexpr const char* InterstitialADInterval = "interstitial_ad_interval";
    static constexpr const char* InterstitialADStartLevel = "interstitial_ad_start_level";
    static constexpr const char* InterstitialAdActivePlacements =
        "interstitial_ad_active_placements";
    static constexpr const char* DelayFirstIntersADInterval = "delay_first_inters_ad_interval";
    static constexpr const char* DelayFirstIntersNewSession = "delay_first_inters_new_session";
    static constexpr const char* ResetInterAdIntervalAfterRewardAd =
        "reset_inter_ad_interval_after_reward_ad";
    static constexpr const char* RewardedAdFreePlacements = "Rewared_ad_free_placements";
    static constexpr const char* CollapsibleBannerADInterval = "colapsible_banner_ad_interval";
    static constexpr const char* EnableCollapsibleBannerFallback =
        "enable_collapsible_banner_fallback";
    static constexpr const char* CollapsibleBannerAutoRefreshEnabled =
        "collapsible_banner_auto_refresh_enabled";
    static constexpr const char* CollapsibleBannerExpandOnRefreshEnabled =
        "collapsible_banner_expand_on_refresh_enabled";
};

struct RemoteConfig {
    RemoteConfig() = default;
    RemoteConfig(std::string key, const std::string& mapping, const std::string& defaultValue)
        : key(std::move(key)),
          mapping(mapping, mapping),
          defaultValue(defaultValue, defaultValue) {}

    std::string key;
    Configs::Ads::AdId mapping;
    Configs::Ads::AdId defaultValue;
};

class RemoteConfigSetting {
public:
    static constexpr const char* ResourcePath = "GameConfigs/RemoteConfigSetting";

    std::string FireBaseRemoteConfigSymbol;
    std::string ByteBrewRemoteConfigSymbol;
    std::string ByteBrewSymbol;
    FireBaseRemoteConfig::RemoteConfigProviderType RemoteConfigProviderType =
        FireBaseRemoteConfig::RemoteConfigProviderType::FireBase;
    std::vector<RemoteConfig> mAdsRemoteConfigs;
    std::vector<RemoteConfig> mMiscRemoteConfigs;
    std::vector<RemoteConfig> mGameRemoteConfigs;

    const std::vector<RemoteConfig>& AdsRemoteConfigs() const { return mAdsRemoteConfigs; }
    const std::vector<RemoteConfig>& MiscRemoteConfigs() const { return mMiscRemoteConfigs; }
    const std::vector<RemoteConfig>& GameRemoteConfigs() const { return mGameRemoteConfigs; }

    // The asset was loaded: seed the ad-policy keys.
    void OnEnable();
    const RemoteConfig* GetRemoteConfig(const std::string& key) const;
    bool TryAddAddsConfig(const std::string& key, const std::string& value);
};

struct RemoteConfigHelpers {
    static int GetIntRemoteValue(IRemoteConfig& remote, const RemoteConfigSetting& setting,
                                 const std::string& key);
    static bool GetBoolRemoteValue(IRemoteConfig& remote, const RemoteConfigSetting& setting,
                                   const std::string& key);
    static float GetFloatRemoteValue(IRemoteConfig& remote, const RemoteConfigSetting& setting,
                                     const std::string& key);
    static std::string GetStringRemoteValue(IRemoteConfig& remote,
                                            const RemoteConfigSetting& setting,
                                            const std::string& key);

    static std::string GetStringDefaultValue(const RemoteConfigSetting& setting,
                                             const std::string& key);
    static int GetIntDefaultValue(const RemoteConfigSetting& setting, const std::string& key);
    static bool GetBoolDefaultValue(const RemoteConfigSetting& setting, const std::string& key);
    static float GetFloatDefaultValue(const RemoteConfigSetting& setting, const std::string& key);
    static int GetIntDefaultValue(const RemoteConfig& entry);
    static bool GetBoolDefaultValue(const RemoteConfig& entry);
    static float GetFloatDefaultValue(const RemoteConfig& entry);

    // Bool text as the remote service reads it: "true"/"false" in any case, blanks around.
    static std::optional<bool> ParseBool(const std::string& text);
};

}  // namespace ServiceImplementation::FireBaseRemoteConfig
