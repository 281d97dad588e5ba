#pragma once
// The consent request and the tracking authorisation, both started at start-up and never
// blocking anything: ads load in parallel and the outcome is only logged.
//   UmpConsentInformation  asks the consent SDK to update (not tagged under the age of consent)
//                          and, when that succeeds, to load and show the form if one is
//                          required; errors are logged and end the request.
//   AppTrackingServices    waits DelayRequestTrackingMillisecond (100 ms) of unscaled time, then,
//                          when the settings ask for it, the tracking request, which on this
//                          platform has nothing to ask and completes at once.
#include <memory>

#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "platform/async/Task.h"
#include "platform/di/Hooks.h"
#include "platform/di/Inject.h"
#include "platform/sdk/ConsentInformation.h"
#include "services/ServiceImplementation/Configs/Ads/AdSettings.h"

namespace Platform {
class DiContainer;
}

namespace ServiceImplementation::AdsServices::Consent {

using ILogService = Tovarin::Scripts::Utilities::LogService::ILogService;

class IConsentInformation {
public:
    virtual ~IConsentInformation() = default;
    virtual void Request() = 0;
};

class UmpConsentInformation : public IConsentInformation, public Platform::IInitializable {
public:
    using Interfaces = Platform::Interfaces<IConsentInformation>;
    UmpConsentInformation(std::shared_ptr<ILogService> logService,
                          std::shared_ptr<Platform::Sdk::Consent::ConsentInformation> sdk);
    ~UmpConsentInformation() override;
    void Initialize() override { Request(); }
    void Request() override;

private:
    std::shared_ptr<ILogService> logService;
    std::shared_ptr<Platform::Sdk::Consent::ConsentInformation> sdk_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// For a build without the consent SDK; not bound here.
class DummyConsentInformation : public IConsentInformation {
public:
    using Interfaces = Platform::Interfaces<IConsentInformation>;
    explicit DummyConsentInformation(std::shared_ptr<ILogService> logService)
        : logService(std::move(logService)) {}
    void Request() override;

private:
    std::shared_ptr<ILogService> logService;
};

struct AttHelper {
    static bool IsRequestTrackingComplete() { return true; }
};

class AppTrackingServices : public Platform::IInitializable {
public:
    explicit AppTrackingServices(
        std::shared_ptr<Configs::Ads::ThirdPartiesConfig> thirdPartiesConfig);
    void Initialize() override;
    static Platform::Task<> RequestTracking();
    virtual int DelayRequestTrackingMillisecond() const { return delayMilliseconds_; }
    virtual void SetDelayRequestTrackingMillisecond(int value) { delayMilliseconds_ = value; }
    virtual ~AppTrackingServices() = default;

    // How many tracking requests ran (for tests).
    int TrackingRequests() const { return *requests_; }
    bool Finished() const { return *finished_; }

private:
    Platform::Task<> Run();

    std::shared_ptr<Configs::Ads::ThirdPartiesConfig> thirdPartiesConfig;
    int delayMilliseconds_ = 100;
    std::shared_ptr<int> requests_ = std::make_shared<int>(0);
    std::shared_ptr<bool> finished_ = std::make_shared<bool>(false);
};

struct ConsentInformationInstaller {
    static void Install(Platform::DiContainer& container);
};

}  // namespace ServiceImplementation::AdsServices::Consent
