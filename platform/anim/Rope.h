#pragma once
// Rope: a cuttable 2D rope made of a chain of node bodies joined by hinges, drawn as a line.
//
// Building (Start, or Build()): between the start tack and the end tack (or, without an end
// tack, `length` units straight down from the start tack) the rope lays out
// settings.nodeCount equal segments. Each is a child object "Node <i>" of the rope object on
// the layer `nodeLayer` ("Rope" unless a rope the figure walks on names another; an unknown
// name is logged and "Rope" used) with a Rigidbody2D (nodeMass), a BoxCollider2D along the segment,
// a RopeNode and a HingeJoint2D to the previous node (node 0: to the start tack's body). With an
// end tack, the tack gets a HingeJoint2D to the last node. A tack object without a body gets one:
// kinematic for the start, dynamic (nodeMass) for the end. Without a start tack Build logs an error
// and builds nothing.
//
// Settings: `userMayCut` tells the game's cutter whether the player may cut this rope (the
// kit itself never refuses a Cut()); writing `nodeCount` (or SetNodeCount) after the rope
// is built rebuilds it with that many nodes at the next Update (at least 1). Cutting a node
// (RopeNode::Cut) removes that node's hinge to its predecessor: the part below falls free
// and NodeCut() is raised with the node.
//
// Drawing: each node's segment as a line of `lineWidth` in `color`, drawn up to the next node
// while the two are joined, so stretched hinges leave no gaps (a cut shows as a gap).
// Node objects are owned by the rope; Clear() destroys them at once. Main thread only.
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Handle.h"
#include "platform/render/Renderer.h"

namespace Platform {

class GameObject;
class HingeJoint2D;
class RopeNode;

struct RopeSettings {
    bool userMayCut = true;
    int nodeCount = 10;
};

class Rope : public Renderer {
public:
    Rope() = default;
    Rope(const Rope& other);
    ~Rope() override;

    RopeSettings& Settings() { return settings; }
    int NodeCount() const { return settings.nodeCount; }
    void SetNodeCount(int count) { settings.nodeCount = count; }

    // Lays the chain out now (again after Clear); see the header comment.
    void Build();
    void Rebuild();
    // Destroys the node objects and the end tack's joint now.
    void Clear();
    bool IsBuilt() const { return built_; }

    // Live nodes from the start tack down.
    std::vector<RopeNode*> Nodes() const;
    float SegmentLength() const { return segment_; }
    Event<RopeNode*>& NodeCut() { return nodeCut_; }

    void Render(const RenderContext& context) override;

    // Fields (registered under these names).
    RopeSettings settings;
    Handle<GameObject> startTack;
    Handle<GameObject> endTack;
    float length = 3;
    float nodeWidth = 0.08f;
    float nodeMass = 0.5f;
    float gravityScale = 1;
    float linearDrag = 0;
    float angularDrag = 0.5f;
    float lineWidth = 0.06f;
    Color color{0.55f, 0.38f, 0.2f, 1};
    std::string nodeLayer = "Rope";

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // A copy of a level holding the rope ties it to the copy's own tacks.
    void OnCloned(const CloneMap& map) override;

private:
    friend class RopeNode;
    void NotifyCut(RopeNode* node) { nodeCut_.Invoke(node); }

    std::vector<Handle<GameObject>> nodes_;
    Handle<HingeJoint2D> endJoint_;
    Event<RopeNode*> nodeCut_;
    int builtCount_ = 0;
    float segment_ = 0;
    bool built_ = false;
};

}  // namespace Platform
