#pragma once
// FirebaseRemoteConfigMobile: the remote configuration in use. Its first frame starts one fetch
// from the remote-values source; a success activates the values, marks the service fetched for
// the rest of the run and fires RemoteConfigFetchedSucceededSignal once. Any failure is logged
// and every read keeps answering its default; there is no retry.
//
// Reads once fetched: text answers the remote text; bool is true only for a remote text that
// parses as true (anything else is false, not the default); numbers answer the parsed remote
// text, or the default when it does not parse. A key the remote values lack answers the default.
#include <map>
#include <memory>
#include <string>

#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "platform/di/Hooks.h"
#include "platform/di/Inject.h"
#include "platform/di/SignalBus.h"
#include "platform/sdk/RemoteConfigSource.h"
#include "services/ServiceImplementation/FireBaseRemoteConfig/IRemoteConfig.h"

namespace ServiceImplementation::FireBaseRemoteConfig {

class FirebaseRemoteConfigMobile : public IRemoteConfig,
                                   public Platform::IInitializable,
                                   public Platform::ITickable,
                                   public std::enable_shared_from_this<FirebaseRemoteConfigMobile> {
public:
    using Interfaces = Platform::Interfaces<IRemoteConfig>;

    FirebaseRemoteConfigMobile(
        std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService,
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<Platform::Sdk::RemoteConfigSource> source);

    void Initialize() override {}
    // First frame: start the fetch. Every frame: answer waiting reads once fetched.
    void Tick() override;

    bool IsConfigFetchedSucceed() const override { return fetched_; }
    std::string GetRemoteConfigStringValue(const std::string& key,
                                           const std::string& defaultValue = "") override;
    bool GetRemoteConfigBoolValue(const std::string& key, bool defaultValue) override;
    std::int64_t GetRemoteConfigLongValue(const std::string& key,
                                          std::int64_t defaultValue) override;
    double GetRemoteConfigDoubleValue(const std::string& key, double defaultValue) override;
    int GetRemoteConfigIntValue(const std::string& key, int defaultValue) override;
    float GetRemoteConfigFloatValue(const std::string& key, float defaultValue) override;

private:
    const std::string* Find(const std::string& key) const;
    template <class T>
    T ReadNumber(const std::string& key, T defaultValue) const;

    std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService_;
    std::shared_ptr<Platform::SignalBus> signalBus_;
    std::shared_ptr<Platform::Sdk::RemoteConfigSource> source_;
    std::map<std::string, std::string> values_;
    bool started_ = false;
    bool fetched_ = false;
};

}  // namespace ServiceImplementation::FireBaseRemoteConfig
