#pragma once
// IRemoteConfig: typed reads of remote values, each answering the caller's default until a fetch
// has succeeded. The waiting forms hand the value to a setter once the fetch has succeeded,
// checked once a frame (the implementation's frame step calls RunWaitingReads); when no fetch
// succeeds in the run the setter is never called.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ServiceImplementation::FireBaseRemoteConfig {

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;

    virtual bool IsConfigFetchedSucceed() const = 0;
    virtual std::string GetRemoteConfigStringValue(const std::string& key,
                                                   const std::string& defaultValue = "") = 0;
    virtual bool GetRemoteConfigBoolValue(const std::string& key, bool defaultValue) = 0;
    virtual std::int64_t GetRemoteConfigLongValue(const std::string& key,
                                                  std::int64_t defaultValue) = 0;
    virtual double GetRemoteConfigDoubleValue(const std::string& key, double defaultValue) = 0;
    virtual int GetRemoteConfigIntValue(const std::string& key, int defaultValue) = 0;
    virtual float GetRemoteConfigFloatValue(const std::string& key, float defaultValue) = 0;

    void GetRemoteConfigStringValueAsync(const std::string& key,
                                         std::function<void(std::string)> setter,
                                         const std::string& defaultValue = "");
    void GetRemoteConfigBoolValueAsync(const std::string& key, std::function<void(bool)> setter,
                                       bool defaultValue);
    void GetRemoteConfigLongValueAsync(const std::string& key,
                                       std::function<void(std::int64_t)> setter,
                                       std::int64_t defaultValue);
    void GetRemoteConfigDoubleValueAsync(const std::string& key, std::function<void(double)> setter,
                                         double defaultValue);
    void GetRemoteConfigIntValueAsync(const std::string& key, std::function<void(int)> setter,
                                      int defaultValue);
    void GetRemoteConfigFloatValueAsync(const std::string& key, std::function<void(float)> setter,
                                        float defaultValue);

    // Runs `step` at the first frame check after the fetch has succeeded, in one queue with the
    // waiting reads (so everything waiting goes on in the order it was queued); never when no
    // fetch succeeds in the run.
    void RunWhenFetched(std::function<void()> step);

    // The frame check of the waiting reads: once fetched, every waiting read is answered.
    void RunWaitingReads();

private:
    std::vector<std::function<void()>> waiting_;
};

// Bound nowhere: always fetched, every text empty, every other read its default.
class DummyRemoteConfig : public IRemoteConfig {
public:
    bool IsConfigFetchedSucceed() const override { return true; }
    std::string GetRemoteConfigStringValue(const std::string&, const std::string&) override {
        return "";
    }
    bool GetRemoteConfigBoolValue(const std::string&, bool d) override { return d; }
    std::int64_t GetRemoteConfigLongValue(const std::string&, std::int64_t d) override { return d; }
    double GetRemoteConfigDoubleValue(const std::string&, double d) override { return d; }
    int GetRemoteConfigIntValue(const std::string&, int d) override { return d; }
    float GetRemoteConfigFloatValue(const std::string&, float d) override { return d; }
};

struct RemoteConfigFetchedSucceededSignal {
    RemoteConfigFetchedSucceededSignal() = default;
    explicit RemoteConfigFetchedSucceededSignal(std::shared_ptr<IRemoteConfig> remoteConfig)
        : RemoteConfig(std::move(remoteConfig)) {}
    std::shared_ptr<IRemoteConfig> RemoteConfig;
};

}  // namespace ServiceImplementation::FireBaseRemoteConfig
