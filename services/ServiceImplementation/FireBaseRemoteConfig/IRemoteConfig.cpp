/*
 * Holds back reads and steps until the remote values have arrived, then runs them in the order
 * queued. Each waiting form packs its key, setter and default into a step that looks the value up
 * when it runs, not when it is queued.
 */
#include "services/ServiceImplementation/FireBaseRemoteConfig/IRemoteConfig.h"

#include <utility>

namespace ServiceImplementation::FireBaseRemoteConfig {

// Name selects the plain read that the step calls. Key and default are captured by copy, but the
// object itself as a raw pointer, so a step must not outlive it.
#define RP_WAITING_READ(Name, Type)                                                    \
    void IRemoteConfig::GetRemoteConfig##Name##ValueAsync(                             \
        const std::string& key, std::function<void(Type)> setter, Type defaultValue) { \
        waiting_.push_back([this, key, setter = std::move(setter), defaultValue] {     \
            if (setter) setter(GetRemoteConfig##Name##Value(key, defaultValue));       \
        });                                                                            \
    }

void IRemoteConfig::GetRemoteConfigStringValueAsync(const std::string& key,
                                                    std::function<void(std::string)> setter,
                                                    const std::string& defaultValue) {
    waiting_.push_back([this, key, setter = std::move(setter), defaultValue] {
        if (setter) setter(GetRemoteConfigStringValue(key, defaultValue));
    });
}
RP_WAITING_READ(Bool, bool)
RP_WAITING_READ(Long, std::int64_t)
RP_WAITING_READ(Double, double)
RP_WAITING_READ(Int, int)
RP_WAITING_READ(Float, float)
#undef RP_WAITING_READ

void IRemoteConfig::RunWhenFetched(std::function<void()> step) {
    // An empty step is dropped here because calling an empty std::function throws.
    if (step) waiting_.push_back(std::move(step));
}

void IRemoteConfig::RunWaitingReads() {
    if (waiting_.empty() || !IsConfigFetchedSucceed()) return;
    // The queue is moved out first, so a step that queues another cannot disturb this loop; the
    // new one waits for the next call.
    auto ready = std::move(waiting_);
    waiting_.clear();
    for (auto& read : ready) read();
}

}  // namespace ServiceImplementation::FireBaseRemoteConfig
