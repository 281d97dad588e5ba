#pragma once
// FeatureAdsServicesCreative: the ad policy of a capture session (recording the game for store
// videos): no ad ever shows, every interstitial answers true and every reward is granted. The
// inherited initialise and tick hooks still run, so the interval clock behaves as usual. Nothing
// binds it; bind it in place of FeatureAdsServices for such a session.
#include <functional>
#include <string>
#include <typeindex>

#include "features/Vesperin/Scripts/Services/Ads/FeatureAdsServices.h"

namespace Vesperin::Scripts::Services {

class FeatureAdsServicesCreative : public FeatureAdsServices {
public:
    using FeatureAdsServices::FeatureAdsServices;

    void ShowMediationBanner(int, int) override {}
    void ShowCollapsibleBannerAd(int, int) override {}
    void HideBannerAd() override {}
    void HideCollapsibleBannerAd() override {}
    void RewardedAdOffer(const std::string&) override {}
    using FeatureAdsServices::CheckToShowCollapseOrMRect;
    using FeatureAdsServices::ShowMREC;
    void HideMREC(Core::AdsServices::AdViewPosition) override {}
    void ShowMREC(std::type_index, Core::AdsServices::AdViewPosition) override {}
    void CheckToShowCollapseOrMRect(std::type_index, Core::AdsServices::AdViewPosition) override {}

    // Calls back true, when given; returns false (nothing was shown).
    bool ShowInterstitialAd(const std::string& placement,
                            std::function<void(bool)> onShowInterstitialFinished = {},
                            bool force = false) override;
    void ShowRewardedAd(const std::string& placement, std::function<void()> onComplete,
                        std::function<void()> onFail = {}) override;
    bool IsInterstitialAdReady(const std::string&) override { return true; }
    bool IsRewardedAdReady(const std::string&) override { return true; }
};

}  // namespace Vesperin::Scripts::Services
