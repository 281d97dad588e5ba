#pragma once
// The local ad settings (inside ThirdPartiesConfig) and the remotely tuned policy values.
// Ad unit ids and app ids live in the settings store, never in code.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "platform/di/Hooks.h"
#include "platform/di/SignalBus.h"
#include "services/Core/AdsServices/AdTypes.h"
#include "services/ServiceImplementation/Configs/Ads/AdPlacement.h"
#include "services/ServiceImplementation/FireBaseRemoteConfig/RemoteConfigSetting.h"

namespace ServiceImplementation::Configs::Ads {

enum class BannerLoadStrategy { Instantiate = 0, AfterLoading = 1, Manually = 2 };

struct CustomCappingTime {
    CustomCappingTime() = default;
    CustomCappingTime(int iosCapping, int androidCapping)
        : IosCapping(iosCapping), AndroidCapping(androidCapping) {}
    int GetCappingTime() const { return AndroidCapping; }
    int IosCapping = 0;
    int AndroidCapping = 0;
};

using Dictionary_AdPlacement_CappingTime = Platform::OrderedMap<std::string, CustomCappingTime>;
using Dictionary_AdViewPosition_AdId =
    Platform::OrderedMap<Core::AdsServices::AdViewPosition, AdId>;

struct AdNetworkSettings {
    Dictionary_AdPlacement_AdId CustomBannerAdIds;
    Dictionary_AdPlacement_AdId CustomInterstitialAdIds;
    Dictionary_AdPlacement_AdId CustomRewardedAdIds;
};

struct AdMobSettings : AdNetworkSettings {
    std::string mAndroidAppId;
    std::string mIOSAppId;
    AdId mDefaultBannerAdId;
    AdId mCollapsibleBannerAdId;
    AdId mDefaultInterstitialAdId;
    AdId mDefaultRewardedAdId;
    AdId mAoaAdId;
    Dictionary_AdViewPosition_AdId mMRECAdIds;
    bool mIsAdaptiveBannerEnabled = true;
};

struct AppLovinSettings : AdNetworkSettings {
    std::string mSDKKey;
    AdId mDefaultBannerAdId;
    AdId mDefaultInterstitialAdId;
    AdId mDefaultRewardedAdId;
    AdId mAOAAdId;
    Dictionary_AdViewPosition_AdId mMRECAdIds;
    bool isAdaptiveBanner = true;
};

struct AdSettings {
    bool autoRequestATT = true;
    bool customAtt = false;
    Core::AdsServices::BannerAdsPosition mBannerPosition =
        Core::AdsServices::BannerAdsPosition::Bottom;
    bool enableInterCappingTimeFocus = false;
    float mAOAThreshHold = 5;
    bool enableBreakAds = false;
    BannerLoadStrategy bannerLoadStrategy = BannerLoadStrategy::AfterLoading;
    Dictionary_AdPlacement_CappingTime CustomInterstitialCappingTime;
    bool mCollapsibleRefreshOnScreenShow = true;
    std::vector<std::string> mCollapsibleIgnoreRefreshOnScreens;
    bool enableAdMob = false;
    AdMobSettings mAdMob;
    bool enableAppLovin = false;
    AppLovinSettings mAppLovin;

    bool EnableInterCappingTimeFocus() const { return enableInterCappingTimeFocus; }
    bool EnableBreakAds() const { return enableBreakAds; }
    float AOAThreshHold() const { return mAOAThreshHold; }
    Core::AdsServices::BannerAdsPosition BannerPosition() const { return mBannerPosition; }
};

class ThirdPartiesConfig {
public:
    static constexpr const char* ResourcePath = "GameConfigs/ThirdPartiesConfig";
    Ads::AdSettings mAdvertisingSettings;
    Ads::AdSettings& AdSettings() { return mAdvertisingSettings; }
};

// The remote policy values; filled at Initialize and again after every successful fetch.
class AdServicesConfig : public Platform::IInitializable, public Platform::IDisposableHook {
public:
    AdServicesConfig(std::shared_ptr<Platform::SignalBus> signalBus,
                     std::shared_ptr<FireBaseRemoteConfig::IRemoteConfig> remoteConfig,
                     std::shared_ptr<FireBaseRemoteConfig::RemoteConfigSetting> setting);

    void Initialize() override;
    void Dispose() override;
    void FetchRemoteConfig();

    bool EnableBannerAd = false;
    bool EnableInterstitialAd = false;
    bool EnableMRECAd = false;
    bool EnableAOAAd = false;
    bool EnableRewardedAd = false;
    bool EnableRewardedInterstitialAd = false;
    bool EnableNativeAd = false;
    bool EnableCollapsibleBanner = false;
    int IntervalLoadAds = 0;
    int MinPauseSecondToShowAoaAd = 0;
    int AOAStartSession = 0;
    bool UseAoaAdmob = false;
    int InterstitialAdInterval = 0;
    int InterstitialAdStartLevel = 0;
    std::vector<std::string> InterstitialAdActivePlacements;
    int DelayFirstInterstitialAdInterval = 0;
    int DelayFirstInterNewSession = 0;
    bool ResetInterAdIntervalAfterRewardAd = false;
    std::vector<std::string> RewardedAdFreePlacements;
    int CollapsibleBannerADInterval = 0;
    bool EnableCollapsibleBannerFallback = false;
    bool CollapsibleBannerAutoRefreshEnabled = false;
    bool CollapsibleBannerExpandOnRefreshEnabled = false;

    // Split on ',' keeping empty pieces: "" gives one empty entry.
    static std::vector<std::string> SplitList(const std::string& text);

private:
    std::shared_ptr<Platform::SignalBus> signalBus_;
    std::shared_ptr<FireBaseRemoteConfig::IRemoteConfig> remoteConfig_;
    std::shared_ptr<FireBaseRemoteConfig::RemoteConfigSetting> setting_;
    std::optional<Platform::SignalToken> token_;
};

// IsFetchSucceeded turns true at the first successful fetch.
class MiscConfig : public Platform::IInitializable, public Platform::IDisposableHook {
public:
    MiscConfig(std::shared_ptr<Platform::SignalBus> signalBus,
               std::shared_ptr<FireBaseRemoteConfig::IRemoteConfig> remoteConfig,
               std::shared_ptr<FireBaseRemoteConfig::RemoteConfigSetting> setting);
    void Initialize() override;
    void Dispose() override;
    void InitDefaultValue() {}
    bool IsFetchSucceeded = false;

private:
    std::shared_ptr<Platform::SignalBus> signalBus_;
    std::optional<Platform::SignalToken> token_;
};

}  // namespace ServiceImplementation::Configs::Ads
