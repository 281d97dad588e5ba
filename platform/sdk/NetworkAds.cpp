/*
 * Wraps the network in objects: banner views keyed by a text view id and full-screen ads keyed by
 * a numeric ad id. Loading a full-screen ad leaves a completion in pendingLoads_; OnEvent finds it
 * by ad id and runs it, and on success it creates the ad object. views_ and ads_ hold weak
 * pointers, so callers own what they are given, while loadingViews_ holds a banner strongly during
 * its load. Views and ads keep a reference to the NetworkAds object, which must outlive them.
 */
#include "platform/sdk/NetworkAds.h"

#include <utility>

namespace Platform::Sdk::Network {

// The position set here is smaller than the mediation one, with no left or right centre. A value
// outside the enumerators becomes Bottom.
BannerPosition ToNetworkPosition(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return BannerPosition::Top;
        case AdPosition::Bottom:
            return BannerPosition::Bottom;
        case AdPosition::TopLeft:
            return BannerPosition::TopLeft;
        case AdPosition::TopRight:
            return BannerPosition::TopRight;
        case AdPosition::BottomLeft:
            return BannerPosition::BottomLeft;
        case AdPosition::BottomRight:
            return BannerPosition::BottomRight;
        case AdPosition::Center:
            return BannerPosition::Center;
    }
    return BannerPosition::Bottom;
}

// ---- Banner views ----

BannerView::BannerView(NetworkAds& sdk, std::string viewId, std::string unitId)
    : sdk_(sdk), viewId_(std::move(viewId)), unitId_(std::move(unitId)) {}

void BannerView::LoadAd(const AdRequest& request) {
    // Needs a view owned by a shared_ptr, as CreateBannerView makes it. The entry keeps the view
    // alive until the load answers, even if the caller lets go; a second load before then reuses
    // the same entry.
    sdk_.loadingViews_[viewId_] = shared_from_this();
    sdk_.network_->LoadBanner(viewId_, request.extras);
}
void BannerView::Show() {
    sdk_.network_->ShowBannerView(viewId_);
}
void BannerView::Hide() {
    sdk_.network_->HideBanner(viewId_);
}
void BannerView::Destroy() {
    sdk_.network_->DestroyBanner(viewId_);
}
void BannerView::SetPosition(AdPosition position) {
    sdk_.network_->SetBannerPosition(viewId_, ToNetworkPosition(position));
}

// ---- Full-screen ads ----

bool FullScreenAd::CanShowAd() const {
    // Asks about this one ad id, not the unit, so two ads loaded for the same unit are judged
    // separately.
    return sdk_.network_->IsAdReady(adId_);
}
// Once the entry is gone, OnEvent finds no ad for later events and drops them, so the callbacks
// stay silent. The object itself lives as long as someone holds it.
void FullScreenAd::Destroy() {
    sdk_.network_->DestroyAd(adId_);
    sdk_.ads_.erase(adId_);
}

void InterstitialAd::Load(NetworkAds& sdk, const std::string& unitId, const AdRequest&,
                          Loaded onLoaded) {
    // The completion is stored after LoadAd because it is keyed by the id LoadAd returns. This
    // relies on answers coming in a later network update: one given inside LoadAd would find no
    // entry and be dropped.
    const std::uint64_t adId = sdk.network_->LoadAd(AdFormat::Interstitial, unitId);
    NetworkAds* owner = &sdk;
    sdk.pendingLoads_[adId] = {
        AdFormat::Interstitial, [owner, onLoaded = std::move(onLoaded)](
                                    std::uint64_t id, const std::optional<AdError>& error) {
            if (error) {
                if (onLoaded) onLoaded(nullptr, error);
                return;
            }
            // The inherited constructor is not public, so make_shared could not call it; new works
            // inside this static member.
            std::shared_ptr<InterstitialAd> ad(new InterstitialAd(*owner, id));
            // Registered before onLoaded runs, so a Show made from that callback already has its
            // events routed. The entry is weak: if onLoaded does not keep the pointer, the ad is
            // gone once this completion ends.
            owner->ads_[id] = ad;
            if (onLoaded) onLoaded(ad, std::nullopt);
        }};
}

