#include "platform/anim/RopeNode.h"

#include "platform/anim/Rope.h"
#include "platform/physics/HingeJoint2D.h"

namespace Platform {

bool RopeNode::Cut() {
    if (cut_) return false;
    cut_ = true;
    if (HingeJoint2D* j = joint_.Get()) {
        j->SetEnabled(false);  // leaves the world now, not at the end of the frame
        Object::Destroy(j);
    }
    if (Rope* r = rope_.Get()) r->NotifyCut(this);
    return true;
}

}  // namespace Platform
