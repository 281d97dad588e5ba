/*
 * Declares the concrete ad signal types on a dependency injection container, one DeclareSignal
 * instantiation per type. The signal is chosen by the template argument alone, so a type added to
 * the header gets declared only if a line is added here as well.
 */
#include "services/Core/AdsServices/AdsSignals.h"

#include "platform/di/DiContainer.h"
#include "platform/di/SignalBusInstaller.h"

namespace Core::AdsServices {

// Keeps no state of its own; whatever the declarations produce goes through the container passed
// in. BaseAdsSignal is left out, being just the common base of the types listed.
void AdSignalInstaller::Install(Platform::DiContainer& container) {
    Platform::DeclareSignal<AppOpenEligibleSignal>(container);
    Platform::DeclareSignal<AppOpenCalledSignal>(container);
    Platform::DeclareSignal<AppOpenLoadedSignal>(container);
    Platform::DeclareSignal<AppOpenLoadFailedSignal>(container);
    Platform::DeclareSignal<AppOpenFullScreenContentOpenedSignal>(container);
    Platform::DeclareSignal<AppOpenFullScreenContentFailedSignal>(container);
    Platform::DeclareSignal<AppOpenFullScreenContentClosedSignal>(container);
    Platform::DeclareSignal<AppOpenClickedSignal>(container);
    // Banner, collapsible banner and MRec signals are unrelated types despite their parallel
    // names, so each family needs its own set of declarations.
    Platform::DeclareSignal<BannerAdLoadedSignal>(container);
    Platform::DeclareSignal<BannerAdLoadFailedSignal>(container);
    Platform::DeclareSignal<BannerAdPresentedSignal>(container);
    Platform::DeclareSignal<BannerAdDismissedSignal>(container);
    Platform::DeclareSignal<BannerAdClickedSignal>(container);
    Platform::DeclareSignal<CollapsibleBannerAdLoadedSignal>(container);
    Platform::DeclareSignal<CollapsibleBannerAdLoadFailedSignal>(container);
    Platform::DeclareSignal<CollapsibleBannerAdPresentedSignal>(container);
    Platform::DeclareSignal<CollapsibleBannerAdDismissedSignal>(container);
    Platform::DeclareSignal<CollapsibleBannerAdClickedSignal>(container);
    Platform::DeclareSignal<MRecAdLoadedSignal>(container);
    Platform::DeclareSignal<MRecAdLoadFailedSignal>(container);
    Platform::DeclareSignal<MRecAdDisplayedSignal>(container);
    Platform::DeclareSignal<MRecAdDismissedSignal>(container);
    Platform::DeclareSignal<MRecAdClickedSignal>(container);
    // Interstitials have separate types for a failed load and a failed display, and both are
    // declared.
    Platform::DeclareSignal<InterstitialAdEligibleSignal>(container);
    Platform::DeclareSignal<InterstitialAdCalledSignal>(container);
    Platform::DeclareSignal<InterstitialAdLoadedSignal>(container);
    Platform::DeclareSignal<InterstitialAdLoadFailedSignal>(container);
    Platform::DeclareSignal<InterstitialAdDisplayedSignal>(container);
    Platform::DeclareSignal<InterstitialAdDisplayedFailedSignal>(container);
    Platform::DeclareSignal<InterstitialAdClickedSignal>(container);
    Platform::DeclareSignal<InterstitialAdClosedSignal>(container);
    // One outcome type here is spelled RewardedSkippedSignal, without "Ad"; the template argument
    // has to match that spelling.
    Platform::DeclareSignal<RewardedAdOfferSignal>(container);
    Platform::DeclareSignal<RewardedAdEligibleSignal>(container);
    Platform::DeclareSignal<RewardedAdCalledSignal>(container);
    Platform::DeclareSignal<RewardedAdLoadedSignal>(container);
    Platform::DeclareSignal<RewardedAdLoadFailedSignal>(container);
    Platform::DeclareSignal<RewardedAdDisplayedSignal>(container);
    Platform::DeclareSignal<RewardedAdClickedSignal>(container);
    Platform::DeclareSignal<RewardedAdCompletedSignal>(container);
    Platform::DeclareSignal<RewardedSkippedSignal>(container);
    Platform::DeclareSignal<RewardedAdClosedSignal>(container);
    Platform::DeclareSignal<RewardedAdShowFailedSignal>(container);
    // In this family the completed signal starts with "RewardedInterstitial" and the other three
    // with "RewardInterstitial". Code that uses them must follow the same mixed spelling.
    Platform::DeclareSignal<RewardedInterstitialAdCompletedSignal>(container);
    Platform::DeclareSignal<RewardInterstitialAdSkippedSignal>(container);
    Platform::DeclareSignal<RewardInterstitialAdCalledSignal>(container);
    Platform::DeclareSignal<RewardInterstitialAdClosedSignal>(container);
    // The one signal here whose type is not tied to an ad format.
    Platform::DeclareSignal<AdRequestSignal>(container);
}

}  // namespace Core::AdsServices
