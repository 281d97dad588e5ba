#pragma once
// The local ad settings (inside ThirdPartiesConfig) and the remotely tuned policy values.
// Ad unit ids and app ids live in the settings store, never in code.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/JsonFwd.h"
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

// A banner's size in points. Equal when width and height are; hashed by the width. An absent
// size is an empty std::optional: two absent sizes compare equal, an absent and a present one
// do not.
struct BannerSize {
    BannerSize() = default;
    BannerSize(int width, int height) : width(width), height(height) {}
    bool operator==(const BannerSize& other) const {
        return width == other.width && height == other.height;
    }
    int width = 0;
    int height = 0;
};

// What every network's settings hold: the ad unit ids by placement per format.
class AdNetworkSettings {
public:
    virtual ~AdNetworkSettings() = default;
    virtual const Dictionary_AdPlacement_AdId& CustomBannerAdIds() const = 0;
    virtual void SetCustomBannerAdIds(Dictionary_AdPlacement_AdId ids) = 0;
    virtual const Dictionary_AdPlacement_AdId& CustomInterstitialAdIds() const = 0;
    virtual void SetCustomInterstitialAdIds(Dictionary_AdPlacement_AdId ids) = 0;
    virtual const Dictionary_AdPlacement_AdId& CustomRewardedAdIds() const = 0;
    virtual void SetCustomRewardedAdIds(Dictionary_AdPlacement_AdId ids) = 0;
};

// The three per-placement maps, stored in the settings record itself.
class StoredAdNetworkSettings : public AdNetworkSettings {
public:
    const Dictionary_AdPlacement_AdId& CustomBannerAdIds() const override {
        return mCustomBannerAdIds;
    }
    void SetCustomBannerAdIds(Dictionary_AdPlacement_AdId ids) override {
        mCustomBannerAdIds = std::move(ids);
    }
    const Dictionary_AdPlacement_AdId& CustomInterstitialAdIds() const override {
        return mCustomInterstitialAdIds;
    }
    void SetCustomInterstitialAdIds(Dictionary_AdPlacement_AdId ids) override {
        mCustomInterstitialAdIds = std::move(ids);
    }
    const Dictionary_AdPlacement_AdId& CustomRewardedAdIds() const override {
        return mCustomRewardedAdIds;
    }
    void SetCustomRewardedAdIds(Dictionary_AdPlacement_AdId ids) override {
        mCustomRewardedAdIds = std::move(ids);
    }

    Dictionary_AdPlacement_AdId mCustomBannerAdIds;
    Dictionary_AdPlacement_AdId mCustomInterstitialAdIds;
    Dictionary_AdPlacement_AdId mCustomRewardedAdIds;
};

// The network's settings. The app ids and the build and optimisation options are the network
// SDK's own; test mode, the rewarded-interstitial and native ids and the per-placement capping
// are kept as data, read by nothing at run time.
class AdMobSettings : public StoredAdNetworkSettings {
public:
    std::function<void(AdMobSettings&)> OnDataChange;
    std::string mAndroidAppId;
    std::string mIOSAppId;
    bool mOptimizeInitialization = false;
    bool mOptimizeAdLoading = false;
    bool mDisableAndroidXPackaging = false;
    bool mValidateDependencies = false;
    std::string mUserTrackingUsageDescription;
    bool mEnableTestMode = false;
    AdId mDefaultBannerAdId;
    AdId mCollapsibleBannerAdId;
    AdId mDefaultInterstitialAdId;
    AdId mDefaultRewardedAdId;
    AdId mDefaultRewardedInterstitialAdId;
    AdId mAoaAdId;
    std::vector<AdId> mNativeAdIds;
    Dictionary_AdViewPosition_AdId mMRECAdIds;
    Dictionary_AdPlacement_CappingTime mCustomInterstitialCappingTime;
    Dictionary_AdPlacement_AdId mCustomRewardedInterstitialAdIds;
    bool mIsAdaptiveBannerEnabled = true;

    bool IsAdaptiveBannerEnabled() const { return mIsAdaptiveBannerEnabled; }
    const AdId& DefaultBannerAdId() const { return mDefaultBannerAdId; }
    const AdId& CollapsibleBannerAdId() const { return mCollapsibleBannerAdId; }
    const AdId& DefaultInterstitialAdId() const { return mDefaultInterstitialAdId; }
    const AdId& DefaultRewardedAdId() const { return mDefaultRewardedAdId; }
    const AdId& DefaultRewardedInterstitialAdId() const { return mDefaultRewardedInterstitialAdId; }
    const AdId& AOAAdId() const { return mAoaAdId; }
    const std::vector<AdId>& NativeAdIds() const { return mNativeAdIds; }
    const Dictionary_AdViewPosition_AdId& MRECAdIds() const { return mMRECAdIds; }
    bool EnableTestMode() const { return mEnableTestMode; }
    const Dictionary_AdPlacement_AdId& CustomRewardedInterstitialAdIds() const {
        return mCustomRewardedInterstitialAdIds;
    }
};

