#pragma once
// Narrow hooks the feature data calls into services that live above it, each with a default
// that does nothing, so the data works before (and without) them:
// - IFeatureFlyingRewardAnimation: the flying-reward animation (icons scattered from a start
//   rectangle and flown to a target); implemented by the flying-animation controller.
// - IFeatureCurrencyCounter: an on-screen currency counter the coin flight aims at; implemented by
//   the currency view component (found among the root canvas's active descendants).
// - IFeatureRemoveAds: switches ads off; implemented by the ad placement policy.
#include <memory>
#include <string>

#include "platform/async/Task.h"

namespace Platform {
class RectTransform;
}

namespace Vesperin::Scripts::Services {

class IFeatureFlyingRewardAnimation {
public:
    virtual ~IFeatureFlyingRewardAnimation() = default;
    // Completes when the animation's own wait ends. `target` may be null, `itemKey` empty.
    virtual Platform::Task<> PlayAnimation(Platform::RectTransform* startPointRect, int minAmount,
                                           int maxAmount, float timeAnim,
                                           Platform::RectTransform* target, std::string itemKey,
                                           float flyPunchPositionFactor) = 0;
};

class FeatureNoFlyingRewardAnimation : public IFeatureFlyingRewardAnimation {
public:
    Platform::Task<> PlayAnimation(Platform::RectTransform*, int, int, float,
                                   Platform::RectTransform*, std::string, float) override {
        co_return;
    }
};

class IFeatureCurrencyCounter {
public:
    virtual ~IFeatureCurrencyCounter() = default;
    virtual std::string CurrencyKey() const = 0;
    // The icon the coins fly to (may be null).
    virtual Platform::RectTransform* CurrencyIcon() const = 0;
};

class IFeatureRemoveAds {
public:
    virtual ~IFeatureRemoveAds() = default;
    virtual void RemoveAds() = 0;
};

}  // namespace Vesperin::Scripts::Services
