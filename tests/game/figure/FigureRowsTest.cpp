// The figure rows on the figure prefab: binding with its balance, ropes that hang it and a cut
// that drops it, joints that pin a bone, the rope's node count and the shock look.
#include <gmock/gmock.h>

#include "FigureFixture.h"
#include "game/Scripts/Gameplay/Agent/Balance.h"
#include "game/Scripts/Gameplay/Level/RopeCutterView.h"
#include "platform/anim/Rope.h"
#include "platform/anim/RopeNode.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/DistanceJoint2D.h"
#include "platform/physics/FixedJoint2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/render/Material.h"

namespace FigureTest {
namespace {

class FigureRowsTest : public FigureFixture {
protected:
    size_t Failures(const std::string& key) {
        return Lines(Platform::ConsoleLevel::Error, "Behaviour " + key + " failed");
    }
    // A rope of `nodes` nodes hanging from (x, top) down to its tack at (x, bottom), with a
    // cutter view whose tack is that end.
    GameObject* HangingRope(const std::string& name, float x, float top, float bottom, float offset,
                            int nodes = 8) {
        auto* rope = GameObject::Create(name);
        auto* start = GameObject::Create("Anchor", rope->GetTransform());
        start->GetTransform()->SetPosition({x, top, 0});
        auto* tack = GameObject::Create("Tack", rope->GetTransform());
        tack->GetTransform()->SetPosition({x, bottom, 0});
        auto* kit = rope->AddComponent<Platform::Rope>();
        kit->startTack = Platform::Handle<GameObject>(start);
        kit->endTack = Platform::Handle<GameObject>(tack);
        kit->settings.nodeCount = nodes;
        auto* view = rope->AddComponent<GP::Level::RopeCutterView>();
        view->tackOnAgent = Platform::Handle<GameObject>(tack);
        view->connectBoneOffset = offset;
        view->ropeSetting = Platform::Handle<Platform::Rope>(kit);
        PlayState()->Add(name, rope);
        return rope;
    }
    float Balance(const char* bone) {
        return Agent()->Bone(bone)->GetComponent<GP::Balance>()->force;
    }
};

TEST_F(FigureRowsTest, SetStickmanBindsAfterTheRagdollWithItsBalance) {
    Figure();
    Run("set_stickman", nullptr, "Stickman:60");
    ASSERT_TRUE(WaitForBones());
    EXPECT_FLOAT_EQ(Agent()->balanceForce, 60);
    EXPECT_FLOAT_EQ(Balance("hip"), 60);
    EXPECT_FLOAT_EQ(Balance("thigh_L"), 60);
    EXPECT_FLOAT_EQ(Balance("head"), 10);
    EXPECT_EQ(Lines(Platform::ConsoleLevel::Log, "BindData"), 1u);
}

TEST_F(FigureRowsTest, SetStickman2BindsAtOnceKeepingTheBalanceForce) {
    auto* figure = Figure();
    Run("set_stickman_2", nullptr, "Stickman");
    EXPECT_EQ(Agent()->Agent(), figure);
    ASSERT_TRUE(WaitForBones());
    EXPECT_FLOAT_EQ(Balance("calf_R"), 100);
}

TEST_F(FigureRowsTest, SetRopeHangsTheHipAndACutDropsTheFigure) {
    auto* figure = Figure({0, 0, 0});
    auto* rope = HangingRope("Rope1", 0, 6, 0.8f, 0.8f);
    Run("set_rope", nullptr, "Rope1:Stickman:hip");
    ASSERT_TRUE(WaitForBones());
    EXPECT_EQ(Agent()->Agent(), figure);
    EXPECT_FLOAT_EQ(Balance("hip"), 100);
    EXPECT_FLOAT_EQ(Balance("head"), 10);
    EXPECT_FLOAT_EQ(Balance("thigh_L"), 0);
    auto* hip = Bone("hip");
    auto* hinge = hip->GetComponent<Platform::HingeJoint2D>();
    ASSERT_NE(hinge, nullptr);
    auto* tack = rope->GetComponent<GP::Level::RopeCutterView>()->tackOnAgent.Get();
    EXPECT_EQ(tack->GetTransform()->Parent(), hip->GetTransform());
    EXPECT_EQ(hinge->connectedBody.Get(), tack->GetComponent<Platform::Rigidbody2D>());
    Seconds(3);
    // It hangs: the hip stays up, well above the floor.
    EXPECT_GT(hip->GetTransform()->Position().y, -1.5f);
    EXPECT_NEAR(hip->GetTransform()->Position().x, 0, 1.0f);

    auto nodes = rope->GetComponent<Platform::Rope>()->Nodes();
    ASSERT_GE(nodes.size(), 4u);
    EXPECT_TRUE(nodes[2]->Cut());
    Seconds(3);
    EXPECT_LT(hip->GetTransform()->Position().y, -6.0f);
}

TEST_F(FigureRowsTest, TacksHangFromABoneAsChildOrHinge) {
    auto* figure = Figure({0, -6, 0});
    Run("set_stickman", nullptr, "Stickman:60");
    // Long enough to reach the bones they are tacked to: a rope's end joint pulls its tack home.
    HangingRope("RopeA", -2, -0.5f, -5.5f, 0);
    HangingRope("RopeB", 2, -0.5f, -5.5f, 0);
    Run("create_rope_tack_stickman", nullptr, "RopeA:Stickman:fore_arm_L:0.4");
    Run("set_stickman_tack_rope", nullptr, "RopeB:Stickman:head:0.2,0.1,0");
    ASSERT_TRUE(WaitForBones());
    Seconds(1);  // the ropes settle
    (void)figure;
    auto* a =
        PlayState()->Get("RopeA")->GetComponent<GP::Level::RopeCutterView>()->tackOnAgent.Get();
    EXPECT_EQ(a->GetTransform()->Parent(), Bone("fore_arm_L")->GetTransform());
    EXPECT_LT((a->GetTransform()->LocalPosition() - Vector3(0.4f, 0, 0)).Magnitude(), 0.05f);
    EXPECT_TRUE(a->GetComponent<Platform::Rigidbody2D>()->IsKinematic());
    auto* b =
        PlayState()->Get("RopeB")->GetComponent<GP::Level::RopeCutterView>()->tackOnAgent.Get();
    EXPECT_EQ(b->GetTransform()->Parent(), Bone("head")->GetTransform());
    // A dynamic tack hinged to the head and pulled by the rope sits near its place, within the
    // joints' give; it is not carried rigidly with the head.
    EXPECT_LT((b->GetTransform()->LocalPosition() - Vector3(0.2f, 0.1f, 0)).Magnitude(), 0.3f);
    // The tack hangs on the head and still holds the rope's end: the two pull on each other.
    auto hinges = b->GetComponents<Platform::HingeJoint2D>();
    ASSERT_EQ(hinges.size(), 2u);
    auto* lastNode = PlayState()->Get("RopeB")->GetComponent<Platform::Rope>()->Nodes().back();
    EXPECT_EQ(hinges[0]->connectedBody.Get(),
              lastNode->GetGameObject()->GetComponent<Platform::Rigidbody2D>());
    EXPECT_EQ(hinges[1]->connectedBody.Get(), Agent()->BoneRigidbody("head"));
    // Hung by a bone, the figure turns with its joints rather than being held at the balance's
    // angles.
    EXPECT_TRUE(Agent()->BoneRigidbody("hip")->turnFollowsJoints);
    EXPECT_TRUE(Agent()->BoneRigidbody("calf_R")->turnFollowsJoints);
}

TEST_F(FigureRowsTest, DistanceAndFixedJointsPinABoneToTheSource) {
    Figure({0, -6, 0});
    Run("set_stickman", nullptr, "Stickman:60");
    auto* hook = Prop("Hook", {0, -3, 0}, {0.2f, 0.2f});
    auto* pin = Prop("Pin", {1, -5, 0}, {0.2f, 0.2f});
    Run("stickman_distance_joint", hook, "Stickman:calf_L:0,0:0,0.5");
    Run("stickman_fixed_joint", pin, "Stickman:fore_arm_R:0.1,0");
    Run("stickman_distance_joint", hook, "Stickman:tail:0,0:0,0");
    ASSERT_TRUE(WaitForBones());
    auto* distance = Bone("calf_L")->GetComponent<Platform::DistanceJoint2D>();
    ASSERT_NE(distance, nullptr);
    EXPECT_EQ(distance->connectedBody.Get(), hook->GetComponent<Platform::Rigidbody2D>());
    EXPECT_TRUE(hook->GetComponent<Platform::Rigidbody2D>()->IsKinematic());
    EXPECT_EQ(distance->connectedAnchor, Platform::Vector2(0, 0.5f));
    EXPECT_FALSE(distance->autoConfigureDistance);
    EXPECT_FLOAT_EQ(distance->distance, 0);
    EXPECT_FLOAT_EQ(distance->breakForce, 10000);
    auto* fixed = Bone("fore_arm_R")->GetComponent<Platform::FixedJoint2D>();
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->connectedBody.Get(), pin->GetComponent<Platform::Rigidbody2D>());
    EXPECT_EQ(fixed->anchor, Platform::Vector2(0.1f, 0));
    EXPECT_EQ(fixed->connectedAnchor, Platform::Vector2(0, 0));
    // The knee hangs half a unit above the hook.
    Seconds(2);
    const Vector3 knee = Bone("calf_L")->GetTransform()->Position();
    EXPECT_LT((knee - Vector3(0, -2.5f, 0)).Magnitude(), 0.5f);
    EXPECT_EQ(Failures("stickman_distance_joint"), 0u);
}

TEST_F(FigureRowsTest, NodeCountAndShockLook) {
    auto* rope = HangingRope("Rope1", 0, 6, 2, 0);
    Frames(1);
    Run("rope_node_amount", rope, "5");
    Frames(2);
    EXPECT_EQ(rope->GetComponent<Platform::Rope>()->Nodes().size(), 5u);
    auto* figure = Figure();
    Run("set_stickman_2", nullptr, "Stickman");
    Run("set_shock_shader", nullptr, "");
    auto* material = figure->GetComponent<Platform::SkeletonAnimation>()->SharedMaterial().get();
    EXPECT_FLOAT_EQ(material->GetFloat(Platform::Material::kOuterOutlineFade), 1);
    EXPECT_FLOAT_EQ(material->GetFloat(Platform::Material::kTextureLayer1Fade), 1);
}

}  // namespace
}  // namespace FigureTest
