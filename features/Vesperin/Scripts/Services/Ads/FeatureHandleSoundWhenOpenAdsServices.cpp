/*
 * Connects ad signals on the bus to the audio service: a called or displayed ad leads to
 * PauseSound, a closed or failed one to ResumeSound. The constructor makes the subscriptions and
 * the destructor gives their tokens back. No record of the running ad is kept, so the latest of
 * these signals decides whether sound is on.
 */
#include "features/Vesperin/Scripts/Services/Ads/FeatureHandleSoundWhenOpenAdsServices.h"

#include <utility>

#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "services/Core/AdsServices/AdsSignals.h"

namespace Vesperin::Scripts::Services {

using namespace Core::AdsServices;

FeatureHandleSoundWhenOpenAdsServices::FeatureHandleSoundWhenOpenAdsServices(
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<Tovarin::Scripts::Utilities::IAudioService> audioService)
    : audioService(std::move(audioService)), signalBus_(std::move(signalBus)) {
    auto* bus = signalBus_.get();
    // The handlers capture a bare this, which is why each token must be kept. The auto parameter
    // lets one lambda serve all the signal types.
    auto pause = [this](const auto&) { PauseSound(); };
    auto resume = [this](const auto&) { ResumeSound(); };
    tokens_.push_back(bus->Subscribe<AppOpenFullScreenContentClosedSignal>(resume));
    tokens_.push_back(bus->Subscribe<AppOpenFullScreenContentOpenedSignal>(pause));
    tokens_.push_back(bus->Subscribe<RewardedAdCalledSignal>(pause));
    tokens_.push_back(bus->Subscribe<RewardedAdDisplayedSignal>(pause));
    tokens_.push_back(bus->Subscribe<RewardedAdClosedSignal>(resume));
    tokens_.push_back(bus->Subscribe<RewardedAdShowFailedSignal>(resume));
    tokens_.push_back(bus->Subscribe<RewardInterstitialAdCalledSignal>(pause));
    tokens_.push_back(bus->Subscribe<RewardInterstitialAdClosedSignal>(resume));
    tokens_.push_back(bus->Subscribe<InterstitialAdDisplayedSignal>(pause));
    tokens_.push_back(bus->Subscribe<InterstitialAdCalledSignal>(pause));
    tokens_.push_back(bus->Subscribe<InterstitialAdDisplayedFailedSignal>(resume));
    tokens_.push_back(bus->Subscribe<InterstitialAdClosedSignal>(resume));
    // A fallback: if an ad was called and no closing signal came, the next level start still ends
    // the silence.
    tokens_.push_back(bus->Subscribe<Signals::FeatureLevelStartedSignal>(resume));
}

// The bus outlives the run in the game; in a shorter life (a test container) the handlers must
// not outlive the service.
FeatureHandleSoundWhenOpenAdsServices::~FeatureHandleSoundWhenOpenAdsServices() {
    for (const auto& token : tokens_) signalBus_->TryUnsubscribe(token);
}

void FeatureHandleSoundWhenOpenAdsServices::PauseSound() {
    // A null audio service makes this a no-op, whereas the bus is used unchecked and must exist.
    if (audioService) audioService->PauseEverything();
}

void FeatureHandleSoundWhenOpenAdsServices::ResumeSound() {
    if (audioService) audioService->ResumeEverything();
}

}  // namespace Vesperin::Scripts::Services
