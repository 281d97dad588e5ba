#pragma once
// A scripted ad service for the policy tests: readiness and remove-ads are set by the test, shows
// are recorded, and the test ends an ad by firing the network's signals or calling the held
// rewarded callbacks.
#include <functional>
#include <string>
#include <vector>

#include "framework/Scripts/Utilities/AudioService/IAudioService.h"
#include "services/Core/AdsServices/IAdServices.h"
#include "tests/framework/foundation/QuietAudio.h"

namespace FeatureAdsTest {

class ScriptedAdService : public Core::AdsServices::IAdServices {
public:
    explicit ScriptedAdService(std::string platform = "admob_sdk")
        : platform_(std::move(platform)) {}

    std::string AdPlatform() const override { return platform_; }
    bool IsAdsInitialized() override { return true; }
    void ShowBannerAd(Core::AdsServices::BannerAdsPosition position, int width,
                      int height) override {
        banner.push_back(std::string("show ") + ToString(position) + " " + std::to_string(width) +
                         "x" + std::to_string(height));
    }
    void HideBannedAd() override { banner.push_back("hide"); }
    void DestroyBannerAd() override {
        ++bannerDestroyed;
        banner.push_back("destroy");
    }
    bool IsInterstitialAdReady(const std::string&) override { return interstitialReady; }
    void ShowInterstitialAd(const std::string& place) override {
        interstitialShows.push_back(place);
    }
    bool IsRewardedAdReady(const std::string&) override { return rewardedReady; }
    void ShowRewardedAd(const std::string& place, std::function<void()> onCompleted,
                        std::function<void()> onFailed) override {
        rewardedShows.push_back(place);
        completed = std::move(onCompleted);
        failed = std::move(onFailed);
    }
    void RemoveAds() override {
        removed = true;
        banner.push_back("remove ads");
    }
    bool IsRemoveAds() override { return removed; }

    bool interstitialReady = true;
    bool rewardedReady = true;
    bool removed = false;
    int bannerDestroyed = 0;
    std::vector<std::string> banner;  // banner calls, and remove-ads, in order
    std::vector<std::string> interstitialShows;
    std::vector<std::string> rewardedShows;
    std::function<void()> completed;
    std::function<void()> failed;

private:
    std::string platform_;
};

// Records only pause and resume of everything.
class PauseRecordingAudio : public TestSupport::QuietAudio {
public:
    std::vector<std::string> calls;
    void PauseEverything() override { calls.push_back("pause"); }
    void ResumeEverything() override { calls.push_back("resume"); }
};

}  // namespace FeatureAdsTest
