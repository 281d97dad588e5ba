/*
 * Turns calls addressed by ad unit id into calls on the shared network, and the network's events
 * back into callback lists per format. Creating or loading a unit records its id in units_, and
 * OnEvent drops ad events whose unit is not in that set. The listener added by the constructor
 * feeds OnEvent until the destructor removes it. Readiness is asked of the network each time and
 * is not cached here.
 */
#include "platform/sdk/MediationAds.h"

namespace Platform::Sdk::Mediation {

// Spelled out case by case because the two enumerations use different names: TopCenter becomes
// Top, Centered becomes Center and BottomCenter becomes Bottom. A value outside the enumerators
// ends up at Bottom.
BannerPosition ToNetworkPosition(AdViewPosition position) {
    switch (position) {
        case AdViewPosition::TopLeft:
            return BannerPosition::TopLeft;
        case AdViewPosition::TopCenter:
            return BannerPosition::Top;
        case AdViewPosition::TopRight:
            return BannerPosition::TopRight;
        case AdViewPosition::CenterLeft:
            return BannerPosition::CenterLeft;
        case AdViewPosition::Centered:
            return BannerPosition::Center;
        case AdViewPosition::CenterRight:
            return BannerPosition::CenterRight;
        case AdViewPosition::BottomLeft:
            return BannerPosition::BottomLeft;
        case AdViewPosition::BottomCenter:
            return BannerPosition::Bottom;
        case AdViewPosition::BottomRight:
            return BannerPosition::BottomRight;
    }
    return BannerPosition::Bottom;
}

MediationAds::MediationAds(std::shared_ptr<AdNetwork> network) : network_(std::move(network)) {
    // The lambda holds a plain this, so the listener id has to be kept for the destructor. Copying
    // is deleted in the class, which keeps one id with one object.
    listener_ = network_->AddListener([this](const AdEvent& e) { OnEvent(e); });
}

MediationAds::~MediationAds() {
    // The network is shared and may outlive this object; without this it would go on calling into
    // a destroyed one.
    network_->RemoveListener(listener_);
}

// Handlers receive this text in AdInfo::AdFormat, so an interstitial arrives as "INTER" and not
// under its enumerator's name.
const char* MediationAds::FormatLabel(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::AppOpen:
            return "APPOPEN";
        case AdFormat::MRec:
            return "MREC";
    }
    return "UNKNOWN";
}

// Returns the public member itself and not a copy, so OnEvent invokes the lists that callers added
// to. A format outside the enumerators falls back to Banner.
FormatCallbacks& MediationAds::For(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return Banner;
        case AdFormat::MRec:
            return MRec;
        case AdFormat::Interstitial:
            return Interstitial;
        case AdFormat::Rewarded:
            return Rewarded;
        case AdFormat::AppOpen:
            return AppOpen;
    }
    return Banner;
}

int MediationAds::AddSdkInitializedHandler(std::function<void()> handler) {
    // The handler joins the list even when the SDK is already up, because the list is what
    // supplies the id.
    const int id = OnSdkInitializedEvent.Add(handler);
    if (network_->IsInitialized()) {
        // The SDK's initialised answer has come and gone: this handler gets it on the next
        // Update, unless removed before.
        network_->Post([this, id, handler] {
            // Cancellation is checked when the task runs, not when it is posted: if id 3 is
            // removed in between, it is found in the map and its handler is skipped.
            if (!cancelledInitHandlers_.count(id) && handler) handler();
        });
    }
    return id;
}

// A handler can wait in two places, the event's list and a posted task, so removal covers both.
// Callback ids only count up, so a cancelled id does not block a handler added later.
void MediationAds::RemoveSdkInitializedHandler(int id) {
    OnSdkInitializedEvent.Remove(id);
    cancelledInitHandlers_[id] = true;
}

// The unit id is passed as both view id and unit id, which is why a unit has one view here.
// Creation also starts the first load; showing is a separate call.
void MediationAds::CreateBanner(const std::string& id, AdViewPosition position) {
    units_.insert(id);
    network_->CreateBanner(id, id, ToNetworkPosition(position), 320, 50, AdFormat::Banner);
    network_->LoadBanner(id);
}
void MediationAds::ShowBanner(const std::string& id) {
    units_.insert(id);
    network_->ShowBannerView(id);
}
void MediationAds::HideBanner(const std::string& id) {
    network_->HideBanner(id);
}
void MediationAds::DestroyBanner(const std::string& id) {
    network_->DestroyBanner(id);
}
void MediationAds::SetBannerExtraParameter(const std::string& id, const std::string& key,
                                           const std::string& value) {
    network_->SetBannerExtra(id, key, value);
}
void MediationAds::SetBannerWidth(const std::string& id, int width) {
    network_->SetBannerWidth(id, width);
}
// The colour travels as one text extra with six decimals per channel: 1, 0, 0, 0.5 becomes
// "1.000000,0.000000,0.000000,0.500000".
void MediationAds::SetBannerBackgroundColor(const std::string& id, float r, float g, float b,
                                            float a) {
    network_->SetBannerExtra(id, "background",
                             std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) +
                                 "," + std::to_string(a));
}

