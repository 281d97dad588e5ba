/*
 * Builds a chain of hinged box bodies between a start tack and an optional end tack, and draws it
 * as connected line segments. Start builds it, Update rebuilds it when the node count setting
 * changes, and destruction clears it. Nodes are held through handles, so one destroyed elsewhere
 * is skipped when drawing or listing. Build and Clear mirror each other: whatever Build creates as
 * nodes or as the end joint, Clear removes, while bodies added to the tacks stay.
 */
#include "platform/anim/Rope.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/RopeNode.h"
#include "platform/core/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace Platform {

// Copies the settings and tack handles but not the nodes, end joint or build state, which belong
// to the original's own chain.
Rope::Rope(const Rope& o)
    : Renderer(o),
      settings(o.settings),
      startTack(o.startTack),
      endTack(o.endTack),
      length(o.length),
      nodeWidth(o.nodeWidth),
      nodeMass(o.nodeMass),
      gravityScale(o.gravityScale),
      linearDrag(o.linearDrag),
      angularDrag(o.angularDrag),
      lineWidth(o.lineWidth),
      color(o.color),
      nodeLayer(o.nodeLayer) {}

Rope::~Rope() = default;

void Rope::Start() {
    if (!built_) Build();
}

void Rope::Update() {
    if (built_ && settings.nodeCount != builtCount_) Rebuild();
}

void Rope::OnDestroy() {
    Clear();
}

void Rope::Rebuild() {
    Clear();
    Build();
}

// The copy constructor took the tack handles over unchanged; here they go through the clone map.
void Rope::OnCloned(const CloneMap& map) {
    Renderer::OnCloned(map);
    startTack = map.Remap(startTack);
    endTack = map.Remap(endTack);
}

// Lays the nodes out in a straight line. From (0, 0) to (0, -2) with 4 nodes, segment_ is 0.5, the
// angle is -90 degrees, and the nodes start at y = 0, -0.5, -1 and -1.5. Without a start tack it
// logs an error and leaves the rope unbuilt.
void Rope::Build() {
    if (built_) return;
    GameObject* start = startTack.Get();
    if (!start) {
        Console::Error("Rope '" + Name() + "': no start tack");
        return;
    }
    const int count = std::max(1, settings.nodeCount);
    // Writes the clamped count back so that it equals builtCount_. Left at 0, the setting would
    // differ from it and Update would rebuild the rope every frame.
    settings.nodeCount = count;
    GameObject* end = endTack.Get();

    Vector2 a = start->GetTransform()->Position();
    // Without an end tack the rope hangs straight down by its length field.
    Vector2 b = end ? Vector2(end->GetTransform()->Position()) : a + Vector2(0, -length);
    Vector2 span = b - a;
    float total = span.Magnitude();
    Vector2 dir = total > Mathf::Epsilon ? span / total : Vector2::Down();
    // Tacks at the same point give no direction, so the rope runs down with its own length, at
    // least 0.01 to keep the segments above zero.
    if (total <= Mathf::Epsilon) total = std::max(length, 0.01f);
    segment_ = total / count;
    const float angle = std::atan2(dir.y, dir.x) * Mathf::Rad2Deg;

    // A body the tack already has is used unchanged; the type and mass apply only to one added
    // here.
    auto bodyOf = [&](GameObject* tack, RigidbodyType2D type) {
        auto* rb = tack->GetComponent<Rigidbody2D>();
        if (!rb) {
            rb = tack->AddComponent<Rigidbody2D>();
            rb->bodyType = type;
            rb->mass = nodeMass;
        }
        return rb;
    };
    Rigidbody2D* prev = bodyOf(start, RigidbodyType2D::Kinematic);
    int ropeLayer = LayerMask::NameToLayer(nodeLayer);
    // Falls back to the "Rope" layer. If that is missing too, the index stays negative and the
    // nodes keep the layer they were created with.
    if (ropeLayer < 0) {
        Console::Error("Rope '" + Name() + "': no layer '" + nodeLayer +
                       "', its nodes go on \"Rope\"");
        ropeLayer = LayerMask::NameToLayer("Rope");
    }
    Transform* self = GetTransform();
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("Node " + std::to_string(i), self);
        if (ropeLayer >= 0) go->SetLayer(ropeLayer);
        Transform* t = go->GetTransform();
        t->SetPosition(Vector3(a + dir * (segment_ * static_cast<float>(i))));
        t->SetEulerAngles({0, 0, angle});
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->mass = nodeMass;
        rb->gravityScale = gravityScale;
        rb->drag = linearDrag;
        rb->angularDrag = angularDrag;
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = {segment_, nodeWidth};
        // A node's origin is its near end, where its hinge sits, so the box is shifted half a
        // segment to cover the node's length.
        box->offset = {segment_ * 0.5f, 0};
        auto* hinge = go->AddComponent<HingeJoint2D>();
        hinge->connectedBody = prev;
        hinge->anchor = {0, 0};
        // Where the previous node ends (node 0: the start tack's own origin), so a hinge made
        // again later, after its bodies moved apart, still closes the chain.
        hinge->autoConfigureConnectedAnchor = false;
        // Measured in the previous body's space: one segment along its x axis is its far end.
        hinge->connectedAnchor = i == 0 ? Vector2(0, 0) : Vector2(segment_, 0);
        auto* node = go->AddComponent<RopeNode>();
        node->rope_ = this;
        node->joint_ = hinge;
        node->index_ = i;
        nodes_.push_back(go);
        prev = rb;
    }
    if (end) {
        // This hinge sits on the end tack itself, so the tack needs a body; one added here is
        // dynamic and can hang from the rope.
        bodyOf(end, RigidbodyType2D::Dynamic);
        auto* j = end->AddComponent<HingeJoint2D>();
        j->connectedBody = prev;
        j->anchor = {0, 0};
        // The last node's far end, wherever the tack has been moved to since.
        j->autoConfigureConnectedAnchor = false;
        j->connectedAnchor = {segment_, 0};
        endJoint_ = j;
    }
    builtCount_ = count;
    built_ = true;
}

