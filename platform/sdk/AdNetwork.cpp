/*
 * Simulates an ad network inside the process, with outcomes taken from per-unit settings, scripts
 * and a seeded random generator. Requests answer through queued AdEvents that carry a due time and
 * the current frame; a later Update passes them to Deliver, which changes the state and then tells
 * the listeners. Initialized has to be delivered before loads outside banner views can fill. A
 * loaded ad waits in ready_, moves to fullScreen_ when shown and leaves through Close. Banner
 * views live in their own map by view id.
 */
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

// Members are initialised in declaration order, so options_ has to be declared ahead of random_,
// which reads the seed from it. The parameter has been moved from by then.
AdNetwork::AdNetwork(AdNetworkOptions options, Clock realTime)
    : options_(std::move(options)), now_(std::move(realTime)), random_(options_.seed) {}

// Id 0 marks the one listener set here: it is replaced in place, or put at the front so that it
// hears events first. An empty function silences it, since Deliver skips those.
void AdNetwork::SetListener(std::function<void(const AdEvent&)> listener) {
    for (auto& [id, handler] : listeners_)
        if (id == 0) {
            handler = std::move(listener);
            return;
        }
    listeners_.insert(listeners_.begin(), {0, std::move(listener)});
}

int AdNetwork::AddListener(std::function<void(const AdEvent&)> listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void AdNetwork::RemoveListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
        if (it->first == id) {
            listeners_.erase(it);
            return;
        }
}

// Runs in the next Update, not now: posted in frame 5, it goes when Update raises frame_ to 6. A
// task posted by that task is stamped 6 and waits for 7.
void AdNetwork::Post(std::function<void()> task) {
    posted_.emplace_back(frame_, std::move(task));
}

AdEvent AdNetwork::Event(AdEventType type, AdFormat format, const std::string& unitId,
                         std::string message) const {
    AdEvent event;
    event.type = type;
    event.format = format;
    event.unitId = unitId;
    event.message = std::move(message);
    if (auto found = units_.find(unitId); found != units_.end()) {
        event.networkName = found->second.networkName;
        event.networkPlacement = found->second.networkPlacement;
    } else {
        const AdUnitBehaviour defaults;
        event.networkName = defaults.networkName;
        event.networkPlacement = defaults.networkPlacement;
    }
    return event;
}

// The frame stamp keeps an event with delay 0 from arriving inside the call that caused it, or in
// an Update already under way.
void AdNetwork::Queue(double delay, AdEvent event) {
    pending_.push_back(Pending{now_() + delay, frame_, std::move(event)});
}

void AdNetwork::Initialize() {
    // initializing_ covers the gap until the event is delivered, so a second call queues nothing.
    if (initialized_ || initializing_) return;
    initializing_ = true;
    Queue(options_.initializeSeconds, Event(AdEventType::Initialized, AdFormat::Banner, ""));
}

bool AdNetwork::Fills(AdUnitBehaviour& unit) {
    // Scripted steps go first, one used up per load; the random draw serves when none are left. It
    // lies in [0, 1), so fillRate 1 fills every time and 0 never does.
    if (!unit.loads.empty()) {
        const bool fills = unit.loads.front() == LoadStep::Fill;
        unit.loads.pop_front();
        return fills;
    }
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < unit.fillRate;
}

std::uint64_t AdNetwork::StartLoad(AdFormat format, const std::string& unitId) {
    const std::uint64_t adId = nextAdId_++;
    if (unitId.empty() || !initialized_) {
        AdEvent failed = Event(AdEventType::LoadFailed, format, unitId,
                               unitId.empty() ? "no ad unit id" : "the network is not initialised");
        failed.adId = adId;
        failed.consent = consent_;
        Queue(0, failed);
        return adId;
    }
    // Deliver lowers this when the answer arrives; until then Load refuses another request for the
    // unit.
    ++loading_[unitId];
    unitFormats_[unitId] = format;
    // Decided now, not when the answer falls due, so changing the unit's settings in between has
    // no effect on this load.
    const bool fills = Fills(units_[unitId]);
    AdEvent answer = fills ? Event(AdEventType::Loaded, format, unitId)
                           : Event(AdEventType::LoadFailed, format, unitId, "no fill");
    answer.adId = adId;
    // The configured delay in milliseconds, not a measured one: 0.25 s gives 250.
    answer.latencyMs = options_.loadSeconds * 1000.0;
    answer.consent = consent_;
    Queue(options_.loadSeconds, answer);
    return adId;
}

// A result of 0 means nothing was started and no event will follow. An empty unit id or an
// uninitialised network passes the check, so that StartLoad reports the failure as an event.
std::uint64_t AdNetwork::Load(AdFormat format, const std::string& unitId) {
    if (!unitId.empty() && initialized_ && (loading_[unitId] > 0 || IsReady(unitId)))
        return 0;  // one ad per unit
    return StartLoad(format, unitId);
}

