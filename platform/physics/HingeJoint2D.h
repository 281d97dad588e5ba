#pragma once
#include "platform/physics/Joint2D.h"

namespace Platform {

struct JointAngleLimits2D {
    float min = 0;
    float max = 359;
};

struct JointMotor2D {
    float motorSpeed = 0;  // degrees per second
    float maxMotorTorque = 10000;
};

// A pin: the two bodies share the anchor point and turn freely about it, or within `limits`
// (degrees of this body relative to the connected one, measured from the angle between them
// when the joint was made) while useLimits is on.
class HingeJoint2D : public Joint2D {
public:
    bool useLimits = false;
    JointAngleLimits2D limits;
    bool useMotor = false;
    JointMotor2D motor;

    // This body's angle relative to the connected one, from the reference, degrees.
    float JointAngle() const;
    float JointSpeed() const;

protected:
    DefPtr MakeDef(const Frame& frame) override;
    bool SettingsChanged() const override { return false; }
    void SnapshotSettings() override {}
    bool ApplyLive(b2Joint* joint) override;
    bool LiveChanged() const override {
        return useLimits != applied_.useLimits || limits.min != applied_.limits.min ||
               limits.max != applied_.limits.max || useMotor != applied_.useMotor ||
               motor.motorSpeed != applied_.motor.motorSpeed ||
               motor.maxMotorTorque != applied_.motor.maxMotorTorque;
    }

private:
    struct Applied {
        bool useLimits = false;
        JointAngleLimits2D limits;
        bool useMotor = false;
        JointMotor2D motor;
    };
    Applied applied_;
};

}  // namespace Platform
