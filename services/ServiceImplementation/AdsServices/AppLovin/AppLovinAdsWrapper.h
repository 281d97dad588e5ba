#pragma once
// AppLovinAdsWrapper: every format through the mediation SDK: the banner, MRECs by position,
// interstitials and rewarded ads by placement, and the app-open ad. Every SDK callback becomes
// its ad signal with an AdInfo ("applovin_max_sdk", the callback's unit, format text, network,
// network placement, revenue, "USD").
//
//   ids          interstitial and rewarded ids by AdPlacementHelper (a named placement never
//                falls back to the default id); a placement without an id loads, shows and
//                answers nothing.
//   banner       the default placement's banner, recreated when its position or size changes,
//                never shown once ads are removed ("EM_REMOVE_ADS" in the key/value store).
//   interstitial the shown placement is remembered: its close and failure signals carry it, and
//                a close loads it again.
//   rewarded     each show resets the placement's reward flag and stores the pair of callbacks;
//                at the hide: rewarded, onCompleted then completed; not, onFailed then skipped
//                (both followed by closed and a reload). A display failure fires show-failed and
//                calls onFailed; a later hide finds no callbacks and only fires its signals.
//   MREC         one per configured position, created at start; a failed load is asked again
//                at once.
//   app-open     set up once the SDK says it is initialised (that answer is sticky, so the
//                set-up runs also when the SDK was ready first); its closed signal carries "".
// The SDK key is handed to the SDK only: never logged or stored.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/async/Task.h"
#include "platform/di/Hooks.h"
#include "platform/di/Inject.h"
#include "platform/di/SignalBus.h"
#include "platform/sdk/MediationAds.h"
#include "services/Core/AdsServices/IAdServices.h"
#include "services/ServiceImplementation/Configs/Ads/AdSettings.h"

namespace Platform {
class DiContainer;
}

namespace Tovarin::Scripts::Utilities::LogService {
class ILogService;
}

namespace ServiceImplementation::AdsServices::AppLovin {

class AppLovinAdsWrapper : public Core::AdsServices::IAdServices,
                           public Core::AdsServices::IMRECAdService,
                           public Core::AdsServices::IAdLoadService,
                           public Core::AdsServices::IAOAAdService,
                           public Platform::IInitializable,
                           public Platform::IDisposableHook {
public:
    using BannerAdsPosition = Core::AdsServices::BannerAdsPosition;
    using AdViewPosition = Core::AdsServices::AdViewPosition;
    using ILogService = Tovarin::Scripts::Utilities::LogService::ILogService;
    using Interfaces =
        ::Platform::Interfaces<Core::AdsServices::IAdServices, Core::AdsServices::IMRECAdService,
                               Core::AdsServices::IAdLoadService, Core::AdsServices::IAOAAdService>;
    static constexpr const char* RemoveAdsKey = "EM_REMOVE_ADS";
    static constexpr const char* Platform = "applovin_max_sdk";

    AppLovinAdsWrapper(std::shared_ptr<ILogService> logService,
                       std::shared_ptr<::Platform::SignalBus> signalBus,
                       std::shared_ptr<Configs::Ads::ThirdPartiesConfig> thirdPartiesConfig,
                       std::shared_ptr<::Platform::Sdk::Mediation::MediationAds> sdk);
    ~AppLovinAdsWrapper() override;

    // Starts the asynchronous start and returns at once.
    void Initialize() override;
    void Dispose() override;

    // IAdServices and IAdLoadService.
    std::string AdPlatform() const override { return Platform; }
    const Configs::Ads::AdNetworkSettings& AdNetworkSettings() const override {
        return AppLovinSetting;
    }
    bool IsAdsInitialized() override { return isInit; }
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

    // IMRECAdService.
    void ShowMREC(AdViewPosition adViewPosition) override;
    void HideMREC(AdViewPosition adViewPosition) override;
    void StopMRECAutoRefresh(AdViewPosition adViewPosition) override;
    void StartMRECAutoRefresh(AdViewPosition adViewPosition) override;
    void LoadMREC(AdViewPosition adViewPosition) override;
    bool IsMRECReady(AdViewPosition adViewPosition) override;
    void HideAllMREC() override;

    // IAOAAdService.
    bool IsAOAReady() override;
    void ShowAOAAds() override;

    bool IsShowingAOAAd = false;

protected:
    virtual ::Platform::Task<> Start();
    virtual void InternalShowMREC(AdViewPosition adViewPosition);
    virtual void InternalCreateBanner(const std::string& id, BannerAdsPosition position,
                                      Configs::Ads::BannerSize size);
    virtual void InternalLoadInterstitialAd(const Configs::Ads::AdPlacement::Ptr& placement);
    virtual void InternalLoadRewarded(const Configs::Ads::AdPlacement::Ptr& placement);

private:
    using MaxAdInfo = ::Platform::Sdk::Mediation::AdInfo;
    using MaxError = ::Platform::Sdk::Mediation::ErrorInfo;
    Core::AdsServices::AdInfo Info(const MaxAdInfo& info) const;
    std::string BannerId(const Configs::Ads::AdPlacement::Ptr& placement) const;
    std::string MRecId(AdViewPosition position) const;
    void CreateMRecs();
    void SetUpBanner();
    void SetUpMRec();
    void SetUpInterstitial();
    void SetUpRewarded();
    void SetUpAppOpen();
    void OnAppOpenSdkInitialized();
    void DestroyBanner(const Configs::Ads::AdPlacement::Ptr& placement);
    void EndRewarded(bool completed, const MaxAdInfo& info);
    void ClearRewardedCallbacks();
    template <class... A>
    void Track(::Platform::Sdk::Mediation::Callback<A...>& callback,
               std::type_identity_t<std::function<void(A...)>> handler);

    std::shared_ptr<ILogService> logService;
    std::shared_ptr<::Platform::SignalBus> signalBus;
    Configs::Ads::AppLovinSettings AppLovinSetting;
    std::shared_ptr<::Platform::Sdk::Mediation::MediationAds> sdk_;
    Configs::Ads::AdPlacement::Ptr currentShowingInterstitial;
    Configs::Ads::AdPlacement::Ptr currentShowingRewarded;
    std::map<std::string, bool> rewardedCompleted;  // by placement name
    std::vector<std::string> idMRecCreating;
    std::map<std::string, bool> idToMRecLoaded;
    std::map<std::string, std::pair<BannerAdsPosition, Configs::Ads::BannerSize>> placementToBanner;
    bool isInit = false;
    std::function<void()> RewardedAdCompletedOneTimeAction;
    std::function<void()> RewardedAdFailed;
    std::vector<std::function<void()>> unsubscribe_;
    std::optional<int> appOpenInitHandler_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

struct ApplovinAdsInstaller {
    static void Install(::Platform::DiContainer& container);
};

}  // namespace ServiceImplementation::AdsServices::AppLovin
