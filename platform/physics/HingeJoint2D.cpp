/*
 * Pins two bodies with a revolute joint whose limits and motor can be edited while it exists:
 * LiveChanged notices an edit and ApplyLive writes it to the joint.
 */
#include "platform/physics/HingeJoint2D.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace Platform {

Joint2D::DefPtr HingeJoint2D::MakeDef(const Frame& f) {
    auto [def, owner] = NewDef<b2RevoluteJointDef>();
    def->Initialize(f.a, f.b, f.worldAnchorB);
    // Initialize derives both local anchors from one point; the connected side is replaced because
    // its anchor may lie elsewhere.
    def->localAnchorA = f.a->GetLocalPoint(f.worldAnchorA);
    return std::move(owner);
}

bool HingeJoint2D::ApplyLive(b2Joint* joint) {
    auto* j = static_cast<b2RevoluteJoint*>(joint);
    // Box2D requires lower <= upper, so swapped limits are sorted: min 90 and max -30 become
    // -30..90. The applied_ copy keeps them unsorted, so LiveChanged compares like with like.
    float lo = std::min(limits.min, limits.max) * Mathf::Deg2Rad;
    float hi = std::max(limits.min, limits.max) * Mathf::Deg2Rad;
    j->SetLimits(lo, hi);
    j->EnableLimit(useLimits);
    j->EnableMotor(useMotor);
    j->SetMotorSpeed(motor.motorSpeed * Mathf::Deg2Rad);
    j->SetMaxMotorTorque(motor.maxMotorTorque);
    applied_ = {useLimits, limits, useMotor, motor};
    return true;
}

float HingeJoint2D::JointAngle() const {
    b2Joint* j = Joint();
    return j ? static_cast<b2RevoluteJoint*>(j)->GetJointAngle() * Mathf::Rad2Deg : 0.0f;
}

float HingeJoint2D::JointSpeed() const {
    b2Joint* j = Joint();
    return j ? static_cast<b2RevoluteJoint*>(j)->GetJointSpeed() * Mathf::Rad2Deg : 0.0f;
}

}  // namespace Platform
