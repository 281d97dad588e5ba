// The stick figure prefab under its handler: the bone set-up, balance, dragging, cuts,
// electrocution and the kill.
#include <gmock/gmock.h>

#include <cmath>

#include "FigureFixture.h"
#include "game/Scripts/Gameplay/Agent/Balance.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/Layers.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Material.h"

namespace FigureTest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

int Layer(const char* name) {
    return Platform::LayerMask::NameToLayer(name);
}

float Upright(GameObject* bone) {
    return std::fabs(GP::Balance::ShortestTurn(bone->GetTransform()->EulerAngles().z, 90.0f));
}

class AgentHandlerTest : public FigureFixture {};

TEST_F(AgentHandlerTest, BonesAreSetUpOnceTheRagdollIsActive) {
    auto* figure = Figure();
    Run("set_stickman", nullptr, "Stickman:60");
    EXPECT_EQ(Agent()->Agent(), nullptr);  // the row waits for the rag-doll
    ASSERT_TRUE(RunUntil([&] { return Agent()->BonesReady(); }, 30));
    EXPECT_EQ(Agent()->Agent(), figure);

    for (const char* name : {"hip", "head", "arm_L", "fore_arm_L", "thigh_R", "calf_R", "target"}) {
        SCOPED_TRACE(name);
        auto* bone = Bone(name);
        ASSERT_NE(bone, nullptr);
        EXPECT_EQ(bone->Layer(), Layer("Agent"));
        ASSERT_NE(Agent()->BoneRigidbody(name), nullptr);
        ASSERT_NE(Agent()->BoneRigidbody(name)->sharedMaterial, nullptr);
        EXPECT_EQ(Agent()->BoneRigidbody(name)->sharedMaterial->name, "BouncinessPlayer");
    }
    // The blood template is no bone.
    EXPECT_EQ(Bone("Blood Particle Ignored Bone"), nullptr);
    // The head: a circle in place of its box, force 10, the water drop and the hidden stars.
    auto* head = Bone("head");
    EXPECT_FALSE(head->GetComponent<Platform::BoxCollider2D>()->Enabled());
    auto* circle = head->GetComponent<Platform::CircleCollider2D>();
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->radius, head->GetComponent<Platform::BoxCollider2D>()->size.x / 2, 1e-5);
    EXPECT_FLOAT_EQ(head->GetComponent<GP::Balance>()->force, 10);
    EXPECT_FLOAT_EQ(Bone("hip")->GetComponent<GP::Balance>()->force, 60);
    EXPECT_FLOAT_EQ(Bone("calf_L")->GetComponent<GP::Balance>()->force, 60);
    for (const char* unbalanced : {"arm_L", "arm_R", "target", "pupil_L", "pupil_R"})
        EXPECT_EQ(Bone(unbalanced)->GetComponent<GP::Balance>(), nullptr) << unbalanced;
    ASSERT_NE(Agent()->WaterInstanceObject(), nullptr);
    EXPECT_TRUE(Agent()->WaterInstanceObject()->ActiveSelf());
    EXPECT_EQ(Agent()->WaterInstanceObject()->GetTransform()->Parent(), head->GetTransform());
    ASSERT_NE(Agent()->DizzyInstanceObject(), nullptr);
    EXPECT_FALSE(Agent()->DizzyInstanceObject()->ActiveSelf());
    // Joint limits of the arms and the fixed target.
    EXPECT_FLOAT_EQ(Agent()->BoneJoint("arm_R")->limits.min, -60);
    EXPECT_FLOAT_EQ(Agent()->BoneJoint("fore_arm_L")->limits.max, 80);
    EXPECT_FLOAT_EQ(Agent()->BoneJoint("target")->limits.max, 0);
    EXPECT_EQ(Agent()->BoneJoint("hip"), nullptr);
    // The shock look is off and the figure collides with the pass-through layer.
    auto* material = figure->GetComponent<Platform::SkeletonAnimation>()->SharedMaterial().get();
    ASSERT_NE(material, nullptr);
    EXPECT_FLOAT_EQ(material->GetFloat(Platform::Material::kOuterOutlineFade), 0);
    EXPECT_FALSE(
        Platform::Physics2D::GetIgnoreLayerCollision(Layer("Agent"), Layer("DragIgnoreCollision")));
    EXPECT_TRUE(Platform::Physics2D::GetIgnoreLayerCollision(Layer("Agent"), Layer("Agent")));
}

TEST_F(AgentHandlerTest, BalanceKeepsTheFigureStandingOnTheGroundForTenSeconds) {
    auto* figure = BoundFigure({1, -6, 0});
    Seconds(10);
    auto* hip = Bone("hip");
    EXPECT_LT(Upright(hip), 10.0f);
    EXPECT_LT(Upright(Bone("head")), 20.0f);
    // It stands where it was put (the balance lets it shuffle a little).
    EXPECT_NEAR(hip->GetTransform()->Position().x, 1.0f, 2.0f);
    EXPECT_NEAR(hip->GetTransform()->Position().y, -6.0f, 0.3f);
    for (const char* foot : {"calf_L", "calf_R"})
        EXPECT_LT(Bone(foot)->GetTransform()->Position().y, -6.8f) << foot;
    EXPECT_FALSE(Agent()->Exploded());
    EXPECT_EQ(Agent()->Agent(), figure);
}

}  // namespace
}  // namespace FigureTest
