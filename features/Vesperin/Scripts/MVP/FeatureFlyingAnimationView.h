#pragma once
// FeatureFlyingAnimationView: a place that flying reward items fly to. TargetFlyingAnimation is
// targetFlyingAnimation, or, when none was set, the component's own transform (then remembered).
// CurrencyKey names what flies here.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Transform.h"

namespace Vesperin::Scripts::MVP {

class FeatureFlyingAnimationView : public Platform::Component {
public:
    Platform::Transform* TargetFlyingAnimation() {
        if (!targetFlyingAnimation) targetFlyingAnimation = GetTransform();
        return targetFlyingAnimation.Get();
    }
    virtual std::string CurrencyKey() const = 0;

    Platform::Handle<Platform::Transform> targetFlyingAnimation;

protected:
    void OnCloned(const Platform::CloneMap& map) override {
        targetFlyingAnimation = map.Remap(targetFlyingAnimation);
    }
};

}  // namespace Vesperin::Scripts::MVP