// The end joint lives on the tack, not on a node, so it has to be destroyed separately. Immediate
// destruction means Rebuild starts with the old chain already gone. Calling this on an unbuilt
// rope does nothing harmful, as the handles are empty.
void Rope::Clear() {
    if (HingeJoint2D* j = endJoint_.Get()) Object::DestroyImmediate(j);
    endJoint_.Reset();
    for (auto& h : nodes_)
        if (GameObject* go = h.Get()) Object::DestroyImmediate(go);
    nodes_.clear();
    built_ = false;
    builtCount_ = 0;
}

std::vector<RopeNode*> Rope::Nodes() const {
    std::vector<RopeNode*> out;
    for (const auto& h : nodes_)
        if (GameObject* go = h.Get())
            if (auto* n = go->GetComponent<RopeNode>()) out.push_back(n);
    return out;
}

void Rope::Render(const RenderContext& ctx) {
    const float w = ctx.ToPixels(lineWidth);
    const Color c = color * Look(ctx.time).tint;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        GameObject* go = nodes_[i].Get();
        if (!go || !go->ActiveInHierarchy()) continue;
        Transform* t = go->GetTransform();
        Vector3 p0 = t->Position();
        // The default end is the node's own far end, used for the last node and wherever the next
        // one is missing, inactive or cut.
        Vector3 p1 = p0 + t->Right() * segment_;
        // Up to the next node while the two still hang together: a heavy load stretches the
        // hinges a little, and segments drawn on their own would show the rope as dashes.
        GameObject* next = i + 1 < nodes_.size() ? nodes_[i + 1].Get() : nullptr;
        auto* nextNode =
            next && next->ActiveInHierarchy() ? next->GetComponent<RopeNode>() : nullptr;
        // A cut next node no longer hangs from this one, so joining them would draw a line across
        // the gap.
        if (nextNode && !nextNode->IsCut()) p1 = next->GetTransform()->Position();
        Vector2 s0 = ctx.ToScreen(p0), s1 = ctx.ToScreen(p1);
        ctx.renderer.DrawLine(s0, s1, w, c);
        // Round ends fill the notches where segments meet at an angle; at 2 pixels or less they
        // are left out.
        if (w > 2.0f) {
            ctx.renderer.FillCircle(s0, w * 0.5f, c);
            ctx.renderer.FillCircle(s1, w * 0.5f, c);
        }
    }
}

}  // namespace Platform
