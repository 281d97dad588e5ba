/*
 * Answers each ad request on the spot without showing an ad, running the caller's callback before
 * the call itself returns, so code after the call already sees its effects.
 */
#include "features/Vesperin/Scripts/Services/Creative/FeatureAdsServicesCreative.h"

namespace Vesperin::Scripts::Services {

bool FeatureAdsServicesCreative::ShowInterstitialAd(
    const std::string&, std::function<void(bool)> onShowInterstitialFinished, bool) {
    if (onShowInterstitialFinished) onShowInterstitialFinished(true);
    return false;
}

void FeatureAdsServicesCreative::ShowRewardedAd(const std::string&,
                                                std::function<void()> onComplete,
                                                std::function<void()>) {
    // The failure callback is left unnamed because no path here fails.
    if (onComplete) onComplete();
}

}  // namespace Vesperin::Scripts::Services
