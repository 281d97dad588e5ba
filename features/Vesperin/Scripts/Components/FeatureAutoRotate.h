#pragma once
// FeatureAutoRotate: turns its object every frame by RotationSpeed x Speed x the frame's scaled
// duration, in degrees about the three axes (50 degrees a second about z by default).
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Vesperin::Scripts::Components {

class FeatureAutoRotate : public Platform::Component {
public:
    Platform::Vector3 RotationSpeed{0, 0, 1};
    float Speed = 50;

protected:
    void Update() override;
};

}  // namespace Vesperin::Scripts::Components
