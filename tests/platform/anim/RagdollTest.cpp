// The figure prefab as a rag-doll: bone objects, activity, settling, explosion, following.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "AnimFixture.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonRagdoll2D.h"
#include "platform/physics/HingeJoint2D.h"

namespace Platform::AnimTest {
namespace {

// Fourteen names. The child count below relies on this list, and "hip" is the single entry without
// a joint.
const char* const kBones[] = {"head",       "hip",     "arm_L",   "fore_arm_L", "arm_R",
                              "fore_arm_R", "thigh_L", "calf_L",  "thigh_R",    "calf_R",
                              "target",     "pupil_L", "pupil_R", "mouth"};

// The pointers are plain views into the scene, not owners. A second Build overwrites them and
// leaves the earlier figure standing, which the impulse test uses to run two figures in one test.
class Ragdoll : public AnimFixture {
protected:
    void Build(Vector3 at = {0, 0, 0}) {
        figure = Figure(at);
        ragdoll = figure->GetComponent<SkeletonRagdoll2D>();
        skeleton = figure->GetComponent<SkeletonAnimation>();
        ASSERT_NE(ragdoll, nullptr);
        ASSERT_NE(skeleton, nullptr);
    }
    GameObject* figure = nullptr;
    SkeletonRagdoll2D* ragdoll = nullptr;
    SkeletonAnimation* skeleton = nullptr;
};

TEST_F(Ragdoll, BuildsOneDirectChildPerBoneWithBodyBoxAndHinge) {
    Build({1, 2, 0});
    EXPECT_FALSE(ragdoll->IsActive());
    Frames(2);  // built in the first frame's updates, in the world from the next step
    Transform* root = figure->GetTransform();
    std::map<std::string, GameObject*> children;
    // Maps the direct children by name. Two children sharing a name would collapse into one entry
    // and the size check would then fail.
    for (Transform* c : root->Children()) children[c->GetGameObject()->Name()] = c->GetGameObject();
    EXPECT_EQ(children.size(), 15u);  // the bones plus the blood effect
    EXPECT_TRUE(children.contains("Blood Particle Ignored Bone"));
    for (const char* name : kBones) {
        ASSERT_TRUE(children.contains(name)) << name;
        GameObject* bone = children[name];
        EXPECT_EQ(ragdoll->GetBoneObject(name), bone);
        ASSERT_NE(bone->GetComponent<Rigidbody2D>(), nullptr) << name;
        ASSERT_NE(bone->GetComponent<BoxCollider2D>(), nullptr) << name;
        auto* hinge = bone->GetComponent<HingeJoint2D>();
        if (std::string(name) == "hip") {
            EXPECT_EQ(hinge, nullptr);  // the top bone hangs from nothing
            continue;
        }
        ASSERT_NE(hinge, nullptr) << name;
        EXPECT_TRUE(hinge->useLimits) << name;
        EXPECT_TRUE(hinge->IsInWorld()) << name;
    }
    // Bodies start where the skeleton draws the bones.
    auto data = SkeletonData::Load("Skeletons/StickFigure");
    // The bone objects are siblings under the figure, so the bone hierarchy lives only in the
    // hinges: each one connects to the body of the bone's parent.
    EXPECT_EQ(children["head"]->GetComponent<HingeJoint2D>()->connectedBody.Get(),
              children["hip"]->GetComponent<Rigidbody2D>());
    EXPECT_EQ(children["calf_L"]->GetComponent<HingeJoint2D>()->connectedBody.Get(),
              children["thigh_L"]->GetComponent<Rigidbody2D>());
    // The figure stands at (1, 2). The head's x offset shows up as height because its parent's x
    // axis points up, which is also why the head itself is turned by 90 degrees.
    Vector3 head = children["head"]->GetTransform()->Position();
    EXPECT_NEAR(head.x, 1.0f, 0.05f);
    EXPECT_NEAR(head.y, 2.0f + data->FindBone("head")->x, 0.05f);
    EXPECT_NEAR(children["head"]->GetTransform()->EulerAngles().z, 90, 1.0f);
    auto* headBox = children["head"]->GetComponent<BoxCollider2D>();
    EXPECT_FLOAT_EQ(headBox->size.x, data->FindBone("head")->thickness);
    // A bone's origin is its joint end, so the box is pushed half the bone's length along the
    // bone's own x axis to cover it.
    EXPECT_FLOAT_EQ(headBox->offset.x, data->FindBone("head")->length / 2);
    EXPECT_GT(children["hip"]->GetComponent<Rigidbody2D>()->Mass(),
              children["calf_L"]->GetComponent<Rigidbody2D>()->Mass());
}

TEST_F(Ragdoll, ActiveOnlyAfterItsFirstUpdateAndWhileEnabled) {
    Build();
    EXPECT_FALSE(ragdoll->IsActive());
    EXPECT_FALSE(ragdoll->IsBuilt());
    Frames(1);  // Start builds, Update marks it active
    EXPECT_TRUE(ragdoll->IsBuilt());
    EXPECT_TRUE(ragdoll->IsActive());
    // Takes effect at once: the next check runs without a frame in between.
    ragdoll->SetEnabled(false);
    EXPECT_FALSE(ragdoll->IsActive());
    // Disabled, the bodies stay in the world.
    EXPECT_NE(ragdoll->GetRigidbody("hip")->Body(), nullptr);
}

TEST_F(Ragdoll, DroppedOnTheGroundSettlesWithinItsJointLimits) {
    Ground(-3);
    Build({0, 0, 0});
    Frames(150);  // 3 s
    auto data = SkeletonData::Load("Skeletons/StickFigure");
    // Degrees. The physics solver may let a joint pass its limit slightly under load, so the check
    // allows 3 on both sides.
    const float tolerance = 3.0f;
    for (const char* name : kBones) {
        auto* hinge = ragdoll->GetJoint(name);
        // The hip has no joint to check.
        if (!hinge) continue;
        float angle = hinge->JointAngle();
        // Read from the asset, so the test follows the limits when the skeleton is edited.
        auto limits = data->FindBone(name)->limits;
        ASSERT_TRUE(limits.has_value()) << name;
        EXPECT_GE(angle, limits->first - tolerance) << name;
        EXPECT_LE(angle, limits->second + tolerance) << name;
    }
    // It lies on the ground instead of falling through it or flying off.
    float y = ragdoll->GetBoneObject("hip")->GetTransform()->Position().y;
    // The ground's top face is at -2.5. The lower bound allows the hip to sink 0.1 into it, and
    // the upper one means it has come down at least 1 from its start at 0.
    EXPECT_GT(y, -2.6f);
    EXPECT_LT(y, -1.0f);
    // Near rest after 3 s, so the joints are not still shaking the body about.
    EXPECT_LT(ragdoll->GetRigidbody("hip")->Velocity().Magnitude(), 0.5f);
}

// Pushes every bone as the game's explosion does: two impulses of 50 up and to a side.
void Explode(SkeletonRagdoll2D* ragdoll, std::uint32_t seed) {
    // A fixed seed repeats the same pushes, so two figures given the same seed differ only in how
    // they were set up.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> side(-0.5f, 0.5f);
    for (GameObject* bone : ragdoll->BoneObjects()) {
        auto* rb = bone->GetComponent<Rigidbody2D>();
        // The sideways part lies within 0.5 of zero and the upward part is 0.5, so the push leans
        // at most 45 degrees from vertical. Normalizing makes each impulse exactly 50 long
        // whatever the lean: a side of 0 gives (0, 50).
        Vector2 d = Vector2(-side(rng), 0.5f).Normalized();
        rb->AddForce(d * 50.0f, ForceMode2D::Impulse);
        rb->AddForce(d * 50.0f, ForceMode2D::Impulse);
    }
}

// Distance of each jointed bone from where its joint held it on its parent.
std::map<std::string, float> JointGaps(SkeletonRagdoll2D* ragdoll,
                                       const std::map<std::string, Vector3>& onParent) {
    std::map<std::string, float> gaps;
    for (const auto& [name, local] : onParent) {
        GameObject* bone = ragdoll->GetBoneObject(name);
        // The parent comes from the joint's connected body, which stays readable while the hinge
        // is disabled.
        Transform* parent = ragdoll->GetJoint(name)->connectedBody->GetTransform();
        // The stored point is in the parent's local space, so it moves and turns with the parent.
        // A bone that merely swings about its hinge keeps a gap near 0; one that has come loose
        // does not.
        gaps[name] =
            Vector3::Distance(bone->GetTransform()->Position(), parent->TransformPoint(local));
    }
    return gaps;
}

TEST_F(Ragdoll, ImpulsesSendThePartsApartOnlyWithTheHingesOff) {
    for (bool hingesOff : {false, true}) {
        SCOPED_TRACE(hingesOff ? "hinges off" : "hinges on");
        // The two figures stand 40 apart so that the first one's parts do not disturb the second.
        Build({hingesOff ? 20.0f : -20.0f, 0, 0});
        // Joints and bone objects exist only after the first frame, so this must come before the
        // loop that reads them.
        Frames(1);
        std::map<std::string, Vector3> onParent;
        for (const char* name : kBones) {
            HingeJoint2D* hinge = ragdoll->GetJoint(name);
            if (!hinge) continue;
            // Records where the bone sits on its parent before the blast; JointGaps compares
            // against this afterwards.
            onParent[name] = hinge->connectedBody->GetTransform()->InverseTransformPoint(
                ragdoll->GetBoneObject(name)->GetTransform()->Position());
            if (hingesOff) hinge->SetEnabled(false);
        }
        ragdoll->SetEnabled(false);  // as the game does at the kill
        Explode(ragdoll, 7);
        // 0.8 s of flight, long enough for loose parts to separate by more than 0.3.
        Frames(40);
        // Both passes use seed 7, so the hinges alone explain the difference in the gaps.
        for (const auto& [name, gap] : JointGaps(ragdoll, onParent)) {
            if (hingesOff)
                EXPECT_GT(gap, 0.3f) << name;
            else
                EXPECT_LT(gap, 0.05f) << name;
        }
    }
}

TEST_F(Ragdoll, DrawnSkeletonFollowsTheBodiesAlsoWhenDisabled) {
    Build();
    Frames(1);
    // Following must not depend on the component being enabled: the blast comes after this line,
    // so a skeleton that stopped here would be drawn in its old pose.
    ragdoll->SetEnabled(false);
    Explode(ragdoll, 3);
    Frames(20);
    Transform* root = figure->GetTransform();
    Skeleton* sk = skeleton->GetSkeleton();
    for (const char* name : {"head", "calf_R", "pupil_L"}) {
        Transform* t = ragdoll->GetBoneObject(name)->GetTransform();
        // The skeleton's "world" is the figure's local space, while the body's transform is in
        // scene space, so the position is converted before the two are compared.
        Vector3 expect = root->InverseTransformPoint(t->Position());
        Vector2 drawn = sk->FindBone(name)->WorldPosition();
        EXPECT_NEAR(drawn.x, expect.x, 1e-3) << name;
        EXPECT_NEAR(drawn.y, expect.y, 1e-3) << name;
        // DeltaAngle takes the shortest way round, so 359.95 and -0.05 count as equal. The angles
        // need no conversion because the figure itself is not turned.
        EXPECT_NEAR(Mathf::DeltaAngle(sk->FindBone(name)->WorldRotation(), t->EulerAngles().z), 0,
                    0.1)
            << name;
    }
    // Removing the rag-doll hands the bones back to the animation.
    ragdoll->Remove();
    Frames(1);
    // Of the 15 children the 14 bone objects are gone and one child is left.
    EXPECT_EQ(figure->GetTransform()->ChildCount(), 1);
    // The blast had thrown the hip upwards, so a height of 0 shows that the bone is back in its
    // setup place.
    EXPECT_NEAR(sk->FindBone("hip")->WorldPosition().y, 0, 1e-4);
}

}  // namespace
}  // namespace Platform::AnimTest
