#pragma once
#include "platform/physics/Joint2D.h"

namespace Platform {

// Keeps the two anchors `distance` apart (a rod), or at most that far with maxDistanceOnly
// (a rope). autoConfigureDistance takes the distance the anchors have when the joint is made.
class DistanceJoint2D : public Joint2D {
public:
    DistanceJoint2D() { autoConfigureConnectedAnchor = false; }
    float distance = 1.0f;
    bool autoConfigureDistance = true;
    bool maxDistanceOnly = false;

protected:
    DefPtr MakeDef(const Frame& frame) override;
    bool SettingsChanged() const override {
        return distance != builtDistance_ || autoConfigureDistance != builtAutoDistance_ ||
               maxDistanceOnly != builtMaxOnly_;
    }
    void SnapshotSettings() override {
        builtDistance_ = distance;
        builtAutoDistance_ = autoConfigureDistance;
        builtMaxOnly_ = maxDistanceOnly;
    }

private:
    float builtDistance_ = 0;
    bool builtAutoDistance_ = true;
    bool builtMaxOnly_ = false;
};

}  // namespace Platform
