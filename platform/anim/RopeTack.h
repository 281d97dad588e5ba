#pragma once
// RopeTack: pins a bone of a rag-doll to this tack object (usually a rope's end tack).
//
// Each Update until attached it waits for the rag-doll to be active; then it finds the bone
// object by name, makes this object its child, places it at the bone's world position +
// (0, connectBoneOffset), gives the bone a new HingeJoint2D anchored at (connectBoneOffset, 0)
// along the bone and connects it to this object's body (a dynamic Rigidbody2D is added when
// there is none). A bone name the rag-doll does not have writes one console error and the
// tack gives up. Main thread only.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Platform {

class HingeJoint2D;
class SkeletonRagdoll2D;

class RopeTack : public Component {
public:
    bool IsAttached() const { return attached_; }
    HingeJoint2D* Joint() const { return joint_.Get(); }
    // Attaches now when the rag-doll is active; true once attached.
    bool TryAttach();

    // Fields (registered under these names).
    Handle<SkeletonRagdoll2D> ragdoll;
    std::string boneName = "hip";
    float connectBoneOffset = 0;

protected:
    void Update() override;

private:
    Handle<HingeJoint2D> joint_;
    bool attached_ = false;
    bool failed_ = false;
};

}  // namespace Platform
