#pragma once
// MediationAds: the mediation SDK's bridge calls, told by role, over the stand-in AdNetwork. Ads
// are addressed by ad unit id (one ad per unit); banners and MRECs are views named by their unit
// id; a show takes a placement text that the ad's callbacks carry back. Callbacks are lists per
// format and event, each answer arriving on a later frame from AdNetwork::Update (main thread).
//
// The network may serve another SDK too: callbacks come only for the units this one created,
// loaded or showed. The SDK-initialised callback is sticky: a handler added once the SDK is
// initialised runs on the next Update. The SDK key is handed to the stand-in and kept only in
// memory.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/AdNetwork.h"

namespace Platform::Sdk::Mediation {

struct AdInfo {
    std::string AdUnitIdentifier;
    std::string AdFormat;
    std::string NetworkName;
    std::string NetworkPlacement;
    std::string Placement;
    double Revenue = 0;
    long LatencyMillis = 0;
};

struct ErrorInfo {
    int Code = 0;
    std::string Message;
    long LatencyMillis = 0;
};

struct Reward {
    std::string Label = "reward";
    int Amount = 1;
};

// The bridge's positions for banners and MRECs.
enum class AdViewPosition {
    TopLeft,
    TopCenter,
    TopRight,
    CenterLeft,
    Centered,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

// A list of handlers; Add answers the id that Remove takes.
template <class... Args>
class Callback {
public:
    int Add(std::function<void(Args...)> handler) {
        handlers_.emplace_back(++next_, std::move(handler));
        return next_;
    }
    void Remove(int id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->first == id) {
                handlers_.erase(it);
                return;
            }
    }
    void Invoke(const Args&... args) const {
        auto copy = handlers_;  // a handler may add or remove
        for (const auto& [id, handler] : copy)
            if (handler) handler(args...);
    }
    std::size_t Count() const { return handlers_.size(); }

private:
    std::vector<std::pair<int, std::function<void(Args...)>>> handlers_;
    int next_ = 0;
};

struct FormatCallbacks {
    Callback<std::string, AdInfo> OnAdLoaded;
    Callback<std::string, ErrorInfo> OnAdLoadFailed;
    Callback<std::string, AdInfo> OnAdDisplayed;
    Callback<std::string, ErrorInfo, AdInfo> OnAdDisplayFailed;
    Callback<std::string, AdInfo> OnAdClicked;
    Callback<std::string, AdInfo> OnAdHidden;
    Callback<std::string, AdInfo> OnAdRevenuePaid;
    Callback<std::string, AdInfo> OnAdExpanded;
    Callback<std::string, AdInfo> OnAdCollapsed;
    Callback<std::string, Reward, AdInfo> OnAdReceivedReward;
};

class MediationAds {
public:
    explicit MediationAds(std::shared_ptr<AdNetwork> network);
    ~MediationAds();
    MediationAds(const MediationAds&) = delete;
    MediationAds& operator=(const MediationAds&) = delete;

    void SetCreativeDebuggerEnabled(bool enabled) { creativeDebugger_ = enabled; }
    void SetSdkKey(const std::string& key) { network_->SetSdkKey(key); }
    void InitializeSdk() { network_->Initialize(); }
    bool IsInitialized() const { return network_->IsInitialized(); }
    void ShowMediationDebugger() { ++mediationDebuggerShown_; }

    void CreateBanner(const std::string& adUnitId, AdViewPosition position);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    void DestroyBanner(const std::string& adUnitId);
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value);
    void SetBannerWidth(const std::string& adUnitId, int width);
    void SetBannerBackgroundColor(const std::string& adUnitId, float r, float g, float b, float a);

    void CreateMRec(const std::string& adUnitId, AdViewPosition position);
    void UpdateMRecPosition(const std::string& adUnitId, AdViewPosition position);
    void ShowMRec(const std::string& adUnitId);
    void HideMRec(const std::string& adUnitId);
    void LoadMRec(const std::string& adUnitId);
    void StartMRecAutoRefresh(const std::string& adUnitId);
    void StopMRecAutoRefresh(const std::string& adUnitId);

    void LoadInterstitial(const std::string& adUnitId);
    bool IsInterstitialReady(const std::string& adUnitId) const;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement);
    void LoadRewardedAd(const std::string& adUnitId);
    bool IsRewardedAdReady(const std::string& adUnitId) const;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement);
    void LoadAppOpenAd(const std::string& adUnitId);
    bool IsAppOpenAdReady(const std::string& adUnitId) const;
    void ShowAppOpenAd(const std::string& adUnitId, const std::string& placement);

    Callback<> OnSdkInitializedEvent;
    // Sticky: runs on the next Update when the SDK is already initialised.
    int AddSdkInitializedHandler(std::function<void()> handler);
    void RemoveSdkInitializedHandler(int id);

    FormatCallbacks Banner, MRec, Interstitial, Rewarded, AppOpen, RewardedInterstitial;

    // Inspection.
    bool CreativeDebuggerEnabled() const { return creativeDebugger_; }
    int MediationDebuggerShown() const { return mediationDebuggerShown_; }
    AdNetwork& Network() { return *network_; }

private:
    void OnEvent(const AdEvent& event);
    FormatCallbacks& For(AdFormat format);
    static const char* FormatLabel(AdFormat format);

    std::shared_ptr<AdNetwork> network_;
    int listener_ = 0;
    bool creativeDebugger_ = false;
    int mediationDebuggerShown_ = 0;
    std::map<int, bool> cancelledInitHandlers_;
    std::set<std::string> units_;  // the ad units this SDK has asked about
};

BannerPosition ToNetworkPosition(AdViewPosition position);

}  // namespace Platform::Sdk::Mediation
