#pragma once
// SkeletonRagdoll2D: turns the bones of the SkeletonAnimation on the same object into 2D
// rigid bodies joined by hinges, and makes the drawn skeleton follow the bodies.
//
// Building (Apply, run by Start when applyOnStart is set): for the starting bone (by name;
// empty = every bone but the root bone) and all its descendants, leaving out stop bones and
// what hangs below them, one new object per bone, named after the bone, is added as a direct child
// of this object, placed at the bone's world pose, on `colliderLayer` (or this object's layer when
// -1), with
//   - a Rigidbody2D: mass rootMass x massFalloffFactor^depth (depth 0 at the top bones),
//     gravityScale, linearDrag, angularDrag;
//   - a BoxCollider2D along the bone: size (max(length, thickness), thickness), centred at
//     half the length (thickness from the bone data, else `thickness`);
//   - a HingeJoint2D to the parent bone's body (top bones get none), anchored at the bone's
//     origin, with the bone data's angle limits when it has them and useLimits is set
//     (limits are degrees relative to the parent as posed at build time).
// Bones keep their setup/animated pose at build time, so a figure built mid-animation starts
// as it was drawn. Applying twice does nothing; without a skeleton Apply logs an error.
//
// Activity: IsActive() is false until the first Update after the bones were built, true from
// then on while the component is enabled. Disabling the component leaves the bodies in the
// world (they keep flying, joints and all) and the drawing keeps following them; only
// Remove() destroys the bone objects and gives the skeleton back to its animation. The
// drawing follows the bodies through the skeleton's UpdateWorld callback (each LateUpdate):
// each bodied bone's world pose is its object's pose in this object's space. Bone objects
// destroyed by others simply stop being followed. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Platform {

class GameObject;
class Rigidbody2D;
class HingeJoint2D;
class SkeletonAnimation;

class SkeletonRagdoll2D : public Component {
public:
    SkeletonRagdoll2D() = default;
    SkeletonRagdoll2D(const SkeletonRagdoll2D& other);
    ~SkeletonRagdoll2D() override;

    // Builds the bodies now (see the header comment).
    void Apply();
    // Destroys the bone objects; the skeleton is animated again.
    void Remove();
    bool IsActive() const { return built_ && updatedOnce_ && Enabled(); }
    bool IsBuilt() const { return built_; }

    // The bone objects in bone order (destroyed ones left out).
    std::vector<GameObject*> BoneObjects() const;
    GameObject* GetBoneObject(std::string_view boneName) const;
    Rigidbody2D* GetRigidbody(std::string_view boneName) const;
    HingeJoint2D* GetJoint(std::string_view boneName) const;

    // Fields (registered under these names).
    std::string startingBoneName;
    std::vector<std::string> stopBoneNames;
    bool applyOnStart = true;
    float thickness = 0.125f;
    float rootMass = 1;
    float massFalloffFactor = 0.6f;
    float gravityScale = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    bool useLimits = true;
    bool enableJointCollision = false;
    int colliderLayer = -1;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct BoneBody {
        int bone = 0;
        Handle<GameObject> object;
    };
    void Follow();
    void Unhook();

    Handle<SkeletonAnimation> skeletonAnimation_;
    int hook_ = 0;
    std::vector<BoneBody> bodies_;
    bool built_ = false;
    bool updatedOnce_ = false;
};

}  // namespace Platform