// Takes the same path as CreateBanner, but with a 300 by 250 size and the MRec format, the value
// For uses to pick the MRec callbacks.
void MediationAds::CreateMRec(const std::string& id, AdViewPosition position) {
    units_.insert(id);
    network_->CreateBanner(id, id, ToNetworkPosition(position), 300, 250, AdFormat::MRec);
    network_->LoadBanner(id);
}
void MediationAds::UpdateMRecPosition(const std::string& id, AdViewPosition position) {
    network_->SetBannerPosition(id, ToNetworkPosition(position));
}
void MediationAds::ShowMRec(const std::string& id) {
    network_->ShowBannerView(id);
}
void MediationAds::HideMRec(const std::string& id) {
    network_->HideBanner(id);
}
// CreateMRec has already asked for one load; this asks for another on the same view.
void MediationAds::LoadMRec(const std::string& id) {
    units_.insert(id);
    network_->LoadBanner(id);
}
void MediationAds::StartMRecAutoRefresh(const std::string& id) {
    network_->SetBannerAutoRefresh(id, true);
}
void MediationAds::StopMRecAutoRefresh(const std::string& id) {
    network_->SetBannerAutoRefresh(id, false);
}

void MediationAds::LoadInterstitial(const std::string& id) {
    units_.insert(id);
    network_->Load(AdFormat::Interstitial, id);
}
// The network is asked by unit id alone, without a format, so the three readiness methods give the
// same answer for the same id.
bool MediationAds::IsInterstitialReady(const std::string& id) const {
    return network_->IsReady(id);
}
// Recording the unit here too lets the show's events through the filter even when the load was not
// made through this object.
void MediationAds::ShowInterstitial(const std::string& id, const std::string& placement) {
    units_.insert(id);
    network_->Show(id, placement);
}
void MediationAds::LoadRewardedAd(const std::string& id) {
    units_.insert(id);
    network_->Load(AdFormat::Rewarded, id);
}
bool MediationAds::IsRewardedAdReady(const std::string& id) const {
    return network_->IsReady(id);
}
void MediationAds::ShowRewardedAd(const std::string& id, const std::string& placement) {
    units_.insert(id);
    network_->Show(id, placement);
}
void MediationAds::LoadAppOpenAd(const std::string& id) {
    units_.insert(id);
    network_->Load(AdFormat::AppOpen, id);
}
bool MediationAds::IsAppOpenAdReady(const std::string& id) const {
    return network_->IsReady(id);
}
void MediationAds::ShowAppOpenAd(const std::string& id, const std::string& placement) {
    units_.insert(id);
    network_->Show(id, placement);
}

void MediationAds::OnEvent(const AdEvent& e) {
    // Handled before the unit filter, because initialisation concerns the whole SDK and not one ad
    // unit.
    if (e.type == AdEventType::Initialized) {
        OnSdkInitializedEvent.Invoke();
        return;
    }
    // The network serves other SDKs too: only this SDK's own units answer here.
    if (!units_.count(e.unitId)) return;
    // Filled by position, so the order must follow the fields of AdInfo. Several neighbours are
    // strings, and swapping two of them would still compile.
    AdInfo info{
        e.unitId,  FormatLabel(e.format),         e.networkName, e.networkPlacement, e.placement,
        e.revenue, static_cast<long>(e.latencyMs)};
    // Built for each ad event, though only the two failure cases pass it on: a failed load carries
    // code 204, a failed display -1.
    ErrorInfo error{e.type == AdEventType::LoadFailed ? 204 : -1, e.message,
                    static_cast<long>(e.latencyMs)};
    FormatCallbacks& callbacks = For(e.format);
    switch (e.type) {
        case AdEventType::Loaded:
            callbacks.OnAdLoaded.Invoke(e.unitId, info);
            break;
        case AdEventType::LoadFailed:
            callbacks.OnAdLoadFailed.Invoke(e.unitId, error);
            break;
        case AdEventType::Displayed:
            callbacks.OnAdDisplayed.Invoke(e.unitId, info);
            break;
        case AdEventType::DisplayFailed:
            callbacks.OnAdDisplayFailed.Invoke(e.unitId, error, info);
            break;
        case AdEventType::Paid:
            callbacks.OnAdRevenuePaid.Invoke(e.unitId, info);
            break;
        case AdEventType::Rewarded:
            // The event's own data does not set the reward: handlers get the defaults, label
            // "reward" and amount 1.
            callbacks.OnAdReceivedReward.Invoke(e.unitId, Reward{}, info);
            break;
        case AdEventType::Closed:
            callbacks.OnAdHidden.Invoke(e.unitId, info);
            break;
        case AdEventType::Clicked:
            callbacks.OnAdClicked.Invoke(e.unitId, info);
            break;
        default:
            break;
    }
}

}  // namespace Platform::Sdk::Mediation
