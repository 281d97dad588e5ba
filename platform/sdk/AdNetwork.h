#pragma once
// AdNetwork: the stand-in for the outside ad network. Main thread only, driven by the frame loop
// (Update once a frame): every answer arrives in a later Update, never inside the call that
// caused it. Latencies run on the real-time clock given to it.
//
// Outcomes are seeded and scriptable per ad unit: a load fills with the unit's fill rate (or the
// next queued load step), a show plays the next queued show step or the unit's defaults (display
// failure, else the viewer watches for watchSeconds, or skips after skipSeconds). One full-screen
// ad at a time: showing while one is up fails the display. Every displayed ad pays its revenue
// in "USD". Headless, the scripted viewer answers; in a window the player closes the overlay with
// its close button once the countdown has run out (Close()).
//
// Two ways to load: Load keeps one ad per unit (a second load while one is loading or ready is
// ignored), LoadAd starts a new request each time and answers with its own ad id. Every event
// carries the ad id of the request it answers, the placement text of the show, and for loads the
// latency. Banners and MRECs are views: made hidden (CreateBanner), loaded (LoadBanner, with the
// request's extras), shown, moved, hidden and destroyed by view id; a destroyed view's load still
// answers. Several listeners may listen; Post runs a task on the next Update. The SDK key is kept
// in memory only.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Platform::Sdk {

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen, MRec };
const char* ToString(AdFormat format);

enum class LoadStep { Fill, NoFill };
enum class ShowStep { Watch, Skip, DisplayFailure };

struct AdUnitBehaviour {
    std::string networkName = "StandInNetwork";
    std::string networkPlacement = "standin-placement";
    double fillRate = 1.0;
    double revenue = 0.01;  // USD per impression
    bool displayFails = false;
    bool viewerSkips = false;
    double watchSeconds = 5.0;
    double skipSeconds = 2.0;
    std::deque<LoadStep> loads;  // taken first, one per load
    std::deque<ShowStep> shows;  // taken first, one per show
};

enum class AdEventType {
    Initialized,
    Loaded,
    LoadFailed,
    Displayed,
    DisplayFailed,
    Paid,
    Rewarded,
    Closed,
    Clicked
};
const char* ToString(AdEventType type);

struct AdEvent {
    AdEventType type = AdEventType::Initialized;
    AdFormat format = AdFormat::Banner;
    std::string unitId;
    std::string message;
    double revenue = 0;
    std::string currency;
    std::uint64_t adId = 0;   // the load request the ad came from
    std::string viewId;       // banners and MRECs: the view
    std::string placement;    // the show's placement text
    double latencyMs = 0;     // loads: request to answer
    std::string networkName;  // the network that filled the ad
    std::string networkPlacement;
    std::string consent;  // loads: the user's consent when the request was made
};

enum class BannerPosition {
    Top,
    Bottom,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    Center,
    CenterLeft,
    CenterRight
};

struct BannerState {
    std::string unitId;
    AdFormat format = AdFormat::Banner;
    BannerPosition position = BannerPosition::Bottom;
    bool loaded = false;
    bool visible = false;
    bool autoRefresh = false;
    int width = 320;
    int height = 50;
    int loads = 0;                                     // load requests made
    std::map<std::string, std::string> extras;         // view parameters
    std::map<std::string, std::string> requestExtras;  // the last load request's extras
    std::string requestConsent;                        // the consent on the last load request
};

struct AdNetworkOptions {
    std::uint32_t seed = 1;
    double initializeSeconds = 0.1;
    double loadSeconds = 0.5;
    std::string currency = "USD";
    // Headless: the scripted viewer ends each ad. In a window the player does (Close()).
    bool scriptedViewer = true;
};

class AdNetwork {
public:
    using Clock = std::function<double()>;

    AdNetwork(AdNetworkOptions options, Clock realTime);

    // The first listener (replaced by a second call).
    void SetListener(std::function<void(const AdEvent&)> listener);
    int AddListener(std::function<void(const AdEvent&)> listener);
    void RemoveListener(int id);
    // Runs `task` in the next Update.
    void Post(std::function<void()> task);
    void SetSdkKey(std::string key) { sdkKey_ = std::move(key); }
    bool HasSdkKey() const { return !sdkKey_.empty(); }
    // The consent outcome that every later request carries (the consent SDK sets it).
    void SetConsent(std::string consent) { consent_ = std::move(consent); }
    const std::string& Consent() const { return consent_; }
    AdUnitBehaviour& Unit(const std::string& unitId) { return units_[unitId]; }

