#pragma once
// What the policy needs of an ad network: the full service, app-open, MREC, collapsible banner
// and the preload loop's view. Outcomes of a show arrive as signals (and, for a rewarded show,
// through at most one of its two callbacks, called once).
#include <functional>
#include <string>

#include "services/Core/AdsServices/AdTypes.h"

namespace ServiceImplementation::Configs::Ads {
class AdNetworkSettings;
}

namespace Core::AdsServices {

class IAdServices {
public:
    virtual ~IAdServices() = default;
    virtual std::string AdPlatform() const = 0;
    virtual bool IsAdsInitialized() = 0;
    virtual void ShowBannerAd(BannerAdsPosition bannerAdsPosition = BannerAdsPosition::Bottom,
                              int width = 320, int height = 50) = 0;
    virtual void HideBannedAd() = 0;
    virtual void DestroyBannerAd() = 0;
    virtual bool IsInterstitialAdReady(const std::string& place) = 0;
    virtual void ShowInterstitialAd(const std::string& place) = 0;
    virtual bool IsRewardedAdReady(const std::string& place) = 0;
    virtual void ShowRewardedAd(const std::string& place, std::function<void()> onCompleted,
                                std::function<void()> onFailed) = 0;
    virtual void RemoveAds() = 0;
    virtual bool IsRemoveAds() = 0;
};

class IAOAAdService {
public:
    virtual ~IAOAAdService() = default;
    virtual bool IsAOAReady() = 0;
    virtual void ShowAOAAds() = 0;
};

class IMRECAdService {
public:
    virtual ~IMRECAdService() = default;
    virtual void ShowMREC(AdViewPosition adViewPosition) = 0;
    virtual void HideMREC(AdViewPosition adViewPosition) = 0;
    virtual void StopMRECAutoRefresh(AdViewPosition adViewPosition) = 0;
    virtual void StartMRECAutoRefresh(AdViewPosition adViewPosition) = 0;
    virtual void LoadMREC(AdViewPosition adViewPosition) = 0;
    virtual bool IsMRECReady(AdViewPosition adViewPosition) = 0;
    virtual void HideAllMREC() = 0;
};

class ICollapsibleBannerAd {
public:
    virtual ~ICollapsibleBannerAd() = default;
    virtual void ShowCollapsibleBannerAd(
        bool useNewGuid, BannerAdsPosition bannerAdsPosition = BannerAdsPosition::Bottom) = 0;
    virtual void LoadCollapsibleBannerAd(
        bool useNewGuid, BannerAdsPosition bannerAdsPosition = BannerAdsPosition::Bottom) = 0;
    virtual void HideCollapsibleBannerAd() = 0;
    virtual void DestroyCollapsibleBannerAd() = 0;
    virtual bool IsHasCollapsibleBannerAd(
        BannerAdsPosition bannerAdsPosition = BannerAdsPosition::Bottom) = 0;
};

class IAdLoadService {
public:
    virtual ~IAdLoadService() = default;
    virtual std::string AdPlatform() const = 0;
    // The network's per-placement id maps, walked by the preload loop.
    virtual const ServiceImplementation::Configs::Ads::AdNetworkSettings& AdNetworkSettings()
        const = 0;
    virtual bool IsRewardedAdReady(const std::string& place) = 0;
    virtual bool IsInterstitialAdReady(const std::string& place) = 0;
    virtual bool IsRemoveAds() = 0;
    virtual void LoadRewardAds(const std::string& place) = 0;
    virtual bool TryGetRewardPlacementId(const std::string& placement, std::string& id) = 0;
    virtual void LoadInterstitialAd(const std::string& place) = 0;
    virtual bool TryGetInterstitialPlacementId(const std::string& placement, std::string& id) = 0;
};

// Kept with the interfaces: nothing in the game draws native ads, so nothing implements or
// calls this, and AdsServices has no members.
class NativeAdsView;
class INativeAdsService {
public:
    virtual ~INativeAdsService() = default;
    virtual void DrawNativeAds(NativeAdsView* nativeAdsView) = 0;
};
class AdsServices {};

// Marker: every implementation is bound and created at start.
class IAdRevenueTracker {
public:
    virtual ~IAdRevenueTracker() = default;
};

}  // namespace Core::AdsServices
