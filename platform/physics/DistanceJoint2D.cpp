/*
 * Describes a rod or rope between two world anchors as a Box2D distance joint, with zero stiffness
 * and damping so that it has no spring.
 */
#include "platform/physics/DistanceJoint2D.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace Platform {

Joint2D::DefPtr DistanceJoint2D::MakeDef(const Frame& f) {
    auto [def, owner] = NewDef<b2DistanceJointDef>();
    def->Initialize(f.a, f.b, f.worldAnchorA, f.worldAnchorB);
    if (autoConfigureDistance) {
        // Written back before Joint2D::Build takes its snapshot, so the measured length does not
        // count as a changed setting.
        distance = def->length;
    }
    float length = std::max(distance, b2_linearSlop);
    def->length = length;
    def->maxLength = length;
    def->minLength = maxDistanceOnly ? 0.0f : length;
    def->stiffness = 0.0f;
    def->damping = 0.0f;
    return std::move(owner);
}

}  // namespace Platform
