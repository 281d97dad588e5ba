/*
 * Runs two independent start-up flows: a consent update that may lead to a form, and a delayed
 * tracking request. The consent flow is a chain of SDK callbacks that outcomes leave only through
 * the log, while the tracking flow is a coroutine that records its progress in shared state.
 */
#include "services/ServiceImplementation/AdsServices/Consent/ConsentInformation.h"

#include <utility>

#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "platform/async/Awaitables.h"
#include "platform/di/DiContainer.h"
#include "services/ServiceImplementation/Configs/Ads/AdSettings.h"

namespace ServiceImplementation::AdsServices::Consent {

using Tovarin::Scripts::Utilities::LogService::LogLevel;
namespace Sdk = Platform::Sdk::Consent;

UmpConsentInformation::UmpConsentInformation(std::shared_ptr<ILogService> logService,
                                             std::shared_ptr<Sdk::ConsentInformation> sdk)
    : logService(std::move(logService)), sdk_(std::move(sdk)) {}

UmpConsentInformation::~UmpConsentInformation() {
    *alive_ = false;
}

void UmpConsentInformation::Request() {
    Sdk::ConsentRequestParameters parameters;
    parameters.TagForUnderAgeOfConsent = false;
    // The callbacks hold only a weak reference, so it expires once this object is destroyed and a
    // late SDK answer returns before touching any member.
    std::weak_ptr<bool> alive = alive_;
    sdk_->Update(parameters, [this, alive](const std::optional<Sdk::FormError>& error) {
        if (alive.expired()) return;
        if (error) {
            logService->Error(" OnConsentInfoUpdated Error " + error->Message);
            return;
        }
        // The form is asked for only after a successful update; a failed update is logged and ends
        // the chain without a retry.
        sdk_->LoadAndShowConsentFormIfRequired([this, alive](
                                                   const std::optional<Sdk::FormError>& formError) {
            if (alive.expired()) return;
            if (formError)
                logService->Error("LoadAndShowConsentFormIfRequired Error " + formError->Message);
            else
                logService->Log("LoadAndShowConsentFormIfRequired Success", LogLevel::LOG);
        });
    });
}

void DummyConsentInformation::Request() {
    logService->Log("Request consent information", LogLevel::LOG);
}

AppTrackingServices::AppTrackingServices(
    std::shared_ptr<Configs::Ads::ThirdPartiesConfig> thirdPartiesConfig)
    : thirdPartiesConfig(std::move(thirdPartiesConfig)) {}

void AppTrackingServices::Initialize() {
    Run().Forget();
}

// Completes at once without prompting, so awaiting it adds no delay.
Platform::Task<> AppTrackingServices::RequestTracking() {
    co_return;
}

Platform::Task<> AppTrackingServices::Run() {
    // Kept apart from `this`: the service may be gone when the wait ends.
    auto requests = requests_;
    auto finished = finished_;
    // A missing config counts as permission to ask; only a config with autoRequestATT off prevents
    // it.
    const bool ask = !thirdPartiesConfig || thirdPartiesConfig->mAdvertisingSettings.autoRequestATT;
    // Dividing by 1000.0 keeps fractions of a second: 500 milliseconds become 0.5.
    auto wait =
        Platform::Delay(DelayRequestTrackingMillisecond() / 1000.0, Platform::ClockKind::Unscaled);
    co_await wait;
    // When asking is off the count stays as it was, yet finished still becomes true, so finished
    // alone does not mean a request was made.
    if (ask) {
        ++*requests;
        auto request = RequestTracking();
        co_await request;
    }
    *finished = true;
}

// The consent service bound here is the SDK-backed one, not the dummy that only logs.
void ConsentInformationInstaller::Install(Platform::DiContainer& container) {
    container.BindInterfacesAndSelfTo<AppTrackingServices>().AsCached().NonLazy();
    container.BindInterfacesAndSelfTo<UmpConsentInformation>().AsCached().NonLazy();
}

}  // namespace ServiceImplementation::AdsServices::Consent