void InterstitialAd::Show() {
    sdk_.network_->ShowAd(adId_);
}

// Follows the same steps as the interstitial load. The reward callback is not part of loading; it
// is given to Show.
void RewardedAd::Load(NetworkAds& sdk, const std::string& unitId, const AdRequest&,
                      Loaded onLoaded) {
    const std::uint64_t adId = sdk.network_->LoadAd(AdFormat::Rewarded, unitId);
    NetworkAds* owner = &sdk;
    sdk.pendingLoads_[adId] = {AdFormat::Rewarded,
                               [owner, onLoaded = std::move(onLoaded)](
                                   std::uint64_t id, const std::optional<AdError>& error) {
                                   if (error) {
                                       if (onLoaded) onLoaded(nullptr, error);
                                       return;
                                   }
                                   std::shared_ptr<RewardedAd> ad(new RewardedAd(*owner, id));
                                   owner->ads_[id] = ad;
                                   if (onLoaded) onLoaded(ad, std::nullopt);
                               }};
}

void AppOpenAd::Load(NetworkAds& sdk, const std::string& unitId, const AdRequest&,
                     Loaded onLoaded) {
    const std::uint64_t adId = sdk.network_->LoadAd(AdFormat::AppOpen, unitId);
    NetworkAds* owner = &sdk;
    sdk.pendingLoads_[adId] = {AdFormat::AppOpen,
                               [owner, onLoaded = std::move(onLoaded)](
                                   std::uint64_t id, const std::optional<AdError>& error) {
                                   if (error) {
                                       if (onLoaded) onLoaded(nullptr, error);
                                       return;
                                   }
                                   std::shared_ptr<AppOpenAd> ad(new AppOpenAd(*owner, id));
                                   // Stored as a base-class pointer, so from here on OnEvent
                                   // treats it like the other full-screen ads.
                                   owner->ads_[id] = ad;
                                   if (onLoaded) onLoaded(ad, std::nullopt);
                               }};
}

void AppOpenAd::Show() {
    sdk_.network_->ShowAd(adId_);
}

void RewardedAd::Show(std::function<void(const Reward&)> onUserEarnedReward) {
    // Stored before the show starts, so the Rewarded event finds it. Another Show replaces the
    // earlier callback.
    onReward_ = std::move(onUserEarnedReward);
    sdk_.network_->ShowAd(adId_);
}

// ---- The SDK object ----

NetworkAds::NetworkAds(std::shared_ptr<AdNetwork> network) : network_(std::move(network)) {
    listener_ = network_->AddListener([this](const AdEvent& e) { OnEvent(e); });
}

NetworkAds::~NetworkAds() {
    // The listener captured a plain this, and the shared network may live on after this object.
    network_->RemoveListener(listener_);
}

void NetworkAds::Initialize(std::function<void()> onInitialized) {
    if (network_->IsInitialized()) {
        // Posted and not called directly, so callers see the same order whether or not the network
        // was already up: Initialize returns first, the callback comes later.
        network_->Post(std::move(onInitialized));
        return;
    }
    // Queued before the network starts. Several callers may wait here together; one Initialized
    // event runs them in the order they came.
    initHandlers_.push_back(std::move(onInitialized));
    network_->Initialize();
}

std::shared_ptr<BannerView> NetworkAds::CreateBannerView(const std::string& unitId, AdSize size,
                                                         AdPosition position) {
    // The counter keeps several views of one unit apart: on a new object, two views of "home"
    // become "home#1" and "home#2".
    const std::string viewId = unitId + "#" + std::to_string(nextView_++);
    auto view = std::make_shared<BannerView>(*this, viewId, unitId);
    // Only a non-adaptive 300 by 250 size counts as a medium rectangle; an adaptive size with the
    // same numbers is still created as a Banner.
    network_->CreateBanner(viewId, unitId, ToNetworkPosition(position), size.width, size.height,
                           size.IsMediumRectangle() ? AdFormat::MRec : AdFormat::Banner);
    network_->ShowBannerView(viewId);  // a new view is shown until hidden
    views_[viewId] = view;
    return view;
}

