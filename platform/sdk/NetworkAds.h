#pragma once
// NetworkAds: the ad network SDK's calls, told by role, over the stand-in AdNetwork. Banner views
// are objects made with a unit, a size and a position, loaded with a request (text extras) and
// shown, hidden, moved or destroyed; interstitial and rewarded ads are loaded by unit into an ad
// object handed to a completion callback, asked whether they can be shown, shown (a rewarded ad
// with a reward callback) and destroyed. Every callback arrives on a later frame, from
// AdNetwork::Update, on the main thread.
//
// A banner view whose load is in flight keeps its callbacks until that load answers, also after
// Destroy: the stand-in reports a destroyed view's load.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/AdNetwork.h"

namespace Platform::Sdk::Network {

struct AdError {
    std::string message;
    const std::string& GetMessage() const { return message; }
};

struct AdValue {
    double value = 0;
    std::string currencyCode;
};

struct Reward {
    std::string type = "reward";
    double amount = 1;
};

class AdRequest {
public:
    AdRequest& AddExtra(const std::string& key, const std::string& value) {
        extras[key] = value;
        return *this;
    }
    std::map<std::string, std::string> extras;
};

struct AdSize {
    int width = 320;
    int height = 50;
    bool adaptive = false;
    static AdSize Banner() { return {320, 50, false}; }
    static AdSize MediumRectangle() { return {300, 250, false}; }
    bool IsMediumRectangle() const { return width == 300 && height == 250 && !adaptive; }
    // The adaptive banner at the screen's full width, anchored to the current orientation.
    static AdSize FullWidthAdaptive(int screenWidth = 360) {
        return {screenWidth, screenWidth >= 728 ? 90 : 50, true};
    }
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

class NetworkAds;

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(NetworkAds& sdk, std::string viewId, std::string unitId);

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    void SetPosition(AdPosition position);
    const std::string& ViewId() const { return viewId_; }

    std::function<void()> OnBannerAdLoaded;
    std::function<void(const AdError&)> OnBannerAdLoadFailed;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void()> OnAdClicked;
    std::function<void(const AdValue&)> OnAdPaid;

private:
    NetworkAds& sdk_;
    std::string viewId_;
    std::string unitId_;
};

class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    bool CanShowAd() const;
    void Destroy();
    std::uint64_t AdId() const { return adId_; }

    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
    std::function<void()> OnAdClicked;
    std::function<void(const AdValue&)> OnAdPaid;
    // Right after the opened callback: the network counted the impression.
    std::function<void()> OnAdImpressionRecorded;

protected:
    FullScreenAd(NetworkAds& sdk, std::uint64_t adId) : sdk_(sdk), adId_(adId) {}
    NetworkAds& sdk_;
    std::uint64_t adId_;
    friend class NetworkAds;
};

class InterstitialAd : public FullScreenAd {
public:
    using Loaded =
        std::function<void(std::shared_ptr<InterstitialAd>, const std::optional<AdError>&)>;
    static void Load(NetworkAds& sdk, const std::string& unitId, const AdRequest& request,
                     Loaded onLoaded);
    void Show();

private:
    using FullScreenAd::FullScreenAd;
    friend class NetworkAds;
};

class RewardedAd : public FullScreenAd {
public:
    using Loaded = std::function<void(std::shared_ptr<RewardedAd>, const std::optional<AdError>&)>;
    static void Load(NetworkAds& sdk, const std::string& unitId, const AdRequest& request,
                     Loaded onLoaded);
    void Show(std::function<void(const Reward&)> onUserEarnedReward);

private:
    using FullScreenAd::FullScreenAd;
    std::function<void(const Reward&)> onReward_;
    friend class NetworkAds;
};

class AppOpenAd : public FullScreenAd {
public:
    using Loaded = std::function<void(std::shared_ptr<AppOpenAd>, const std::optional<AdError>&)>;
    static void Load(NetworkAds& sdk, const std::string& unitId, const AdRequest& request,
                     Loaded onLoaded);
    void Show();

private:
    using FullScreenAd::FullScreenAd;
    friend class NetworkAds;
};

// The SDK object: one per stand-in network, routing its answers to the ad objects.
class NetworkAds {
public:
    explicit NetworkAds(std::shared_ptr<AdNetwork> network);
    ~NetworkAds();
    NetworkAds(const NetworkAds&) = delete;
    NetworkAds& operator=(const NetworkAds&) = delete;

    // Starts the network; `onInitialized` runs on a later frame once it is up (also when it was
    // up already).
    void Initialize(std::function<void()> onInitialized);
    // Ad events are raised on the main thread anyway; the option is kept for its callers.
    void SetRaiseAdEventsOnUnityMainThread(bool on) { raiseOnMainThread_ = on; }
    bool RaisesAdEventsOnMainThread() const { return raiseOnMainThread_; }

    // A medium-rectangle size makes an MREC view.
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                 AdPosition position);
    AdNetwork& Network() { return *network_; }

private:
    friend class BannerView;
    friend class FullScreenAd;
    friend class InterstitialAd;
    friend class RewardedAd;
    friend class AppOpenAd;

    struct PendingLoad {
        AdFormat format;
        std::function<void(std::uint64_t adId, const std::optional<AdError>&)> done;
    };
    void OnEvent(const AdEvent& event);
    void OnBannerEvent(const AdEvent& event);

    std::shared_ptr<AdNetwork> network_;
    int listener_ = 0;
    std::uint64_t nextView_ = 1;
    std::map<std::uint64_t, PendingLoad> pendingLoads_;
    std::map<std::uint64_t, std::weak_ptr<FullScreenAd>> ads_;
    std::map<std::string, std::weak_ptr<BannerView>> views_;
    std::map<std::string, std::shared_ptr<BannerView>> loadingViews_;
    std::vector<std::function<void()>> initHandlers_;
    bool raiseOnMainThread_ = false;
};

BannerPosition ToNetworkPosition(AdPosition position);

}  // namespace Platform::Sdk::Network