    void Initialize();
    bool IsInitialized() const { return initialized_; }

    // One ad per unit: 0 (nothing started) while one is loading or ready.
    std::uint64_t Load(AdFormat format, const std::string& unitId);
    // A new request whatever the unit holds; answers its ad id.
    std::uint64_t LoadAd(AdFormat format, const std::string& unitId);
    bool IsReady(const std::string& unitId) const;
    bool IsAdReady(std::uint64_t adId) const;
    // A full-screen ad (interstitial, rewarded, app-open): the unit's oldest ready ad, or one ad.
    void Show(const std::string& unitId, const std::string& placement = "");
    void ShowAd(std::uint64_t adId, const std::string& placement = "");
    // Forgets a loaded ad.
    void DestroyAd(std::uint64_t adId);
    // The overlay's close button: closes once the countdown has run out (false before).
    bool Close();

    // Made (when new), moved, shown and loaded (when not yet) in one: the view id is the unit id.
    void ShowBanner(const std::string& unitId, BannerPosition position, int width = 320,
                    int height = 50);
    void HideBanner(const std::string& viewId);
    void DestroyBanner(const std::string& viewId);
    // A view made hidden and not loaded (a view id already in use is replaced).
    void CreateBanner(const std::string& viewId, const std::string& unitId, BannerPosition position,
                      int width, int height, AdFormat format = AdFormat::Banner);
    void LoadBanner(const std::string& viewId, std::map<std::string, std::string> extras = {});
    void ShowBannerView(const std::string& viewId);
    void SetBannerPosition(const std::string& viewId, BannerPosition position);
    void SetBannerWidth(const std::string& viewId, int width);
    void SetBannerExtra(const std::string& viewId, const std::string& key,
                        const std::string& value);
    void SetBannerAutoRefresh(const std::string& viewId, bool on);

    // Once a frame.
    void Update();

    // Inspection.
    bool IsFullScreenUp() const { return fullScreen_.has_value(); }
    std::string FullScreenUnit() const { return fullScreen_ ? fullScreen_->unitId : ""; }
    AdFormat FullScreenFormat() const {
        return fullScreen_ ? fullScreen_->format : AdFormat::Banner;
    }
    // Seconds before the close button works; 0 when nothing is up.
    double CountdownRemaining() const;
    const std::map<std::string, BannerState>& Banners() const { return banners_; }
    const std::vector<AdEvent>& History() const { return history_; }
    int PendingCount() const { return static_cast<int>(pending_.size()); }

private:
    struct Pending {
        double due;
        std::uint64_t frame;  // queued in this frame: not before the next Update
        AdEvent event;
    };
    struct ReadyAd {
        std::string unitId;
        AdFormat format;
    };
    struct FullScreen {
        std::string unitId;
        std::uint64_t adId;
        std::string placement;
        AdFormat format;
        double closesAt;  // the viewer's answer (headless) or the end of the countdown
        bool watched;
        bool displayed = false;
    };

    void Queue(double delay, AdEvent event);
    AdEvent Event(AdEventType type, AdFormat format, const std::string& unitId,
                  std::string message = {}) const;
    void Deliver(const AdEvent& event);
    std::uint64_t StartLoad(AdFormat format, const std::string& unitId);
    bool Fills(AdUnitBehaviour& unit);

    AdNetworkOptions options_;
    Clock now_;
    std::mt19937 random_;
    std::vector<std::pair<int, std::function<void(const AdEvent&)>>> listeners_;
    int nextListener_ = 1;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> posted_;
    std::string sdkKey_;
    std::string consent_ = "unknown";
    std::map<std::string, AdUnitBehaviour> units_;
    std::map<std::uint64_t, ReadyAd> ready_;       // by ad id, oldest first
    std::map<std::string, int> loading_;           // loads in flight per unit
    std::map<std::string, AdFormat> unitFormats_;  // the format last loaded per unit
    std::uint64_t nextAdId_ = 1;
    std::map<std::string, BannerState> banners_;
    std::optional<FullScreen> fullScreen_;
    std::vector<Pending> pending_;
    std::vector<AdEvent> history_;
    std::uint64_t frame_ = 0;
    bool initialized_ = false;
    bool initializing_ = false;
};

}  // namespace Platform::Sdk
