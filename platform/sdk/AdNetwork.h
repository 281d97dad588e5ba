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
    AdEventType type;
    AdFormat format;
    std::string unitId;
    std::string message;
    double revenue = 0;
    std::string currency;
};

enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct BannerState {
    BannerPosition position = BannerPosition::Bottom;
    bool loaded = false;
    bool visible = false;
    int width = 320;
    int height = 50;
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

    void SetListener(std::function<void(const AdEvent&)> listener) {
        listener_ = std::move(listener);
    }
    AdUnitBehaviour& Unit(const std::string& unitId) { return units_[unitId]; }

    void Initialize();
    bool IsInitialized() const { return initialized_; }

    void Load(AdFormat format, const std::string& unitId);
    bool IsReady(const std::string& unitId) const;
    // A full-screen ad (interstitial, rewarded, app-open).
    void Show(const std::string& unitId);
    // The overlay's close button: closes once the countdown has run out (false before).
    bool Close();

    void ShowBanner(const std::string& unitId, BannerPosition position, int width = 320,
                    int height = 50);
    void HideBanner(const std::string& unitId);
    void DestroyBanner(const std::string& unitId);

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
    struct FullScreen {
        std::string unitId;
        AdFormat format;
        double closesAt;  // the viewer's answer (headless) or the end of the countdown
        bool watched;
        bool displayed = false;
    };

    void Queue(double delay, AdEvent event);
    AdEvent Event(AdEventType type, AdFormat format, const std::string& unitId,
                  std::string message = {}) const;
    void Deliver(const AdEvent& event);

    AdNetworkOptions options_;
    Clock now_;
    std::mt19937 random_;
    std::function<void(const AdEvent&)> listener_;
    std::map<std::string, AdUnitBehaviour> units_;
    std::map<std::string, AdFormat> ready_;
    std::map<std::string, bool> loading_;
    std::map<std::string, BannerState> banners_;
    std::optional<FullScreen> fullScreen_;
    std::vector<Pending> pending_;
    std::vector<AdEvent> history_;
    std::uint64_t frame_ = 0;
    bool initialized_ = false;
    bool initializing_ = false;
};

}  // namespace Platform::Sdk
