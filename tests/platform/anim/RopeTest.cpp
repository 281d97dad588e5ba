// The rope kit: the chain it lays out, cutting, node count and tacks.
#include <gtest/gtest.h>

#include <cmath>

#include "AnimFixture.h"
#include "platform/anim/Rope.h"
#include "platform/anim/RopeNode.h"
#include "platform/core/Console.h"
#include "platform/engine/Layers.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderContext.h"

namespace Platform::AnimTest {
namespace {

class RopeKit : public AnimFixture {
protected:
    // Lays the rope from an anchor at height 3 with a total length of 3, so it reaches down to 0
    // and each segment is 3 / nodes long. The chain itself is built in the next frame, so a test
    // can still change the rope or move its tacks first. Without an end object the lower end hangs
    // free.
    Rope* MakeRope(int nodes, GameObject* end = nullptr) {
        GameObject* go = GameObject::Create("Rope");
        anchor = GameObject::Create("Anchor");
        anchor->GetTransform()->SetPosition({0, 3, 0});
        Rope* rope = go->AddComponent<Rope>();
        rope->startTack = anchor;
        rope->endTack = end;
        rope->length = 3;
        rope->SetNodeCount(nodes);
        return rope;
    }
    GameObject* anchor = nullptr;
};

TEST_F(RopeKit, LaysOutAChainOfHingedNodesOnTheRopeLayer) {
    Rope* rope = MakeRope(6);
    Frames(1);
    auto nodes = rope->Nodes();
    ASSERT_EQ(nodes.size(), 6u);
    // Length 3 over 6 nodes.
    EXPECT_FLOAT_EQ(rope->SegmentLength(), 0.5f);
    // A start tack without a body gets a kinematic one.
    ASSERT_NE(anchor->GetComponent<Rigidbody2D>(), nullptr);
    EXPECT_TRUE(anchor->GetComponent<Rigidbody2D>()->IsKinematic());
    for (size_t i = 0; i < nodes.size(); ++i) {
        GameObject* go = nodes[i]->GetGameObject();
        EXPECT_EQ(go->Name(), "Node " + std::to_string(i));
        EXPECT_EQ(go->Layer(), LayerMask::NameToLayer("Rope"));
        EXPECT_EQ(go->GetTransform()->Parent(), rope->GetTransform());
        // A node's position is its upper end, so node 0 sits on the anchor and node 2 at 3 - 1.0 =
        // 2. The tight tolerance holds because a single frame has run.
        EXPECT_NEAR(go->GetTransform()->Position().y, 3 - 0.5f * i, 1e-4);
        EXPECT_NE(go->GetComponent<BoxCollider2D>(), nullptr);
        // Each node hangs from the one above it, and the first from the anchor's body.
        Rigidbody2D* expected = i == 0 ? anchor->GetComponent<Rigidbody2D>()
                                       : nodes[i - 1]->GetComponent<Rigidbody2D>();
        EXPECT_EQ(nodes[i]->Joint()->connectedBody.Get(), expected);
        EXPECT_EQ(nodes[i]->Index(), static_cast<int>(i));
        EXPECT_EQ(nodes[i]->GetRope(), rope);
    }
    EXPECT_TRUE(rope->settings.userMayCut);
    // Hanging, the chain stays together under the anchor.
    Frames(100);
    Vector3 last = nodes.back()->GetTransform()->Position();
    // After 2 s more, the last of six nodes is still five segments below the anchor: 3 - 5 * 0.5 =
    // 0.5.
    EXPECT_NEAR(last.x, 0, 0.05f);
    EXPECT_NEAR(last.y, 3 - 2.5f, 0.1f);
}

TEST_F(RopeKit, NodesGoOnTheLayerTheRopeNamesAndACopyKeepsIt) {
    // A rope the figure walks on puts its nodes where the figure collides; a name the layers
    // do not know is reported and the nodes stay on "Rope".
    struct Case {
        const char* layer;
        const char* expected;
        bool reported;
    };
    for (const Case& c : {Case{"Default", "Default", false}, Case{"Rope", "Rope", false},
                          Case{"No such layer", "Rope", true}}) {
        SCOPED_TRACE(c.layer);
        // A new capture for each case, so a message from one case cannot satisfy the next.
        ConsoleCapture capture;
        GameObject* level = GameObject::Create("Level");
        Rope* rope = MakeRope(3);
        // Rope and anchor both go under the level, so that copying the level copies the pair
        // together.
        rope->GetTransform()->SetParent(level->GetTransform());
        anchor->GetTransform()->SetParent(level->GetTransform());
        rope->nodeLayer = c.layer;
        // Switched off before a frame runs, so the template builds no chain of its own and the
        // copy starts without nodes. The nodes checked below are built by the copy from its copied
        // layer name.
        level->SetActive(false);
        GameObject* copy = Object::Instantiate(level);
        copy->SetActive(true);
        Frames(1);
        Rope* copied = copy->GetComponentInChildren<Rope>();
        ASSERT_EQ(copied->Nodes().size(), 3u);
        for (RopeNode* node : copied->Nodes())
            EXPECT_EQ(node->GetGameObject()->Layer(), LayerMask::NameToLayer(c.expected));
        EXPECT_EQ(capture.Contains("no layer"), c.reported);
        // Removed at once so that the next case starts without this one's chain.
        Object::DestroyImmediate(copy);
        Object::DestroyImmediate(level);
    }
}

TEST_F(RopeKit, CutNodeSeparatesTheChainAndTheLowerPartFalls) {
    GameObject* weight = GameObject::Create("Weight");
    // Ten segments of 0.3 end at height 0, so the weight starts exactly at the rope's end and the
    // chain is not pulled on when it is tied.
    weight->GetTransform()->SetPosition({0, 0, 0});
    Rope* rope = MakeRope(10, weight);
    int cuts = 0;
    // Node 4 adds 1 and another node would add 100, so a total of 1 proves a single notification,
    // from the right node.
    rope->NodeCut().Add([&](RopeNode* n) { cuts += n->Index() == 4 ? 1 : 100; });
    Frames(50);
    auto nodes = rope->Nodes();
    ASSERT_EQ(nodes.size(), 10u);
    ASSERT_NE(weight->GetComponent<Rigidbody2D>(), nullptr);
    // Unlike the start tack, the end tack gets a body that can fall; otherwise it would stay up
    // after the cut.
    EXPECT_FALSE(weight->GetComponent<Rigidbody2D>()->IsKinematic());
    float weightY = weight->GetTransform()->Position().y;
    EXPECT_NEAR(weightY, 0, 0.2f);  // the chain holds the end tack up

    EXPECT_TRUE(nodes[4]->Cut());
    // A second cut of the same node reports false and sends no second notification.
    EXPECT_FALSE(nodes[4]->Cut());
    EXPECT_TRUE(nodes[4]->IsCut());
    EXPECT_EQ(cuts, 1);
    Frames(40);  // 0.8 s
    // A free fall at 9.81 covers about 3.1 in 0.8 s, so asking for a drop of 2 leaves room for the
    // swinging chain.
    EXPECT_LT(weight->GetTransform()->Position().y, weightY - 2.0f);
    // The node started at 3 - 0.3 * 4 = 1.8 and must now be below -0.2.
    EXPECT_LT(nodes[4]->GetTransform()->Position().y, 3 - 0.3f * 4 - 2.0f);
    // Above the cut the chain still hangs from the anchor.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(nodes[i]->GetTransform()->Position().y, 3 - 0.3f * i, 0.15f) << i;
    // The lower end of node 3: its position is the upper end, and the segment runs 0.3 along its
    // own right axis.
    Vector3 end3 = nodes[3]->GetTransform()->Position() + nodes[3]->GetTransform()->Right() * 0.3f;
    EXPECT_GT(Vector3::Distance(end3, nodes[4]->GetTransform()->Position()), 1.0f);
}

TEST_F(RopeKit, AnEndJointMadeAgainAfterItsTackMovedStillClosesOnTheLastNode) {
    // A tack moved onto a figure's bone, whose joint is then made again, must pull the rope's
    // end to itself rather than keep the gap as a rigid lever.
    GameObject* tack = GameObject::Create("Tack");
    tack->GetTransform()->SetPosition({0, 0, 0});
    Rope* rope = MakeRope(4, tack);
    Frames(1);
    auto* body = tack->GetComponent<Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    // A kinematic tack stays where it is put, so the rope has to come to it and not the other way
    // round.
    body->bodyType = RigidbodyType2D::Kinematic;
    // About 2.9 from the anchor, within the rope's length of 3, so the end can reach the tack.
    tack->GetTransform()->SetPosition({1.5f, 0.5f, 0});
    auto* joint = tack->GetComponent<HingeJoint2D>();
    // Off for one frame and then on again, so the joint is made anew with the tack already at its
    // new place.
    joint->SetEnabled(false);
    Frames(1);
    joint->SetEnabled(true);
    Frames(120);
    RopeNode* last = rope->Nodes().back();
    Transform* t = last->GetTransform();
    const float angle = t->EulerAngles().z * Mathf::Deg2Rad;
    // The far end of the last segment: its position plus one segment length, 3 / 4 = 0.75, in the
    // direction of its angle.
    const Vector3 end =
        t->Position() + rope->SegmentLength() * Vector3(std::cos(angle), std::sin(angle), 0);
    EXPECT_LT((end - Vector3(1.5f, 0.5f, 0)).Magnitude(), 0.1f);
}

TEST_F(RopeKit, DrawsThroughStretchedHingesAndLeavesAGapAtACut) {
    Rope* rope = MakeRope(3);
    Frames(1);
    auto nodes = rope->Nodes();
    ASSERT_EQ(nodes.size(), 3u);
    // A load pulls the middle node half a unit away from the end of the first one.
    Transform* middle = nodes[1]->GetTransform();
    // No frame runs after this, so physics cannot pull the node back before the rope is drawn.
    middle->SetPosition(middle->Position() + Vector3(0.5f, 0, 0));
    GameObject* camGo = GameObject::Create("Camera");
    camGo->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = camGo->AddComponent<Camera>();
    NullRenderer null(540, 960);
    RenderContext ctx{null, *camera, Rect{0, 0, 540, 960}, 10, {0, 0, -10}};
    // Where the middle node's upper end falls on the screen, in pixels. It stays valid for both
    // draws because the node is not moved again.
    const Vector2 joined = ctx.ToScreen(middle->Position());
    // Draws the rope into a newly begun frame and returns the bounds of the first line, which
    // belongs to the top segment. With no line drawn it returns an empty rectangle, which the
    // first check below would reject.
    auto firstLine = [&] {
        null.BeginFrame();
        rope->Render(ctx);
        for (const DrawCall& c : null.Calls())
            if (c.kind == DrawKind::Line) return c.bounds;
        return Rect{};
    };
    // The first segment reaches the middle node: no gap shows.
    Rect first = firstLine();
    EXPECT_NEAR(first.XMax(), joined.x, 0.5f);
    // Once the middle node is cut, the first segment ends where it ends itself.
    ASSERT_TRUE(nodes[1]->Cut());
    first = firstLine();
    // The segment falls back to its own end, half a unit to the left of the cut node, so it stops
    // short by more than 2 pixels.
    EXPECT_LT(first.XMax(), joined.x - 2);
}

TEST_F(RopeKit, WritingTheNodeCountRebuildsTheChain) {
    Rope* rope = MakeRope(4);
    Frames(1);
    ASSERT_EQ(rope->Nodes().size(), 4u);
    // Written straight to the settings, with no call on the rope: the change is picked up in the
    // next frame.
    rope->settings.nodeCount = 12;
    Frames(1);
    EXPECT_EQ(rope->Nodes().size(), 12u);
    EXPECT_FLOAT_EQ(rope->SegmentLength(), 0.25f);
    // Twelve and not sixteen: the four old nodes are removed before or as the new ones are made.
    EXPECT_EQ(rope->GetTransform()->ChildCount(), 12);
    // Zero is raised to 1, and NodeCount reports the raised value, not the one written.
    rope->SetNodeCount(0);  // at least one node
    Frames(1);
    EXPECT_EQ(rope->Nodes().size(), 1u);
    EXPECT_EQ(rope->NodeCount(), 1);
}

TEST_F(RopeKit, WithoutAStartTackNothingIsBuiltAndTheErrorIsLogged) {
    // Must exist before the frame, since the attempt to build and its error come with the frame
    // and not with AddComponent.
    ConsoleCapture capture;
    GameObject* go = GameObject::Create("Loose rope");
    Rope* rope = go->AddComponent<Rope>();
    Frames(1);
    EXPECT_FALSE(rope->IsBuilt());
    EXPECT_TRUE(rope->Nodes().empty());
    EXPECT_TRUE(capture.Contains("no start tack"));
}

TEST_F(RopeKit, PrefabHangsItsNodesBetweenItsTacks) {
    GameObject* go = library->Instantiate("Prefabs/Rope");
    // Moved before the first frame, so the nodes are laid out from the tacks' new places. The
    // first node at height 4 shows that the start tack sits level with the prefab's root.
    go->GetTransform()->SetPosition({2, 4, 0});
    Frames(1);
    Rope* rope = go->GetComponent<Rope>();
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(rope->Nodes().size(), 12u);
    EXPECT_NEAR(rope->SegmentLength(), 0.25f, 1e-5);
    EXPECT_NEAR(rope->Nodes().front()->GetTransform()->Position().y, 4, 1e-4);
    EXPECT_NE(rope->endTack->GetComponent<HingeJoint2D>(), nullptr);
}

TEST_F(RopeKit, ACopiedTreeTiesItsRopeToTheCopiedTacks) {
    // A level is spawned as a copy of its loaded template: its rope must hang from the copy.
    GameObject* level = GameObject::Create("Level");
    GameObject* top = GameObject::Create("Top", level->GetTransform());
    top->GetTransform()->SetPosition({0, 3, 0});
    GameObject* bottom = GameObject::Create("Bottom", level->GetTransform());
    Rope* rope = GameObject::Create("Rope", level->GetTransform())->AddComponent<Rope>();
    rope->startTack = top;
    rope->endTack = bottom;
    rope->SetNodeCount(4);
    // Keeps the template from building, so the frame below builds the copy's rope alone.
    level->SetActive(false);
    GameObject* copy = Object::Instantiate(level);
    copy->SetActive(true);
    Frames(1);
    Rope* copied = copy->GetComponentInChildren<Rope>();
    GameObject* copiedTop = copy->GetTransform()->Find("Top")->GetGameObject();
    GameObject* copiedBottom = copy->GetTransform()->Find("Bottom")->GetGameObject();
    // References to objects inside the copied tree are redirected to their copies; a rope still
    // pointing at the template's tacks would tie itself to the wrong level.
    EXPECT_EQ(copied->startTack.Get(), copiedTop);
    EXPECT_EQ(copied->endTack.Get(), copiedBottom);
    ASSERT_EQ(copied->Nodes().size(), 4u);
    auto* first = copied->Nodes().front()->GetComponent<HingeJoint2D>();
    EXPECT_EQ(first->connectedBody.Get(), copiedTop->GetComponent<Rigidbody2D>());
    EXPECT_NE(copiedBottom->GetComponent<HingeJoint2D>(), nullptr);
    // The template's tack is untouched: a joint here would mean that the template built its rope
    // or the copy tied itself to it.
    EXPECT_EQ(bottom->GetComponent<HingeJoint2D>(), nullptr);
}

}  // namespace
}  // namespace Platform::AnimTest