// Skips the check in Load, so one unit can hold several ads, told apart by ad id.
std::uint64_t AdNetwork::LoadAd(AdFormat format, const std::string& unitId) {
    return StartLoad(format, unitId);
}

bool AdNetwork::IsReady(const std::string& unitId) const {
    for (const auto& [adId, ad] : ready_)
        if (ad.unitId == unitId) return true;
    return false;
}

bool AdNetwork::IsAdReady(std::uint64_t adId) const {
    return ready_.count(adId) > 0;
}

void AdNetwork::DestroyAd(std::uint64_t adId) {
    ready_.erase(adId);
}

void AdNetwork::Show(const std::string& unitId, const std::string& placement) {
    for (const auto& [adId, ad] : ready_)
        if (ad.unitId == unitId) {
            ShowAd(adId, placement);
            // ShowAd may have erased the entry this loop stands on, so the loop must end here.
            return;
        }
    AdEvent failed =
        Event(AdEventType::DisplayFailed, AdFormat::Interstitial, unitId, "no ad loaded");
    failed.placement = placement;
    Queue(0, failed);
}

void AdNetwork::ShowAd(std::uint64_t adId, const std::string& placement) {
    auto found = ready_.find(adId);
    const std::string unitId = found != ready_.end() ? found->second.unitId : "";
    const AdFormat format = found != ready_.end() ? found->second.format : AdFormat::Interstitial;
    auto fail = [&](const char* message) {
        AdEvent failed = Event(AdEventType::DisplayFailed, format, unitId, message);
        failed.adId = adId;
        failed.placement = placement;
        Queue(0, failed);
    };
    if (found == ready_.end()) return fail("no ad loaded");
    // Checked before the erase, so an ad refused here stays ready; a display failure further down
    // uses the ad up.
    if (fullScreen_) return fail("another full-screen ad is showing");
    ready_.erase(found);
    AdUnitBehaviour& unit = units_[unitId];
    // The unit's flags give the default, displayFails ahead of viewerSkips; a scripted step, if
    // one is left, overrides both.
    ShowStep step = unit.displayFails ? ShowStep::DisplayFailure
                                      : (unit.viewerSkips ? ShowStep::Skip : ShowStep::Watch);
    if (!unit.shows.empty()) {
        step = unit.shows.front();
        unit.shows.pop_front();
    }
    if (step == ShowStep::DisplayFailure) return fail("the ad failed to display");
    const bool watched = step == ShowStep::Watch;
    // Blocks other full-screen ads at once, though Close has to wait until Deliver marks this one
    // displayed. The countdown starts here too: shown at 100 with 30 watch seconds, closesAt is
    // 130.
    fullScreen_ = FullScreen{
        unitId, adId, placement, format, now_() + (watched ? unit.watchSeconds : unit.skipSeconds),
        watched};
    AdEvent displayed = Event(AdEventType::Displayed, format, unitId);
    displayed.adId = adId;
    displayed.placement = placement;
    Queue(0, displayed);
    // Queued after Displayed with the same delay, and Update keeps that order. A skipped ad pays
    // as well.
    AdEvent paid = displayed;
    paid.type = AdEventType::Paid;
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
    // Copied because the reset destroys the original. From then on another ad can be shown, even
    // though Closed is still queued.
    const FullScreen ended = *fullScreen_;
    fullScreen_.reset();
    AdEvent closed = Event(AdEventType::Closed, ended.format, ended.unitId);
    closed.adId = ended.adId;
    closed.placement = ended.placement;
    // The reward is queued ahead of Closed, and a skipped ad gives none.
    if (ended.watched && ended.format == AdFormat::Rewarded) {
        AdEvent rewarded = closed;
        rewarded.type = AdEventType::Rewarded;
        Queue(0, rewarded);
    }
    Queue(0, closed);
    return true;
}

void AdNetwork::CreateBanner(const std::string& viewId, const std::string& unitId,
                             BannerPosition position, int width, int height, AdFormat format) {
    BannerState banner;
    banner.unitId = unitId;
    banner.format = format;
    banner.position = position;
    banner.width = width;
    banner.height = height;
    banners_[viewId] = std::move(banner);
}

// An unknown view gets no event. The viewId on the answer tells Deliver to mark the view instead
// of adding to ready_. Fills uses up the same unit script as full-screen loads do.
void AdNetwork::LoadBanner(const std::string& viewId, std::map<std::string, std::string> extras) {
    auto found = banners_.find(viewId);
    if (found == banners_.end()) return;
    BannerState& banner = found->second;
    banner.requestExtras = std::move(extras);
    banner.requestConsent = consent_;
    ++banner.loads;
    AdUnitBehaviour& unit = units_[banner.unitId];
    AdEvent answer = Fills(unit)
                         ? Event(AdEventType::Loaded, banner.format, banner.unitId)
                         : Event(AdEventType::LoadFailed, banner.format, banner.unitId, "no fill");
    answer.viewId = viewId;
    answer.latencyMs = options_.loadSeconds * 1000.0;
    answer.consent = consent_;
    Queue(options_.loadSeconds, answer);
}

