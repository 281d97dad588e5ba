#pragma once
// AdMobAdService: the banner, the collapsible banner, interstitials and rewarded ads straight
// from the ad network. It always loads and shows each format's default unit: the placement a
// caller passes travels only into the signals. Every AdInfo it builds is ("admob_sdk", the
// format's configured unit id, "Banner" / "Interstitial" / "Rewarded" / "CollapsibleBanner", no
// source, 0, "USD"); paid callbacks report no revenue.
//
//   banner       one view; a show moves and shows it (its first size stays until it is
//                destroyed); remove-ads is the policy's to check.
//   full-screen  at most one loaded ad per format; a later load replaces (and destroys) the
//                earlier one. A show with nothing loaded does nothing at all.
//   rewarded     earned: completed, closed, then onCompleted, at the reward, and nothing at the
//                close; closed unearned or failed to show: skipped, then onFailed (once per
//                show), and at the close also closed. Each paid callback fires the eligible
//                signal. The called signal is the policy's alone (fired once per request).
//   collapsible  one view per position, created hidden right after its load request (which
//                carries "collapsible_request_id" and "collapsible"); a position is marked loading
//                until its load answers, also through a destroy.
// Remove-ads is the key "ADMOB_REMOVE_ADS" in the key/value store.
#include <map>
#include <memory>
#include <string>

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

class AdMobAdService : public Core::AdsServices::IAdServices,
                       public Core::AdsServices::IAdLoadService,
                       public Core::AdsServices::ICollapsibleBannerAd,
                       public Platform::IInitializable {
public:
    using BannerAdsPosition = Core::AdsServices::BannerAdsPosition;
    using Interfaces =
        ::Platform::Interfaces<Core::AdsServices::IAdServices, Core::AdsServices::IAdLoadService,
                               Core::AdsServices::ICollapsibleBannerAd>;
    static constexpr const char* RemoveAdsKey = "ADMOB_REMOVE_ADS";
    static constexpr const char* Platform = "admob_sdk";

    AdMobAdService(std::shared_ptr<Configs::Ads::ThirdPartiesConfig> thirdPartiesConfig,
                   std::shared_ptr<::Platform::SignalBus> signalBus,
                   std::shared_ptr<Core::Analytics::IAnalyticServices> analyticService,
                   std::shared_ptr<::Platform::Sdk::Network::NetworkAds> sdk);

    void Initialize() override {}

    // IAdServices and IAdLoadService.
    std::string AdPlatform() const override { return Platform; }
    const Configs::Ads::AdNetworkSettings& AdNetworkSettings() const override { return config; }
    bool IsAdsInitialized() override { return isInitialized; }
    void ShowBannerAd(BannerAdsPosition bannerAdsPosition = BannerAdsPosition::Bottom,
                      int width = 320, int height = 50) override;
    void HideBannedAd() override;
    void DestroyBannerAd() override;
    bool IsInterstitialAdReady(const std::string& place) override;
    void ShowInterstitialAd(const std::string& place) override;
    bool IsRewardedAdReady(const std::string& place) override;
    void ShowRewardedAd(const std::string& place, std::function<void()> onCompleted,
                        std::function<void()> onFailed) override;
    void RemoveAds() override;
    bool IsRemoveAds() override;
    void LoadRewardAds(const std::string& place) override;
    bool TryGetRewardPlacementId(const std::string& placement, std::string& id) override;
    void LoadInterstitialAd(const std::string& place) override;
    bool TryGetInterstitialPlacementId(const std::string& placement, std::string& id) override;

    // ICollapsibleBannerAd.
    void ShowCollapsibleBannerAd(
        bool useNewGuid, BannerAdsPosition bannerAdsPosition = BannerAdsPosition::Bottom) override;
    void LoadCollapsibleBannerAd(
        bool useNewGuid, BannerAdsPosition bannerAdsPosition = BannerAdsPosition::Bottom) override;
    void HideCollapsibleBannerAd() override;
    void DestroyCollapsibleBannerAd() override;
    bool IsHasCollapsibleBannerAd(
        BannerAdsPosition bannerAdsPosition = BannerAdsPosition::Bottom) override;

    static std::string GetNewGuid();

    std::map<BannerAdsPosition, bool> IsCollapsibleLoading;
    const std::string& CollapsibleBannerGuid() const { return collapsibleBannerGuid; }

private:
    Core::AdsServices::AdInfo Info(const Configs::Ads::AdId& id, const char* format) const;

    Configs::Ads::AdMobSettings config;
    std::shared_ptr<::Platform::SignalBus> signalBus;
    std::shared_ptr<Core::Analytics::IAnalyticServices> analyticService;
    std::shared_ptr<::Platform::Sdk::Network::NetworkAds> sdk_;
    bool isInitialized = true;
    std::shared_ptr<::Platform::Sdk::Network::BannerView> bannerView;
    std::shared_ptr<::Platform::Sdk::Network::InterstitialAd> interstitialAd;
    std::shared_ptr<::Platform::Sdk::Network::RewardedAd> rewardedAd;
    std::string collapsibleBannerGuid;
    std::map<BannerAdsPosition, std::shared_ptr<::Platform::Sdk::Network::BannerView>>
        collapsibleBannerViews;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ServiceImplementation::AdsServices::AdMob