struct AmazonApplovinSetting {
    bool enableTesting = true;
    bool enableLogging = true;
    bool useGeoLocation = true;
    std::string appId;
    AdId amazonBannerAdId;
    AdId amazonMRecAdId;
    AdId amazonInterstitialAdId;
    AdId amazonRewardedAdId;
};

// The mediation's settings. The SDK key is a secret of the account: it is handed to the SDK and
// never logged. The review, Amazon and debugger switches are data only.
class AppLovinSettings : public StoredAdNetworkSettings {
public:
    bool EnableMAXAdReview = false;
    bool mEnableAPS = false;
    AmazonApplovinSetting amazonApplovinSetting;
    bool isAdaptiveBanner = true;
    bool mCreatveiDebugger = false;
    bool mMediationDebugger = false;
    std::string mSDKKey;
    AdId mDefaultBannerAdId;
    AdId mDefaultInterstitialAdId;
    AdId mDefaultRewardedAdId;
    AdId mAOAAdId;
    Dictionary_AdViewPosition_AdId mMRECAdIds;

    const std::string& SDKKey() const { return mSDKKey; }
    bool IsAdaptiveBanner() const { return isAdaptiveBanner; }
    const AdId& DefaultBannerAdId() const { return mDefaultBannerAdId; }
    const AdId& DefaultInterstitialAdId() const { return mDefaultInterstitialAdId; }
    const AdId& DefaultRewardedAdId() const { return mDefaultRewardedAdId; }
    const AdId& DefaultAOAAdId() const { return mAOAAdId; }
    const Dictionary_AdViewPosition_AdId& MRECAdIds() const { return mMRECAdIds; }
    bool CreativeDebugger() const { return mCreatveiDebugger; }
    bool MediationDebugger() const { return mMediationDebugger; }
    const AmazonApplovinSetting& AmazonApplovinSettings() const { return amazonApplovinSetting; }
};

// The networks no adapter serves (other mediation and immersive providers) are not kept.
struct AdSettings {
    bool autoRequestATT = true;
    bool customAtt = false;
    std::string attScenePath = "Scenes/ATTScene";
    Core::AdsServices::BannerAdsPosition mBannerPosition =
        Core::AdsServices::BannerAdsPosition::Bottom;
    bool enableInterCappingTimeFocus = false;
    float mAOAThreshHold = 5;
    bool enableBreakAds = false;
    Ads::BannerLoadStrategy bannerLoadStrategy = Ads::BannerLoadStrategy::AfterLoading;
    Dictionary_AdPlacement_CappingTime CustomInterstitialCappingTime;
    bool mEnableCollapsibleBanner = false;
    bool mCollapsibleRefreshOnScreenShow = true;
    std::vector<std::string> mCollapsibleIgnoreRefreshOnScreens;
    bool enableAdMob = false;
    AdMobSettings mAdMob;
    bool enableAppLovin = false;
    AppLovinSettings mAppLovin;

    AdMobSettings& AdMob() { return mAdMob; }
    AppLovinSettings& AppLovin() { return mAppLovin; }
    bool EnableInterCappingTimeFocus() const { return enableInterCappingTimeFocus; }
    bool EnableBreakAds() const { return enableBreakAds; }
    bool CollapsibleRefreshOnScreenShow() const { return mCollapsibleRefreshOnScreenShow; }
    const std::vector<std::string>& CollapsibleIgnoreRefreshOnScreens() const {
        return mCollapsibleIgnoreRefreshOnScreens;
    }
    Ads::BannerLoadStrategy BannerLoadStrategy() const { return bannerLoadStrategy; }
    float AOAThreshHold() const { return mAOAThreshHold; }
    Core::AdsServices::BannerAdsPosition BannerPosition() const { return mBannerPosition; }
};

// The outside-services settings asset. LoadResource reads it from the resources folder: a
// missing file gives the defaults with a warning; a field of the wrong kind is an error naming
// the file and the field, and the whole asset keeps its defaults.
class ThirdPartiesConfig {
public:
    static constexpr const char* ResourcePath = "GameConfigs/ThirdPartiesConfig";
    Ads::AdSettings mAdvertisingSettings;
    Ads::AdSettings& AdSettings() { return mAdvertisingSettings; }

    static std::shared_ptr<ThirdPartiesConfig> LoadResource(const std::string& path = ResourcePath);
    // The asset from its JSON text form; throws FormatError naming the field at fault.
    static std::shared_ptr<ThirdPartiesConfig> FromJsonText(const std::string& text);
    static std::shared_ptr<ThirdPartiesConfig> FromJson(const Platform::Json& json);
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