void AdNetwork::ShowBannerView(const std::string& viewId) {
    if (auto found = banners_.find(viewId); found != banners_.end()) found->second.visible = true;
}

void AdNetwork::SetBannerPosition(const std::string& viewId, BannerPosition position) {
    if (auto found = banners_.find(viewId); found != banners_.end())
        found->second.position = position;
}

void AdNetwork::SetBannerWidth(const std::string& viewId, int width) {
    if (auto found = banners_.find(viewId); found != banners_.end()) found->second.width = width;
}

void AdNetwork::SetBannerExtra(const std::string& viewId, const std::string& key,
                               const std::string& value) {
    if (auto found = banners_.find(viewId); found != banners_.end())
        found->second.extras[key] = value;
}

void AdNetwork::SetBannerAutoRefresh(const std::string& viewId, bool on) {
    if (auto found = banners_.find(viewId); found != banners_.end()) found->second.autoRefresh = on;
}

// The unit id doubles as the view id, so HideBanner and DestroyBanner take the unit id for such a
// banner.
void AdNetwork::ShowBanner(const std::string& unitId, BannerPosition position, int width,
                           int height) {
    auto found = banners_.find(unitId);
    if (found == banners_.end()) {
        CreateBanner(unitId, unitId, position, width, height);
        found = banners_.find(unitId);
    }
    BannerState& banner = found->second;
    banner.position = position;
    banner.width = width;
    banner.height = height;
    banner.visible = true;
    // loads counts requests, so showing again while the first is in flight, or after hiding, asks
    // for nothing new.
    if (!banner.loaded && banner.loads == 0) LoadBanner(unitId);
}

void AdNetwork::HideBanner(const std::string& viewId) {
    if (auto found = banners_.find(viewId); found != banners_.end()) found->second.visible = false;
}

void AdNetwork::DestroyBanner(const std::string& viewId) {
    banners_.erase(viewId);
}

// State changes come before the listeners, so one that calls IsReady on Loaded already finds the
// ad.
void AdNetwork::Deliver(const AdEvent& event) {
    switch (event.type) {
        case AdEventType::Initialized:
            initialized_ = true;
            initializing_ = false;
            break;
        case AdEventType::Loaded:
            if (!event.viewId.empty()) {
                // A destroyed view's load still answers; there is nothing to mark.
                if (auto found = banners_.find(event.viewId); found != banners_.end())
                    found->second.loaded = true;
            } else {
                if (loading_[event.unitId] > 0) --loading_[event.unitId];
                ready_[event.adId] = ReadyAd{event.unitId, event.format};
            }
            break;
        case AdEventType::LoadFailed:
            if (event.viewId.empty() && loading_[event.unitId] > 0) --loading_[event.unitId];
            break;
        case AdEventType::Displayed:
            if (fullScreen_ && fullScreen_->adId == event.adId) fullScreen_->displayed = true;
            break;
        default:
            break;
    }
    history_.push_back(event);
    auto listeners = listeners_;  // a listener may add or remove listeners
    for (const auto& [id, listener] : listeners)
        if (listener) listener(event);
}

void AdNetwork::Update() {
    ++frame_;
    const double now = now_();
    // Tasks posted before this frame, then due events in the order they were queued; a listener
    // may queue more (for a later frame).
    std::vector<std::function<void()>> tasks;
    for (auto it = posted_.begin(); it != posted_.end();) {
        if (it->first < frame_) {
            // Moved out before running, since a task may call Post and change posted_ during the
            // walk.
            tasks.push_back(std::move(it->second));
            it = posted_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& task : tasks) task();
    std::vector<Pending> due;
    // Entries that stay go to the front and due ones to the back, both in queue order. A queued
    // for 2 s and then B for 1 s arrive as A, B when one Update finds both due.
    auto split = std::stable_partition(pending_.begin(), pending_.end(), [&](const Pending& p) {
        return !(p.due <= now && p.frame < frame_);
    });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
    // Removed before delivery, because listeners may queue into pending_.
    pending_.erase(split, pending_.end());
    for (const auto& p : due) Deliver(p.event);

    // Comes after delivery: an ad shown before frame 10 is marked displayed in 10, can close there
    // if its countdown is over, and its Closed event arrives in 11.
    if (options_.scriptedViewer && fullScreen_ && fullScreen_->displayed &&
        now >= fullScreen_->closesAt)
        Close();
}

}  // namespace Platform::Sdk
