#pragma once
#include "platform/physics/Joint2D.h"

namespace Platform {

// Welds the two bodies at the anchor, keeping the angle they had when the joint was made.
// A frequency above 0 makes the weld springy (Hz, with dampingRatio).
class FixedJoint2D : public Joint2D {
public:
    float dampingRatio = 0.0f;
    float frequency = 0.0f;

protected:
    DefPtr MakeDef(const Frame& frame) override;
    bool SettingsChanged() const override {
        return dampingRatio != builtDamping_ || frequency != builtFrequency_;
    }
    void SnapshotSettings() override {
        builtDamping_ = dampingRatio;
        builtFrequency_ = frequency;
    }

private:
    float builtDamping_ = 0, builtFrequency_ = 0;
};

}  // namespace Platform
