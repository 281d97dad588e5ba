/*
 * Composes a bone's local pose into a 2x2 matrix plus an origin, and reads rotation and scale back
 * from it. A child uses its parent's stored matrix as it stands, so parents must be updated first.
 */
#include "platform/anim/Bone.h"

#include <cmath>

namespace Platform {

void Bone::SetToSetupPose() {
    x = data_->x;
    y = data_->y;
    rotation = data_->rotation;
    scaleX = data_->scaleX;
    scaleY = data_->scaleY;
}

void Bone::UpdateWorldTransform() {
    float r = rotation * Mathf::Deg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    float la = cs * scaleX, lb = -sn * scaleY, lc = sn * scaleX, ld = cs * scaleY;
    if (!parent_) {
        a_ = la, b_ = lb, c_ = lc, d_ = ld;
        worldX_ = x, worldY_ = y;
        return;
    }
    const Bone& p = *parent_;
    // Parent matrix times local matrix. For an unscaled parent at (1, 0) turned 90 degrees, a
    // child at local (2, 0) gets world position (1, 2).
    a_ = p.a_ * la + p.b_ * lc;
    b_ = p.a_ * lb + p.b_ * ld;
    c_ = p.c_ * la + p.d_ * lc;
    d_ = p.c_ * lb + p.d_ * ld;
    worldX_ = p.a_ * x + p.b_ * y + p.worldX_;
    worldY_ = p.c_ * x + p.d_ * y + p.worldY_;
}

void Bone::SetWorldPose(Vector2 position, float rotationDegrees) {
    float r = rotationDegrees * Mathf::Deg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    // Ignores the parent and leaves the local pose alone, so the next UpdateWorldTransform
    // replaces this placement.
    a_ = cs * scaleX, b_ = -sn * scaleY, c_ = sn * scaleX, d_ = cs * scaleY;
    worldX_ = position.x, worldY_ = position.y;
}

float Bone::WorldRotation() const {
    return std::atan2(c_, a_) * Mathf::Rad2Deg;
}
float Bone::WorldScaleX() const {
    // The length of the x column, so a mirrored bone still reports a positive scale.
    return std::sqrt(a_ * a_ + c_ * c_);
}
float Bone::WorldScaleY() const {
    return std::sqrt(b_ * b_ + d_ * d_);
}

}  // namespace Platform
