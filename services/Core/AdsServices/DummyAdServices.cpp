/*
 * Turns ad requests into log lines, with no ad loaded or drawn. The main service sends its
 * messages through one private helper, while the app-open and collapsible banner classes test
 * their own logger pointer before each line. Two calls do more than log: the rewarded show that
 * takes callbacks runs the completion one, and removing ads writes a key that the removal check
 * later looks up in the store.
 */
#include "services/Core/AdsServices/DummyAdServices.h"

#include <utility>

#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "platform/storage/KeyValueStore.h"

namespace Core::AdsServices {

using Tovarin::Scripts::Utilities::LogService::LogLevel;

DummyAdServiceIml::DummyAdServiceIml(std::shared_ptr<ILogService> logService)
    : logService_(std::move(logService)) {}

void DummyAdServiceIml::Log(const std::string& text) {
    // A null logger only mutes the output: callers still do their other work, such as granting a
    // reward or storing the removal key.
    if (logService_) logService_->Log(text, LogLevel::LOG);
}

void DummyAdServiceIml::ShowBannerAd(BannerAdsPosition bannerAdsPosition, int, int) {
    Log(std::string("Dummy show banner ad ay ") + ToString(bannerAdsPosition));
}
void DummyAdServiceIml::HideBannedAd() {
    Log("Dummy hide banner ad");
}
void DummyAdServiceIml::DestroyBannerAd() {
    Log("Dummy destroy banner ad");
}
void DummyAdServiceIml::ShowInterstitialAd(const std::string& place) {
    Log("Dummy show Interstitial ad at " + place);
}
// The failure callback is left unnamed because this show has no failing path, so it is never
// called. With place "shop" and a completion callback, the reward runs first and the line then
// reads "Dummy show Reward ad at shop then do onCompleted".
void DummyAdServiceIml::ShowRewardedAd(const std::string& place, std::function<void()> onCompleted,
                                       std::function<void()>) {
    const bool given = static_cast<bool>(onCompleted);
    // Calling an empty std::function throws std::bad_function_call, hence the test first.
    if (given) onCompleted();
    Log("Dummy show Reward ad at " + place + " then do " + (given ? "onCompleted" : "nothing"));
}
void DummyAdServiceIml::RemoveAds() {
    Platform::KeyValueStore::Current().SetInt(RemoveAdsKey, -1);
    Log("Dummy remove Ads");
}
bool DummyAdServiceIml::IsRemoveAds() {
    // Only the key's presence counts, so a stored 0 would also mean removed. No flag is kept in
    // the object; the answer comes from the current store each time.
    return Platform::KeyValueStore::Current().HasKey(RemoveAdsKey);
}
void DummyAdServiceIml::ShowRewardedAd(const std::string& place) {
    Log("Dummy show Reward ad at " + place);
}
void DummyAdServiceIml::ShowRewardedInterstitialAd(const std::string& place) {
    Log("Dummy show Rewarded Interstitial ad at " + place);
}
void DummyAdServiceIml::ShowRewardedInterstitialAd(const std::string& place,
                                                   std::function<void()> onCompleted) {
    // The parentheses around the conditional are needed because + binds tighter than ?:.
    Log("Dummy show Rewarded Interstitial ad at " + place + " then do " +
        (onCompleted ? "onCompleted" : "nothing"));
}
void DummyAdServiceIml::GrantDataPrivacyConsent() {
    Log("Dummy Grant consent");
}
void DummyAdServiceIml::RevokeDataPrivacyConsent() {
    Log("Dummy Revoke consent");
}
void DummyAdServiceIml::GrantDataPrivacyConsent(AdNetwork network) {
    Log(std::string("Dummy Grant consent ") + ToString(network));
}
void DummyAdServiceIml::RevokeDataPrivacyConsent(AdNetwork network) {
    Log(std::string("Dummy revoke consent ") + ToString(network));
}

DummyAOAAdServiceIml::DummyAOAAdServiceIml(
    std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService)
    : logService_(std::move(logService)) {}

void DummyAOAAdServiceIml::ShowAOAAds() {
    if (logService_) logService_->Log("Dummy show app open ad", LogLevel::LOG);
}

DummyCollapsibleBannerAdAdService::DummyCollapsibleBannerAdAdService(
    std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService)
    : logService_(std::move(logService)) {}

void DummyCollapsibleBannerAdAdService::ShowCollapsibleBannerAd(bool, BannerAdsPosition) {
    if (logService_) logService_->Log("Dummy show collapsible banner ad", LogLevel::LOG);
}
void DummyCollapsibleBannerAdAdService::HideCollapsibleBannerAd() {
    if (logService_) logService_->Log("Dummy hide collapsible banner ad", LogLevel::LOG);
}
void DummyCollapsibleBannerAdAdService::DestroyCollapsibleBannerAd() {
    if (logService_) logService_->Log("Dummy destroy collapsible banner ad", LogLevel::LOG);
}
bool DummyCollapsibleBannerAdAdService::IsHasCollapsibleBannerAd(BannerAdsPosition) {
    // Each call draws afresh and advances random_, so two calls in a row can disagree, and earlier
    // show, hide or destroy calls have no influence.
    return std::bernoulli_distribution(0.5)(random_);
}

}  // namespace Core::AdsServices
