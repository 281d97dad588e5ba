#pragma once
// FeatureDeepLinkService: a link that opened the application, at launch or while running,
// becomes FeatureDeepLinkActiveSignal with its address, and the log line
// "Feature OnDeepLinkActivated: <url>". The link is handed on as text only: never opened,
// fetched or run here.
//
// Initialize (bound to run after every other initialise hook) listens to the device's links
// (Platform::DeepLinks in the application's services), then handles the launch link when there
// is one. Dispose stops listening.
#include <memory>
#include <string>

#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "platform/di/Hooks.h"
#include "platform/di/SignalBus.h"

namespace Platform {
class DeepLinks;
}

namespace Vesperin::Scripts::Services {

class FeatureDeepLinkService : public Platform::IInitializable, public Platform::IDisposableHook {
public:
    using ILogService = Tovarin::Scripts::Utilities::LogService::ILogService;

    FeatureDeepLinkService(std::shared_ptr<Platform::SignalBus> signalBus,
                           std::shared_ptr<ILogService> logService);
    ~FeatureDeepLinkService() override;

    void Initialize() override;
    void Dispose() override;
    void OnDeepLinkActivated(const std::string& url);

private:
    std::shared_ptr<Platform::SignalBus> signalBus_;
    std::shared_ptr<ILogService> logService_;
    Platform::DeepLinks* links_ = nullptr;
    int listener_ = 0;
};

}  // namespace Vesperin::Scripts::Services