void NetworkAds::OnBannerEvent(const AdEvent& e) {
    std::shared_ptr<BannerView> view;
    if (auto found = views_.find(e.viewId); found != views_.end()) view = found->second.lock();
    if (e.type == AdEventType::Loaded || e.type == AdEventType::LoadFailed) {
        // The load's answer reaches the view that asked, destroyed or not.
        if (auto loading = loadingViews_.find(e.viewId); loading != loadingViews_.end()) {
            if (!view) view = loading->second;
            // The local view still holds the object, so it lives through the switch below. Erasing
            // before the callback lets the callback call LoadAd again without losing the new
            // entry.
            loadingViews_.erase(loading);
        }
    }
    // Reached with null when the caller has released the view and no load holds it, or when the
    // view id was not made by this object.
    if (!view) return;
    switch (e.type) {
        case AdEventType::Loaded:
            if (view->OnBannerAdLoaded) view->OnBannerAdLoaded();
            break;
        case AdEventType::LoadFailed:
            if (view->OnBannerAdLoadFailed) view->OnBannerAdLoadFailed(AdError{e.message});
            break;
        case AdEventType::Clicked:
            if (view->OnAdClicked) view->OnAdClicked();
            break;
        case AdEventType::Paid:
            if (view->OnAdPaid) view->OnAdPaid(AdValue{e.revenue, e.currency});
            break;
        default:
            break;
    }
}

void NetworkAds::OnEvent(const AdEvent& e) {
    if (e.type == AdEventType::Initialized) {
        // The list is taken out first, so a handler that calls Initialize does not change the
        // vector being walked, and each handler runs once.
        auto handlers = std::move(initHandlers_);
        initHandlers_.clear();
        for (auto& handler : handlers)
            if (handler) handler();
        return;
    }
    // A view id marks a banner event; everything below deals with full-screen ads found by ad id.
    if (!e.viewId.empty()) {
        OnBannerEvent(e);
        return;
    }
    if (e.type == AdEventType::Loaded || e.type == AdEventType::LoadFailed) {
        auto pending = pendingLoads_.find(e.adId);
        // No entry means that this object did not ask for the load, or that it has been answered
        // already.
        if (pending == pendingLoads_.end()) return;
        // Taken out and erased before the call, because done may start another load and so change
        // the map.
        auto done = std::move(pending->second.done);
        pendingLoads_.erase(pending);
        if (e.type == AdEventType::Loaded)
            done(e.adId, std::nullopt);
        else
            done(e.adId, AdError{e.message});
        return;
    }
    auto found = ads_.find(e.adId);
    if (found == ads_.end()) return;
    // The lock holds the ad for the whole switch, so a callback may call Destroy or drop the
    // caller's last pointer.
    auto ad = found->second.lock();
    if (!ad) return;
    switch (e.type) {
        case AdEventType::Displayed:
            if (ad->OnAdFullScreenContentOpened) ad->OnAdFullScreenContentOpened();
            if (ad->OnAdImpressionRecorded) ad->OnAdImpressionRecorded();
            break;
        case AdEventType::DisplayFailed:
            if (ad->OnAdFullScreenContentFailed)
                ad->OnAdFullScreenContentFailed(AdError{e.message});
            break;
        case AdEventType::Paid:
            if (ad->OnAdPaid) ad->OnAdPaid(AdValue{e.revenue, e.currency});
            break;
        case AdEventType::Clicked:
            if (ad->OnAdClicked) ad->OnAdClicked();
            break;
        case AdEventType::Rewarded:
            // ads_ knows only the base type, so the cast finds the ad that can hold a reward
            // callback; it gives null for the other kinds. The reward passed on is the default
            // one, type "reward" and amount 1.
            if (auto* rewarded = dynamic_cast<RewardedAd*>(ad.get());
                rewarded && rewarded->onReward_)
                rewarded->onReward_(Reward{});
            break;
        // Closing leaves the ad in ads_; only Destroy erases it.
        case AdEventType::Closed:
            if (ad->OnAdFullScreenContentClosed) ad->OnAdFullScreenContentClosed();
            break;
        default:
            break;
    }
}

}  // namespace Platform::Sdk::Network
