/*
 * Adapts one ad network to the game's ad interface by turning calls into requests on fixed unit
 * ids and the network's events back into bus signals and callbacks. A show call stores the place,
 * and for rewarded ads the two callbacks, before it asks the network to show. The answers arrive
 * later or during that call through the single listener, which combines them with the stored
 * state. Since each format keeps just one set of that state, one show per format can be in
 * progress at a time.
 */
#pragma once
// The smallest adapter of IAdServices over the stand-in network, for testing the policy end to
// end until the network adapters exist: one interstitial unit and one rewarded unit, loaded at
// start and again after each show, and the network's answers turned into the ad signals. The
// rewarded "called" signal is the policy's alone: the adapter never fires it.
#include <functional>
#include <memory>
#include <string>

#include "platform/di/SignalBus.h"
#include "platform/sdk/AdNetwork.h"
#include "services/Core/AdsServices/AdsSignals.h"
#include "services/Core/AdsServices/IAdServices.h"

namespace FeatureAdsTest {

class StandInAdService : public Core::AdsServices::IAdServices {
public:
    static constexpr const char* kInterstitialUnit = "inter-unit";
    static constexpr const char* kRewardedUnit = "reward-unit";

    // The listener is set before Initialize so that an Initialized event raised inside that call
    // still reaches OnEvent. That event starts the first loads; if it were missed, neither unit
    // would be requested.
    StandInAdService(std::shared_ptr<Platform::Sdk::AdNetwork> network,
                     std::shared_ptr<Platform::SignalBus> bus)
        : network_(std::move(network)), bus_(std::move(bus)) {
        network_->SetListener([this](const Platform::Sdk::AdEvent& e) { OnEvent(e); });
        network_->Initialize();
    }

    std::string AdPlatform() const override { return "admob_sdk"; }
    bool IsAdsInitialized() override { return network_->IsInitialized(); }
    // The requested position is ignored and the banner goes to the bottom. Hide and destroy must
    // use the same unit id as this call to reach the same banner.
    void ShowBannerAd(Core::AdsServices::BannerAdsPosition, int width, int height) override {
        network_->ShowBanner("banner-unit", Platform::Sdk::BannerPosition::Bottom, width, height);
    }
    void HideBannedAd() override { network_->HideBanner("banner-unit"); }
    void DestroyBannerAd() override { network_->DestroyBanner("banner-unit"); }
    // The place is ignored because a single unit serves every place; it matters only for the
    // signals of a show.
    bool IsInterstitialAdReady(const std::string&) override {
        return network_->IsReady(kInterstitialUnit);
    }
    void ShowInterstitialAd(const std::string& place) override {
        interstitialPlace_ = place;
        network_->Show(kInterstitialUnit);
    }
    bool IsRewardedAdReady(const std::string&) override { return network_->IsReady(kRewardedUnit); }
    void ShowRewardedAd(const std::string& place, std::function<void()> onCompleted,
                        std::function<void()> onFailed) override {
        // All of this is set before Show, because the network may answer during the call.
        // Resetting rewarded_ keeps a reward earned in the previous show from hiding a skip in
        // this one.
        rewardedPlace_ = place;
        onCompleted_ = std::move(onCompleted);
        onFailed_ = std::move(onFailed);
        rewarded_ = false;
        network_->Show(kRewardedUnit);
    }
    // Only sets a flag kept in memory. The ready checks and show calls here do not read it, so a
    // caller has to ask IsRemoveAds itself.
    void RemoveAds() override { removed_ = true; }
    bool IsRemoveAds() override { return removed_; }

private:
    Core::AdsServices::AdInfo Info(const Platform::Sdk::AdEvent& e) const {
        return {AdPlatform(), e.unitId, Platform::Sdk::ToString(e.format), "", "",
                e.revenue,    "USD"};
    }
    // Initialized is handled first because it concerns the network and not a unit, so its format
    // is not looked at. A rewarded show that pays out gives Displayed, Completed, the completed
    // callback, Closed and a reload. One closed early gives Displayed, Skipped, the failed
    // callback, Closed and a reload.
    void OnEvent(const Platform::Sdk::AdEvent& e) {
        using namespace Core::AdsServices;
        using T = Platform::Sdk::AdEventType;
        using F = Platform::Sdk::AdFormat;
        if (e.type == T::Initialized) {
            network_->Load(F::Interstitial, kInterstitialUnit);
            network_->Load(F::Rewarded, kRewardedUnit);
            return;
        }
        if (e.format == F::Interstitial) {
            switch (e.type) {
                case T::Displayed:
                    bus_->Fire(InterstitialAdDisplayedSignal(interstitialPlace_, Info(e)));
                    break;
                // A failed display gets no Closed handling here, so the unit is loaded again at
                // once to be ready for the next show.
                case T::DisplayFailed:
                    bus_->Fire(InterstitialAdDisplayedFailedSignal(interstitialPlace_));
                    network_->Load(F::Interstitial, kInterstitialUnit);
                    break;
                case T::Closed:
                    bus_->Fire(InterstitialAdClosedSignal(interstitialPlace_, Info(e)));
                    network_->Load(F::Interstitial, kInterstitialUnit);
                    break;
                default:
                    break;
            }
        } else if (e.format == F::Rewarded) {
            switch (e.type) {
                case T::Displayed:
                    bus_->Fire(RewardedAdDisplayedSignal(rewardedPlace_, Info(e)));
                    break;
                case T::Rewarded:
                    rewarded_ = true;
                    bus_->Fire(RewardedAdCompletedSignal(rewardedPlace_, Info(e)));
                    // The exchange empties the field before the callback runs. It therefore runs
                    // at most once per show, and a callback that starts another show can store new
                    // callbacks without having them wiped afterwards.
                    if (auto done = std::exchange(onCompleted_, nullptr)) done();
                    break;
                case T::DisplayFailed:
                    bus_->Fire(RewardedAdShowFailedSignal(rewardedPlace_, e.message, Info(e)));
                    if (auto failed = std::exchange(onFailed_, nullptr)) failed();
                    network_->Load(F::Rewarded, kRewardedUnit);
                    break;
                case T::Closed:
                    // Rewarded has to come before Closed: a close with rewarded_ still false
                    // counts as a skip and takes the failed path. The Closed signal follows in
                    // both cases.
                    if (!rewarded_) {
                        bus_->Fire(RewardedSkippedSignal(rewardedPlace_, Info(e)));
                        if (auto failed = std::exchange(onFailed_, nullptr)) failed();
                    }
                    bus_->Fire(RewardedAdClosedSignal(rewardedPlace_, Info(e)));
                    network_->Load(F::Rewarded, kRewardedUnit);
                    break;
                default:
                    break;
            }
        }
    }

    std::shared_ptr<Platform::Sdk::AdNetwork> network_;
    std::shared_ptr<Platform::SignalBus> bus_;
    std::string interstitialPlace_;
    std::string rewardedPlace_;
    std::function<void()> onCompleted_;
    std::function<void()> onFailed_;
    bool rewarded_ = false;
    bool removed_ = false;
};

}  // namespace FeatureAdsTest
