/*
 * Fetches the remote values once per service object and answers typed reads from them. The first
 * Tick starts the fetch, and its callback stores the values, sets fetched_ and fires the signal.
 * Every Tick then ends in RunWaitingReads, which drains the queue kept by the base class. The
 * typed reads all go through Find, which hides the values until fetched_ is set, and the numeric
 * ones share ReadNumber.
 */
#include "services/ServiceImplementation/FireBaseRemoteConfig/FirebaseRemoteConfigMobile.h"

#include <chrono>
#include <ctime>
#include <utility>

#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "platform/core/Numbers.h"
#include "platform/di/SignalBus.h"
#include "platform/sdk/RemoteConfigSource.h"
#include "services/ServiceImplementation/FireBaseRemoteConfig/RemoteConfigSetting.h"

namespace ServiceImplementation::FireBaseRemoteConfig {

using Tovarin::Scripts::Utilities::LogService::LogLevel;

FirebaseRemoteConfigMobile::FirebaseRemoteConfigMobile(
    std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService,
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<Platform::Sdk::RemoteConfigSource> source)
    : logService_(std::move(logService)),
      signalBus_(std::move(signalBus)),
      source_(std::move(source)) {}

void FirebaseRemoteConfigMobile::Tick() {
    if (!started_) {
        // Set before the fetch is started and not cleared on failure, which is what limits the
        // service to one attempt.
        started_ = true;
        logService_->Log("FirebaseRemoteConfig InitFirebase", LogLevel::LOG);
        // The callback holds only a weak pointer, so a pending fetch does not keep the service
        // alive and a result arriving after its destruction is dropped. This needs the service to
        // be owned by a shared_ptr; otherwise the lock fails and every result is ignored.
        std::weak_ptr<FirebaseRemoteConfigMobile> weak = weak_from_this();
        source_->Fetch([weak](Platform::Sdk::RemoteConfigFetchResult result) {
            auto self = weak.lock();
            if (!self) return;
            if (!result.succeeded) {
                self->logService_->Log("FirebaseRemoteConfig Fetch encountered an error.",
                                       LogLevel::LOG);
                self->logService_->Log("FirebaseRemoteConfig FetchComplete Failure", LogLevel::LOG);
                self->logService_->Log(
                    "FirebaseRemoteConfig Fetch failed for unknown reason: " + result.message,
                    LogLevel::LOG);
                return;
            }
            self->logService_->Log("FirebaseRemoteConfig Fetch completed successfully!",
                                   LogLevel::LOG);
            self->logService_->Log("FirebaseRemoteConfig FetchComplete Success", LogLevel::LOG);
            // The values go in before fetched_ is set and the signal is fired last, so a handler
            // that reads from the service already sees the remote values.
            self->values_ = std::move(result.values);
            const std::time_t now =
                std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
            // The format fills 19 characters plus the terminating null, well within 32; gmtime
            // makes the logged time UTC.
            char when[32];
            std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", std::gmtime(&now));
            self->logService_->Log(std::string("FirebaseRemoteConfig Remote data loaded and ready "
                                               "(last fetch time ") +
                                       when + ").",
                                   LogLevel::LOG);
            self->fetched_ = true;
            // The signal carries a shared pointer to this service, so a handler can read values
            // from it directly.
            self->signalBus_->Fire(RemoteConfigFetchedSucceededSignal(self));
        });
    }
    // Runs on every frame, not just after the fetch, so a read queued long afterwards is still
    // answered at the next Tick.
    RunWaitingReads();
}

// Null means either not fetched yet or key absent, and callers treat both alike by answering their
// default. The pointer refers into values_, so it is for immediate use and not for keeping.
const std::string* FirebaseRemoteConfigMobile::Find(const std::string& key) const {
    if (!fetched_) return nullptr;
    auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

// T comes from the default's type, so each public read picks its own parsing. With a default of 5,
// the text "15" answers 15 and "abc" answers 5.
template <class T>
T FirebaseRemoteConfigMobile::ReadNumber(const std::string& key, T defaultValue) const {
    const std::string* text = Find(key);
    T value{};
    if (text && Platform::TryParseNumber(*text, value)) return value;
    return defaultValue;
}

std::string FirebaseRemoteConfigMobile::GetRemoteConfigStringValue(
    const std::string& key, const std::string& defaultValue) {
    const std::string* text = Find(key);
    return text ? *text : defaultValue;
}

bool FirebaseRemoteConfigMobile::GetRemoteConfigBoolValue(const std::string& key,
                                                          bool defaultValue) {
    const std::string* text = Find(key);
    if (!text) return defaultValue;
    // The default covers only a missing text: "yes" with a default of true finds a text, does not
    // parse and so answers false.
    return RemoteConfigHelpers::ParseBool(*text).value_or(false);
}

std::int64_t FirebaseRemoteConfigMobile::GetRemoteConfigLongValue(const std::string& key,
                                                                  std::int64_t defaultValue) {
    return ReadNumber(key, defaultValue);
}
double FirebaseRemoteConfigMobile::GetRemoteConfigDoubleValue(const std::string& key,
                                                              double defaultValue) {
    return ReadNumber(key, defaultValue);
}
int FirebaseRemoteConfigMobile::GetRemoteConfigIntValue(const std::string& key, int defaultValue) {
    return ReadNumber(key, defaultValue);
}
float FirebaseRemoteConfigMobile::GetRemoteConfigFloatValue(const std::string& key,
                                                            float defaultValue) {
    return ReadNumber(key, defaultValue);
}

}  // namespace ServiceImplementation::FireBaseRemoteConfig
