#pragma once
// Bone: one bone of a Skeleton instance: its local pose (public fields, relative to the
// parent bone; degrees counter-clockwise) and its world transform in skeleton space (the
// space of the object that carries the skeleton, y up).
//
// The local pose is written by animations, tweens (ScaleX/SetScaleX are plain accessors, so
// a getter/setter tween can drive them) and code; UpdateWorldTransform (the skeleton's)
// derives the world transform, parents before children. SetWorldPose overrides the world
// transform of one bone directly (the rag-doll does this after the update so the drawing
// follows the bodies). A Bone lives as long as its Skeleton; pointers to it stay valid.
#include "platform/anim/SkeletonData.h"
#include "platform/engine/Math.h"

namespace Platform {

class Bone {
public:
    Bone(const BoneData& data, Bone* parent) : data_(&data), parent_(parent) { SetToSetupPose(); }

    const BoneData& Data() const { return *data_; }
    const std::string& Name() const { return data_->name; }
    Bone* Parent() const { return parent_; }

    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;

    float ScaleX() const { return scaleX; }
    void SetScaleX(float v) { scaleX = v; }
    float ScaleY() const { return scaleY; }
    void SetScaleY(float v) { scaleY = v; }

    void SetToSetupPose();
    // World transform from the parent's (already updated) one and the local pose.
    void UpdateWorldTransform();
    // Places the bone in skeleton space at `position` turned by `rotationDegrees`, keeping
    // its local scale.
    void SetWorldPose(Vector2 position, float rotationDegrees);

    // World transform (skeleton space): p' = (a x + b y + worldX, c x + d y + worldY).
    float A() const { return a_; }
    float B() const { return b_; }
    float C() const { return c_; }
    float D() const { return d_; }
    Vector2 WorldPosition() const { return {worldX_, worldY_}; }
    float WorldRotation() const;  // degrees of the bone's x axis
    float WorldScaleX() const;
    float WorldScaleY() const;
    Vector2 LocalToWorld(Vector2 p) const {
        return {a_ * p.x + b_ * p.y + worldX_, c_ * p.x + d_ * p.y + worldY_};
    }

private:
    const BoneData* data_;
    Bone* parent_;
    float a_ = 1, b_ = 0, c_ = 0, d_ = 1, worldX_ = 0, worldY_ = 0;
};

}  // namespace Platform
