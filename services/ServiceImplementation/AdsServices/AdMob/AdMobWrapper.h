#pragma once
// AdMobWrapper: the network's app-open ad and its MRECs. At start it checks the settings for
// duplicated ad unit ids (a duplicate throws and nothing starts), then starts the network SDK
// for the whole system (the banner, interstitial and rewarded service relies on it).
//
//   app-open  one ad kept loaded; a failed load is retried after 8 s, doubling to 64 s, and the
//             first success brings the pause back to 8 s. An ad loaded 4 hours ago or more is
//             stale. A shown ad is forgotten at once and the next one is asked for.
//   MREC      one hidden view per configured position, loaded every 5 s until it is held; the
//             network's MREC reports do not say which view raised them, so each fires its signal
//             once per configured position.
// Waits are on unscaled time: the shop runs at time scale 0. Once any ad service reports
// remove-ads, no app-open load starts and the MREC loop ends. Every signal carries "".
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "platform/async/Task.h"
#include "platform/device/DeviceClock.h"
#include "platform/di/Hooks.h"
#include "platform/di/Inject.h"
#include "platform/di/SignalBus.h"
#include "platform/sdk/NetworkAds.h"
#include "services/Core/AdsServices/IAdServices.h"
#include "services/ServiceImplementation/Configs/Ads/AdSettings.h"

namespace Core::Analytics {
class IAnalyticServices;
}

namespace ServiceImplementation::AdsServices::AdMob {

class AdMobWrapper : public Core::AdsServices::IAOAAdService,
                     public Core::AdsServices::IMRECAdService,
                     public Platform::IInitializable {
public:
    using AdViewPosition = Core::AdsServices::AdViewPosition;
    using ILogService = Tovarin::Scripts::Utilities::LogService::ILogService;
    using Interfaces =
        ::Platform::Interfaces<Core::AdsServices::IAOAAdService, Core::AdsServices::IMRECAdService>;
    static constexpr const char* AdPlatForm = "admob_sdk";
    static constexpr const char* AppOpenAppAdFormat = "AOA";
    static constexpr const char* MrecAdFormat = "MREC";

    // The held app-open ad and when it was loaded (UTC, from the device clock).
    class LoadedAppOpenAd {
    public:
        void Init(std::shared_ptr<::Platform::Sdk::Network::AppOpenAd> ad);
        bool IsAoaAdAvailable() const;
        // Shows the held ad and forgets it; answers the ad shown (nullptr when none).
        std::shared_ptr<::Platform::Sdk::Network::AppOpenAd> Show();

        std::shared_ptr<::Platform::Sdk::Network::AppOpenAd> appOpenAd;
        ::Platform::UtcTime loadedTime{};
    };

    AdMobWrapper(std::shared_ptr<ILogService> logService,
                 std::shared_ptr<::Platform::SignalBus> signalBus,
                 std::vector<std::shared_ptr<Core::AdsServices::IAdServices>> adServices,
                 std::shared_ptr<Core::Analytics::IAnalyticServices> analyticService,
                 std::shared_ptr<Configs::Ads::ThirdPartiesConfig> thirdPartiesConfig,
                 std::shared_ptr<Configs::Ads::AdServicesConfig> adServicesConfig,
                 std::shared_ptr<::Platform::Sdk::Network::NetworkAds> sdk);
    ~AdMobWrapper() override;

    // Checks the settings (throws on a duplicate), then starts the SDK.
    void Initialize() override;
    void VerifySetting() const;

    // IAOAAdService.
    bool IsAOAReady() override;
    void ShowAOAAds() override;

    // IMRECAdService.
    void ShowMREC(AdViewPosition adViewPosition) override;
    void HideMREC(AdViewPosition adViewPosition) override;
    void StopMRECAutoRefresh(AdViewPosition) override {}
    void StartMRECAutoRefresh(AdViewPosition) override {}
    void LoadMREC(AdViewPosition adViewPosition) override;
    bool IsMRECReady(AdViewPosition adViewPosition) override;
    void HideAllMREC() override;

    void LoadAppOpenAd();
    const Configs::Ads::AdMobSettings& ADMobSettings() const {
        return thirdPartiesConfig->mAdvertisingSettings.mAdMob;
    }
    float LoadingTimeToShowAOA() const {
        return thirdPartiesConfig->mAdvertisingSettings.mAOAThreshHold;
    }
    std::string GetInterstitialAdsIdByPlace(const std::string& place) const;

    bool IsShowingAOAAd = false;
    LoadedAppOpenAd aoaAdLoadedInstance;
    const int minAOASleepLoadingTime = 8;
    int currentAOASleepLoadingTime = 8;
    const int maxAOASleepLoadingTime = 64;

private:
    ::Platform::Task<> Init();
    ::Platform::Task<> IntervalCall(int intervalSecond);
    ::Platform::Task<> RetryAppOpenAd(int seconds);
    bool AnyRemoveAds() const;
    void LoadAllMRec();
    void SubscribeAppOpen(const std::shared_ptr<::Platform::Sdk::Network::AppOpenAd>& ad);
    void ReportMRec(void (AdMobWrapper::*fire)(const Core::AdsServices::AdInfo&));
    void FireMRecLoaded(const Core::AdsServices::AdInfo& info);
    void FireMRecClicked(const Core::AdsServices::AdInfo& info);
    void FireMRecDisplayed(const Core::AdsServices::AdInfo& info);
    Core::AdsServices::AdInfo Info(const std::string& unitId, const char* format) const;

    std::shared_ptr<ILogService> logService;
    std::shared_ptr<::Platform::SignalBus> signalBus;
    std::vector<std::shared_ptr<Core::AdsServices::IAdServices>> adServices;
    std::shared_ptr<Core::Analytics::IAnalyticServices> analyticService;
    std::shared_ptr<Configs::Ads::ThirdPartiesConfig> thirdPartiesConfig;
    std::shared_ptr<Configs::Ads::AdServicesConfig> adServicesConfig;
    std::shared_ptr<::Platform::Sdk::Network::NetworkAds> sdk_;
    std::map<AdViewPosition, std::shared_ptr<::Platform::Sdk::Network::BannerView>>
        positionToMRECBannerView;
    std::map<AdViewPosition, bool> positionToMRECToIsLoading;
    // The ad on screen: kept until it closes, so its callbacks still arrive.
    std::shared_ptr<::Platform::Sdk::Network::AppOpenAd> showingAd_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ServiceImplementation::AdsServices::AdMob
