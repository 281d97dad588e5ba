/*
 * Keeps tracked events in a queue and fires them one at a time on the signal bus, each with the
 * user properties that have changed. Track appends, and Drain empties the queue through Broadcast;
 * Drain runs at the end of Start and, once started_ is set, from Track. The steps of Start depend
 * on each other, because SetupUserProperties reads data that the earlier steps store or fill in.
 * The queue and the flags are plain members without locks.
 */
#include "services/Core/Analytics/AnalyticServices.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>
#include <string>

#include "platform/core/Console.h"
#include "platform/device/Device.h"
#include "platform/device/DeviceClock.h"
#include "platform/storage/KeyValueStore.h"

namespace Core::Analytics {

AnalyticServices::AnalyticServices(std::shared_ptr<DeviceInfo> deviceInfo,
                                   std::shared_ptr<Platform::SignalBus> signalBus)
    : deviceInfo_(std::move(deviceInfo)), signalBus_(std::move(signalBus)), userProperties_(this) {}

void AnalyticServices::Start() {
    if (started_ || starting_) return;
    // Blocks a second or nested Start, while started_ stays false so that Track only queues until
    // the properties are ready.
    starting_ = true;
    auto launched = std::make_shared<GameLaunched>();
    launched->InstallId = deviceInfo_->InstallId();
    launched->FirstLaunch = deviceInfo_->IsFirstLaunch();
    // Events tracked before Start stay ahead of this one in the queue. None of them is broadcast
    // until Drain below, so the first to go out already carries the device properties.
    Track(launched);
    // Must come before SetupUserProperties, which reads the platform name this call fills in.
    deviceInfo_->ScrapeDeviceData();
    SetupUserProperties();
    userProperties_.PropertyChanged().Add([this](const std::string& name) {
        if (name != "UserId") return;
        signalBus_->Fire(SetUserIdSignal{userProperties_.UserId().value_or("")});
    });
    started_ = true;
    Drain();
}

void AnalyticServices::Track(std::shared_ptr<IEvent> trackedEvent) {
    if (!trackedEvent) return;
    waiting_.push_back(std::move(trackedEvent));
    if (started_) Drain();
}

void AnalyticServices::Drain() {
    // An event tracked during a broadcast (a tracker's or a listener's reaction) waits until the
    // broadcast has ended: the one signal object must not change under its handlers.
    if (draining_) return;
    draining_ = true;
    while (!waiting_.empty()) {
        // The event leaves the queue before its broadcast, so a handler that calls Track can
        // append to waiting_ without disturbing the event in hand.
        auto next = std::move(waiting_.front());
        waiting_.pop_front();
        Broadcast(next);
    }
    draining_ = false;
}

void AnalyticServices::Broadcast(const std::shared_ptr<IEvent>& trackedEvent) {
    try {
        eventTrackedSignal_.TrackedEvent = trackedEvent;
        auto& changed = userProperties_.ChangedProps();
        if (changed.empty()) {
            eventTrackedSignal_.ChangedProps.reset();
        } else {
            eventTrackedSignal_.ChangedProps = changed;
        }
        signalBus_->Fire(eventTrackedSignal_);
        // Reached only when Fire returns normally. After an exception the changed properties stay
        // and go out with the next event.
        changed.clear();
    } catch (const std::exception& e) {
        Platform::Console::Exception(std::string("Analytics: tracking an event failed: ") +
                                     e.what());
    }
}

void AnalyticServices::SetupUserProperties() {
    auto& p = userProperties_;
    const DeviceInfo& d = *deviceInfo_;
    // An empty device field is passed on as an absent value, not as an empty string.
    auto text = [](const std::string& value) -> std::optional<std::string> {
        if (value.empty()) return std::nullopt;
        return value;
    };
    p.SetDeviceLanguage(text(d.Language));
    p.SetDeviceLocale(Platform::Device::SystemLanguage());
    p.SetDeviceCountry(text(d.Country));
    p.SetDeviceModel(std::string("Desktop ") + Platform::Device::PlatformName());
    p.SetDeviceMake(text(d.Make));
    p.SetDeviceFamily(text(d.Family));
    p.SetDeviceVendorId(text(d.AndroidId));
    p.SetDeviceAdvertisingId(text(d.Gaid));
    p.SetPlatformName(text(d.Platform));
    p.SetPlatformVersion(text(d.OSVersion));
    p.SetGameVersionName(text(d.GameVersion));
    p.SetGameVersionCode(text(d.GameBuildNumber));
    p.SetGameBundleId(text(d.BundleId));
    p.SetGameIsTestflight(d.IsTestflightBuild);
    p.SetGameInstallMode(std::string("store"));
    p.SetInstallId(deviceInfo_->InstallId());

    auto& store = Platform::KeyValueStore::Current();
    // InstallId, called just above, stores the date together with a new id, so on a first run the
    // key is already there.
    if (!store.HasKey(DeviceInfo::InstallDateKey)) return;
    std::string stored = store.GetString(DeviceInfo::InstallDateKey);
    auto installDate = DeviceInfo::ParseInstallDate(stored);
    if (!installDate) {
        Platform::Console::Warning("Analytics: the stored install date \"" + stored +
                                   "\" does not parse; the install date properties stay unset");
        return;
    }
    using namespace std::chrono;
    // Cuts the time to its UTC day: 2024-03-05T23:10:00Z gives 20240305, whatever the local date
    // is.
    year_month_day ymd(floor<days>(*installDate));
    char dateText[16];
    std::snprintf(dateText, sizeof dateText, "%04d%02u%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    p.SetInstallDate(std::string(dateText));
    p.SetInstallTimestamp(
        static_cast<double>(duration_cast<milliseconds>(installDate->time_since_epoch()).count()));
    // Whole days with the fraction dropped: 47 hours after the install gives 1. A device clock set
    // back to a day or more before the install gives a negative age.
    p.SetInstallAge(static_cast<int>(
        duration_cast<days>(Platform::DeviceClock::UtcNow() - *installDate).count()));
}

}  // namespace Core::Analytics
