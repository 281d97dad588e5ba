#include "platform/sdk/AdNetwork.h"

#include <algorithm>
#include <utility>

namespace Platform::Sdk {

const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded";
        case AdFormat::AppOpen:
            return "AOA";
        case AdFormat::MRec:
            return "MREC";
    }
    return "Unknown";
}

const char* ToString(AdEventType type) {
    switch (type) {
        case AdEventType::Initialized:
            return "Initialized";
        case AdEventType::Loaded:
            return "Loaded";
        case AdEventType::LoadFailed:
            return "LoadFailed";
        case AdEventType::Displayed:
            return "Displayed";
        case AdEventType::DisplayFailed:
            return "DisplayFailed";
        case AdEventType::Paid:
            return "Paid";
        case AdEventType::Rewarded:
            return "Rewarded";
        case AdEventType::Closed:
            return "Closed";
        case AdEventType::Clicked:
            return "Clicked";
    }
    return "Unknown";
}

AdNetwork::AdNetwork(AdNetworkOptions options, Clock realTime)
    : options_(std::move(options)), now_(std::move(realTime)), random_(options_.seed) {}

AdEvent AdNetwork::Event(AdEventType type, AdFormat format, const std::string& unitId,
                         std::string message) const {
    return AdEvent{type, format, unitId, std::move(message), 0, ""};
}

void AdNetwork::Queue(double delay, AdEvent event) {
    pending_.push_back(Pending{now_() + delay, frame_, std::move(event)});
}

void AdNetwork::Initialize() {
    if (initialized_ || initializing_) return;
    initializing_ = true;
    Queue(options_.initializeSeconds, Event(AdEventType::Initialized, AdFormat::Banner, ""));
}

void AdNetwork::Load(AdFormat format, const std::string& unitId) {
    if (unitId.empty()) {
        Queue(0, Event(AdEventType::LoadFailed, format, unitId, "no ad unit id"));
        return;
    }
    if (!initialized_) {
        Queue(0, Event(AdEventType::LoadFailed, format, unitId, "the network is not initialised"));
        return;
    }
    if (loading_[unitId] || ready_.count(unitId)) return;  // one ad per unit
    loading_[unitId] = true;
    AdUnitBehaviour& unit = units_[unitId];
    bool fills;
    if (!unit.loads.empty()) {
        fills = unit.loads.front() == LoadStep::Fill;
        unit.loads.pop_front();
    } else {
        fills = std::uniform_real_distribution<double>(0.0, 1.0)(random_) < unit.fillRate;
    }
    Queue(options_.loadSeconds, fills ? Event(AdEventType::Loaded, format, unitId)
                                      : Event(AdEventType::LoadFailed, format, unitId, "no fill"));
}

bool AdNetwork::IsReady(const std::string& unitId) const {
    return ready_.count(unitId) > 0;
}

void AdNetwork::Show(const std::string& unitId) {
    auto found = ready_.find(unitId);
    const AdFormat format = found != ready_.end() ? found->second : AdFormat::Interstitial;
    if (fullScreen_) {
        Queue(0, Event(AdEventType::DisplayFailed, format, unitId,
                       "another full-screen ad is showing"));
        return;
    }
    if (found == ready_.end()) {
        Queue(0, Event(AdEventType::DisplayFailed, format, unitId, "no ad loaded"));
        return;
    }
    ready_.erase(found);
    AdUnitBehaviour& unit = units_[unitId];
    ShowStep step = unit.displayFails ? ShowStep::DisplayFailure
                                      : (unit.viewerSkips ? ShowStep::Skip : ShowStep::Watch);
    if (!unit.shows.empty()) {
        step = unit.shows.front();
        unit.shows.pop_front();
    }
    if (step == ShowStep::DisplayFailure) {
        Queue(0, Event(AdEventType::DisplayFailed, format, unitId, "the ad failed to display"));
        return;
    }
    const bool watched = step == ShowStep::Watch;
    fullScreen_ = FullScreen{unitId, format,
                             now_() + (watched ? unit.watchSeconds : unit.skipSeconds), watched};
    Queue(0, Event(AdEventType::Displayed, format, unitId));
    AdEvent paid = Event(AdEventType::Paid, format, unitId);
    paid.revenue = unit.revenue;
    paid.currency = options_.currency;
    Queue(0, paid);
}

double AdNetwork::CountdownRemaining() const {
    if (!fullScreen_) return 0;
    return std::max(0.0, fullScreen_->closesAt - now_());
}

bool AdNetwork::Close() {
    if (!fullScreen_ || !fullScreen_->displayed || CountdownRemaining() > 0) return false;
    const FullScreen ended = *fullScreen_;
    fullScreen_.reset();
    if (ended.watched && ended.format == AdFormat::Rewarded)
        Queue(0, Event(AdEventType::Rewarded, ended.format, ended.unitId));
    Queue(0, Event(AdEventType::Closed, ended.format, ended.unitId));
    return true;
}

void AdNetwork::ShowBanner(const std::string& unitId, BannerPosition position, int width,
                           int height) {
    BannerState& banner = banners_[unitId];
    banner.position = position;
    banner.width = width;
    banner.height = height;
    banner.visible = true;
    if (!banner.loaded && !loading_[unitId]) {
        loading_[unitId] = true;
        Queue(options_.loadSeconds, Event(AdEventType::Loaded, AdFormat::Banner, unitId));
    }
}

void AdNetwork::HideBanner(const std::string& unitId) {
    if (auto found = banners_.find(unitId); found != banners_.end()) found->second.visible = false;
}

void AdNetwork::DestroyBanner(const std::string& unitId) {
    banners_.erase(unitId);
}

void AdNetwork::Deliver(const AdEvent& event) {
    switch (event.type) {
        case AdEventType::Initialized:
            initialized_ = true;
            initializing_ = false;
            break;
        case AdEventType::Loaded:
            loading_[event.unitId] = false;
            if (event.format == AdFormat::Banner) {
                auto found = banners_.find(event.unitId);
                if (found == banners_.end()) return;  // destroyed while loading
                found->second.loaded = true;
            } else {
                ready_[event.unitId] = event.format;
            }
            break;
        case AdEventType::LoadFailed:
            loading_[event.unitId] = false;
            break;
        case AdEventType::Displayed:
            if (fullScreen_ && fullScreen_->unitId == event.unitId) fullScreen_->displayed = true;
            break;
        default:
            break;
    }
    history_.push_back(event);
    if (listener_) listener_(event);
}

void AdNetwork::Update() {
    ++frame_;
    const double now = now_();
    // Due events in the order they were queued; a listener may queue more (for a later frame).
    std::vector<Pending> due;
    auto split = std::stable_partition(pending_.begin(), pending_.end(), [&](const Pending& p) {
        return !(p.due <= now && p.frame < frame_);
    });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
    pending_.erase(split, pending_.end());
    for (const auto& p : due) Deliver(p.event);

    if (options_.scriptedViewer && fullScreen_ && fullScreen_->displayed &&
        now >= fullScreen_->closesAt)
        Close();
}

}  // namespace Platform::Sdk
