#pragma once
// The ad step in front of a screen button: ask the policy for an interstitial at `placement` and
// go on in its callback, whatever the result (the policy calls it exactly once). Without a
// policy (none bound) the button goes on at once.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "features/Vesperin/Scripts/Services/Ads/FeatureAdsServices.h"

namespace Game::Scripts::UI {

inline void AfterInterstitial(
    const std::shared_ptr<Vesperin::Scripts::Services::FeatureAdsServices>& ads,
    const std::string& placement, std::function<void()> then) {
    if (!ads) {
        if (then) then();
        return;
    }
    ads->ShowInterstitialAd(placement, [then = std::move(then)](bool) {
        if (then) then();
    });
}

// A flag that a callback checks before it touches its presenter: false once the presenter is
// gone (the screen manager forgets presenters on a scene change).
using AliveToken = std::shared_ptr<bool>;
inline AliveToken MakeAliveToken() {
    return std::make_shared<bool>(true);
}

}  // namespace Game::Scripts::UI
