/*
 * Passes links from the device to the signal bus. The launch link and later ones go through the
 * same handler, which fires the signal first and logs second. Nothing is received until Initialize
 * has run, and Dispose ends it.
 */
#include "features/Vesperin/Scripts/Services/DeepLink/FeatureDeepLinkService.h"

#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "platform/device/DeepLinks.h"
#include "platform/engine/Application.h"

namespace Vesperin::Scripts::Services {

FeatureDeepLinkService::FeatureDeepLinkService(std::shared_ptr<Platform::SignalBus> signalBus,
                                               std::shared_ptr<ILogService> logService)
    : signalBus_(std::move(signalBus)), logService_(std::move(logService)) {}

FeatureDeepLinkService::~FeatureDeepLinkService() {
    // Covers an owner that never called Dispose, since the listener captures this. After an
    // earlier Dispose the cleared fields make the call do nothing.
    Dispose();
}

void FeatureDeepLinkService::Initialize() {
    auto* app = Platform::Application::Current();
    links_ = app ? app->Services().TryGet<Platform::DeepLinks>() : nullptr;
    if (!links_) return;
    listener_ = links_->AddListener([this](const std::string& url) { OnDeepLinkActivated(url); });
    if (!links_->AbsoluteUrl().empty()) OnDeepLinkActivated(links_->AbsoluteUrl());
}

void FeatureDeepLinkService::Dispose() {
    // The links belong to the application, which may be gone when the container ends.
    auto* app = Platform::Application::Current();
    // The stored pointer cannot tell whether its object still exists, so it is compared with the
    // service the application holds now before it is used.
    if (links_ && listener_ && app && app->Services().TryGet<Platform::DeepLinks>() == links_)
        links_->RemoveListener(listener_);
    links_ = nullptr;
    listener_ = 0;
}

void FeatureDeepLinkService::OnDeepLinkActivated(const std::string& url) {
    signalBus_->Fire(Signals::FeatureDeepLinkActiveSignal(url));
    if (logService_)
        logService_->Log("Feature OnDeepLinkActivated: " + url,
                         Tovarin::Scripts::Utilities::LogService::LogLevel::LOG);
}

}  // namespace Vesperin::Scripts::Services
