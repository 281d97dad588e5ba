#pragma once
// RopeNode: one node of a Rope (on each node object). Cut() removes the node's hinge to its
// predecessor (node 0: to the start tack) at once, so the chain separates there; a second
// Cut() does nothing. The node keeps its body and collider and keeps falling with what hangs
// below it. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Platform {

class HingeJoint2D;
class Rope;

class RopeNode : public Component {
public:
    // True when the node's joint was removed now (false when already cut).
    bool Cut();
    bool IsCut() const { return cut_; }
    int Index() const { return index_; }
    Rope* GetRope() const { return rope_.Get(); }
    HingeJoint2D* Joint() const { return joint_.Get(); }

private:
    friend class Rope;
    Handle<Rope> rope_;
    Handle<HingeJoint2D> joint_;
    int index_ = 0;
    bool cut_ = false;
};

}  // namespace Platform
