/*
 * Describes a weld that holds the angle the two bodies have at this moment.
 */
#include "platform/physics/FixedJoint2D.h"

#include <box2d/box2d.h>

namespace Platform {

Joint2D::DefPtr FixedJoint2D::MakeDef(const Frame& f) {
    auto [def, owner] = NewDef<b2WeldJointDef>();
    def->bodyA = f.a;
    def->bodyB = f.b;
    def->localAnchorA = f.a->GetLocalPoint(f.worldAnchorA);
    def->localAnchorB = f.b->GetLocalPoint(f.worldAnchorB);
    def->referenceAngle = f.b->GetAngle() - f.a->GetAngle();
    // At frequency 0 stiffness and damping stay 0, which Box2D solves as a rigid weld; otherwise
    // they follow from the bodies' rotational inertia.
    if (frequency > 0.0f) {
        b2AngularStiffness(def->stiffness, def->damping, frequency, dampingRatio, f.a, f.b);
    }
    return std::move(owner);
}

}  // namespace Platform
