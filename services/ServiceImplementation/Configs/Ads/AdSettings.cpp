#include "services/ServiceImplementation/Configs/Ads/AdSettings.h"

#include <utility>

#include "services/ServiceImplementation/FireBaseRemoteConfig/RemoteConfigSetting.h"

namespace ServiceImplementation::Configs::Ads {

using FireBaseRemoteConfig::RemoteConfigFetchedSucceededSignal;
using FireBaseRemoteConfig::RemoteConfigHelpers;

AdServicesConfig::AdServicesConfig(
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<FireBaseRemoteConfig::IRemoteConfig> remoteConfig,
    std::shared_ptr<FireBaseRemoteConfig::RemoteConfigSetting> setting)
    : signalBus_(std::move(signalBus)),
      remoteConfig_(std::move(remoteConfig)),
      setting_(std::move(setting)) {}

void AdServicesConfig::Initialize() {
    token_ = signalBus_->Subscribe<RemoteConfigFetchedSucceededSignal>(
        [this](const RemoteConfigFetchedSucceededSignal&) { FetchRemoteConfig(); });
    FetchRemoteConfig();
}

void AdServicesConfig::Dispose() {
    if (token_) signalBus_->TryUnsubscribe(*token_);
    token_.reset();
}

std::vector<std::string> AdServicesConfig::SplitList(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const auto comma = text.find(',', start);
        pieces.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return pieces;
        start = comma + 1;
    }
}

void AdServicesConfig::FetchRemoteConfig() {
    auto& r = *remoteConfig_;
    const auto& s = *setting_;
    auto b = [&](const char* key) { return RemoteConfigHelpers::GetBoolRemoteValue(r, s, key); };
    auto i = [&](const char* key) { return RemoteConfigHelpers::GetIntRemoteValue(r, s, key); };
    auto l = [&](const char* key) {
        return SplitList(RemoteConfigHelpers::GetStringRemoteValue(r, s, key));
    };
    EnableBannerAd = b("enable_banner_ad");
    EnableInterstitialAd = b("enable_interstitial_ad");
    EnableMRECAd = b("enable_mrec_ad");
    EnableAOAAd = b("enable_aoa_ad");
    EnableRewardedAd = b("enable_rewarded_ad");
    EnableRewardedInterstitialAd = b("enable_rewarded_interstitial_ad");
    EnableNativeAd = b("enable_native_ad");
    EnableCollapsibleBanner = b("enable_collapsible_banner");
    IntervalLoadAds = i("interval_load_ads");
    MinPauseSecondToShowAoaAd = i("min_pause_second_to_show_aoa_ad");
    AOAStartSession = i("aoa_start_session");
    UseAoaAdmob = b("use_aoa_admob");
    InterstitialAdInterval = i("interstitial_ad_interval");
    InterstitialAdStartLevel = i("interstitial_ad_start_level");
    InterstitialAdActivePlacements = l("interstitial_ad_active_placements");
    DelayFirstInterstitialAdInterval = i("delay_first_inters_ad_interval");
    DelayFirstInterNewSession = i("delay_first_inters_new_session");
    ResetInterAdIntervalAfterRewardAd = b("reset_inter_ad_interval_after_reward_ad");
    RewardedAdFreePlacements = l("Rewared_ad_free_placements");
    CollapsibleBannerADInterval = i("colapsible_banner_ad_interval");
    EnableCollapsibleBannerFallback = b("enable_collapsible_banner_fallback");
    CollapsibleBannerAutoRefreshEnabled = b("collapsible_banner_auto_refresh_enabled");
    CollapsibleBannerExpandOnRefreshEnabled = b("collapsible_banner_expand_on_refresh_enabled");
}

MiscConfig::MiscConfig(std::shared_ptr<Platform::SignalBus> signalBus,
                       std::shared_ptr<FireBaseRemoteConfig::IRemoteConfig>,
                       std::shared_ptr<FireBaseRemoteConfig::RemoteConfigSetting>)
    : signalBus_(std::move(signalBus)) {}

void MiscConfig::Initialize() {
    token_ = signalBus_->Subscribe<RemoteConfigFetchedSucceededSignal>(
        [this](const RemoteConfigFetchedSucceededSignal&) { IsFetchSucceeded = true; });
}

void MiscConfig::Dispose() {
    if (token_) signalBus_->TryUnsubscribe(*token_);
    token_.reset();
}

}  // namespace ServiceImplementation::Configs::Ads
