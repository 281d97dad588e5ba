#pragma once
// Ad services for a build without an ad network: every ad is "ready", shows only log (at level
// LOG) and a rewarded show grants at once. Not bound in this configuration; kept so the game can
// run with no network at all.
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "services/Core/AdsServices/IAdServices.h"

namespace Tovarin::Scripts::Utilities::LogService {
class ILogService;
}

namespace Core::AdsServices {

class DummyAdServiceIml : public IAdServices {
public:
    using ILogService = Tovarin::Scripts::Utilities::LogService::ILogService;
    static constexpr const char* RemoveAdsKey = "EM_REMOVE_ADS";

    explicit DummyAdServiceIml(std::shared_ptr<ILogService> logService);

    std::string AdPlatform() const override { return adPlatform; }
    bool IsAdsInitialized() override { return true; }
    void ShowBannerAd(BannerAdsPosition bannerAdsPosition = BannerAdsPosition::Bottom,
                      int width = 320, int height = 50) override;
    void HideBannedAd() override;
    void DestroyBannerAd() override;
    bool IsInterstitialAdReady(const std::string&) override { return true; }
    void ShowInterstitialAd(const std::string& place) override;
    bool IsRewardedAdReady(const std::string&) override { return true; }
    // Grants at once (when a callback is given), then logs.
    void ShowRewardedAd(const std::string& place, std::function<void()> onCompleted,
                        std::function<void()> onFailed) override;
    // Writes the int -1 under "EM_REMOVE_ADS"; removed means the key exists.
    void RemoveAds() override;
    bool IsRemoveAds() override;

    void ShowRewardedAd(const std::string& place);
    bool IsRewardedInterstitialAdReady() { return true; }
    void ShowRewardedInterstitialAd(const std::string& place);
    // Logs only: the callback is not called.
    void ShowRewardedInterstitialAd(const std::string& place, std::function<void()> onCompleted);
    void GrantDataPrivacyConsent();
    void RevokeDataPrivacyConsent();
    void GrantDataPrivacyConsent(AdNetwork network);
    void RevokeDataPrivacyConsent(AdNetwork network);
    ConsentStatus GetDataPrivacyConsent(AdNetwork) { return ConsentStatus::Granted; }

    std::string adPlatform = "Dummy";

private:
    void Log(const std::string& text);
    std::shared_ptr<ILogService> logService_;
};

class DummyAOAAdServiceIml : public IAOAAdService {
public:
    explicit DummyAOAAdServiceIml(
        std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService);
    bool IsAOAReady() override { return true; }
    void ShowAOAAds() override;

private:
    std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService_;
};

class DummyCollapsibleBannerAdAdService : public ICollapsibleBannerAd {
public:
    explicit DummyCollapsibleBannerAdAdService(
        std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService);
    void ShowCollapsibleBannerAd(bool useNewGuid, BannerAdsPosition bannerAdsPosition) override;
    void LoadCollapsibleBannerAd(bool, BannerAdsPosition) override {}
    void HideCollapsibleBannerAd() override;
    void DestroyCollapsibleBannerAd() override;
    // True or false at random, each half of the time.
    bool IsHasCollapsibleBannerAd(BannerAdsPosition bannerAdsPosition) override;

private:
    std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService_;
    std::mt19937 random_{std::random_device{}()};
};

}  // namespace Core::AdsServices
