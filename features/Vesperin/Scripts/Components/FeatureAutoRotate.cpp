/*
 * Adds a small rotation to the object's transform in each Update and registers the two tuning
 * values under the names by which data can set them.
 */
#include "features/Vesperin/Scripts/Components/FeatureAutoRotate.h"

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace Vesperin::Scripts::Components {

void FeatureAutoRotate::Update() {
    // Scaling by the frame time keeps the speed independent of the frame rate: at 50 and a frame
    // of 0.02 s the step is 1, one degree about z by default.
    const float step = Speed * Platform::Time::DeltaTime();
    GetTransform()->Rotate(
        Platform::Vector3(RotationSpeed.x * step, RotationSpeed.y * step, RotationSpeed.z * step));
}

RP_REGISTRATION(Features, FeatureAutoRotate) {
    registry
        .Add<FeatureAutoRotate>("FeatureAutoRotate",
                                "Vesperin.Scripts.Components.FeatureAutoRotate")
        .Base<Platform::Component>()
        .Field("RotationSpeed", &FeatureAutoRotate::RotationSpeed)
        .Field("Speed", &FeatureAutoRotate::Speed);
}

}  // namespace Vesperin::Scripts::Components
