// The stick figure prefab under its handler: the bone set-up, balance, dragging, cuts,
// electrocution and the kill.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "FigureFixture.h"
#include "game/Scripts/Gameplay/Agent/Balance.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/Skin.h"
#include "platform/engine/Layers.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

namespace FigureTest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

int Layer(const char* name) {
    return Platform::LayerMask::NameToLayer(name);
}

// Gives how many degrees a bone is away from 90, the angle at which it stands upright. The sign is
// dropped, so leaning to 80 or to 100 both give 10.
float Upright(GameObject* bone) {
    return std::fabs(GP::Balance::ShortestTurn(bone->GetTransform()->EulerAngles().z, 90.0f));
}

class AgentHandlerTest : public FigureFixture {};

TEST_F(AgentHandlerTest, BonesAreSetUpOnceTheRagdollIsActive) {
    auto* figure = Figure();
    // The number after the colon is the balance force: the hip and the calf are checked against
    // the same 60 further down.
    Run("set_stickman", nullptr, "Stickman:60");
    EXPECT_EQ(Agent()->Agent(), nullptr);  // the row waits for the rag-doll
    ASSERT_TRUE(WaitForBones());
    EXPECT_EQ(Agent()->Agent(), figure);

    for (const char* name : {"hip", "head", "arm_L", "fore_arm_L", "thigh_R", "calf_R", "target"}) {
        SCOPED_TRACE(name);
        auto* bone = Bone(name);
        ASSERT_NE(bone, nullptr);
        EXPECT_EQ(bone->Layer(), Layer("Agent"));
        ASSERT_NE(Agent()->BoneRigidbody(name), nullptr);
        // These are assertions because the next line dereferences the pointer; a missing bone or
        // material has to end the test here instead of crashing it.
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
    // The circle is sized from the box it replaces, with half the box's width as its radius, so
    // the box must stay on the bone even though it is disabled.
    EXPECT_NEAR(circle->radius, head->GetComponent<Platform::BoxCollider2D>()->size.x / 2, 1e-5);
    EXPECT_FLOAT_EQ(head->GetComponent<GP::Balance>()->force, 10);
    EXPECT_FLOAT_EQ(Bone("hip")->GetComponent<GP::Balance>()->force, 60);
    EXPECT_FLOAT_EQ(Bone("calf_L")->GetComponent<GP::Balance>()->force, 60);
    // Arms, pupils and the target get no Balance component at all, which is different from having
    // one with force 0.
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
    // The hip is a bone with a rigidbody but no joint, so code that walks over the joints must
    // accept null for it.
    EXPECT_EQ(Agent()->BoneJoint("hip"), nullptr);
    // The shock look is off and the figure collides with the pass-through layer.
    auto* material = figure->GetComponent<Platform::SkeletonAnimation>()->SharedMaterial().get();
    ASSERT_NE(material, nullptr);
    EXPECT_FLOAT_EQ(material->GetFloat(Platform::Material::kOuterOutlineFade), 0);
    EXPECT_FALSE(
        Platform::Physics2D::GetIgnoreLayerCollision(Layer("Agent"), Layer("DragIgnoreCollision")));
    // Parts of the figure ignore each other, so overlapping limbs do not push themselves apart.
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

// The middle of a bone's drawn length.
Vector3 MidPoint(GameObject* bone, float length) {
    // A bone's position is one end of it and its right axis runs along its length. For a forearm
    // of 0.56 the result lies 0.28 from the joint, well inside the bone.
    auto* t = bone->GetTransform();
    return t->Position() + t->Right() * (length / 2);
}

// Starts each test with a tagged, standing figure and an empty journal. The subscriptions write
// signals into the same journal as the sounds, so one list shows the order across both.
class AgentHitTest : public AgentHandlerTest {
protected:
    void SetUp() override {
        AgentHandlerTest::SetUp();
        Bus().Subscribe<G::Signal::RagdollKilledSignal>(
            [this](const G::Signal::RagdollKilledSignal& s) {
                // The listeners run inside the kill: the figure is still whole and tagged.
                auto* hip = Bone("hip");
                // The entry records the figure's state at the moment of the signal. "killed tagged
                // whole" means that Exploded() was still false, the hip still had tags and the
                // rag-doll was still enabled. A change in the order of the kill would change this
                // text.
                journal.push_back(
                    std::string("killed") + (Agent()->Exploded() ? " exploded" : "") +
                    (hip && !hip->GetComponent<GP::ComponentTag>()->Tags.empty() ? " tagged" : "") +
                    (Agent()->Ragdoll()->Enabled() ? " whole" : ""));
                killedAt = s.WorldPosition;
            });
        Bus().Subscribe<G::Signal::OnExplodeSignal>(
            [this](const G::Signal::OnExplodeSignal&) { journal.push_back("explode"); });
        Bus().Subscribe<G::Signal::OnAttackedSignal>(
            [this](const G::Signal::OnAttackedSignal&) { journal.push_back("attacked"); });
        figure = BoundFigure({0, -6, 0});
        Run("add_component_tag", figure, "agent");
        Run("add_tag_to_child", figure, "0.1");
        // The figure runs for a moment after tagging and only then is the journal cleared, so
        // nothing written during the set-up is counted by a test.
        Seconds(0.2f);
        journal.clear();
    }
    // Matches whole entries only: "killed" would not count "killed tagged whole".
    size_t Count(const std::string& entry) const {
        return std::count(journal.begin(), journal.end(), entry);
    }
    GameObject* figure = nullptr;
    Vector3 killedAt;
};

TEST_F(AgentHitTest, AttackCutsTheTouchedBoneOnceWithBloodAndFiresItsSignal) {
    auto* forearm = Bone("fore_arm_L");
    // The blade is a small 0.1 square in the middle of the forearm, so the contact is with that
    // bone and the thigh checked below must keep its joint.
    Prop("Blade", MidPoint(forearm, 0.56f), {0.1f, 0.1f}, {"attack"});
    Frames(3);
    // A cut shows as a disabled joint; the joint itself stays on the bone and can still be asked
    // for.
    EXPECT_FALSE(Agent()->BoneJoint("fore_arm_L")->Enabled());
    EXPECT_TRUE(Agent()->BoneJoint("thigh_L")->Enabled());
    EXPECT_GE(Count("attacked"), 1u);
    // The blood template's copy plays on the cut bone.
    bool bleeding = false;
    // Other children may hang on the bone as well, so one playing particle system among the direct
    // children is enough.
    for (auto* child : forearm->GetTransform()->Children())
        if (auto* ps = child->GetGameObject()->GetComponent<Platform::ParticleSystem>())
            bleeding = bleeding || ps->IsPlaying();
    EXPECT_TRUE(bleeding);
    // A bone already loose is not cut again, and no attack kills.
    const size_t attacks = Count("attacked");
    Prop("Blade2", MidPoint(forearm, 0.56f), {0.1f, 0.1f}, {"attack"});
    Frames(3);
    EXPECT_EQ(Count("attacked"), attacks);
    EXPECT_FALSE(Agent()->Exploded());
}

TEST_F(AgentHitTest, AnExplosionContactKillsOnceInItsOrder) {
    auto* head = Bone("head");
    Prop("Bomb", head->GetTransform()->Position() + Vector3(0.3f, 0.6f, 0), {0.6f, 0.6f},
         {"explosion"});
    // A second bomb touches another bone, so two contacts compete for the kill. The exact journal
    // below allows one sound, one kill and one explosion.
    Prop("Bomb2", Bone("calf_R")->GetTransform()->Position(), {0.4f, 0.4f}, {"explosion"});
    // Taken before the run, because the kill throws the head away from where it was hit.
    const Vector3 headAt = head->GetTransform()->Position();
    ASSERT_TRUE(RunUntil([&] { return Agent()->Exploded(); }, 5));
    // Sound first, then the kill with its listeners (figure still whole and tagged), then the
    // figure breaks apart.
    EXPECT_THAT(journal, ElementsAre("sound Sounds/Explosion", "killed tagged whole", "explode"));
    // No "fire_camera_win_point": the kill point is the head's.
    EXPECT_LT((killedAt - headAt).Magnitude(), 0.5f);
    // Breaking apart treats bones differently: the head's joint is switched off, the thigh's loses
    // its angle limits, and the mouth's stays on so that the face holds together.
    EXPECT_FALSE(Agent()->Ragdoll()->Enabled());
    EXPECT_FALSE(Agent()->BoneJoint("head")->Enabled());
    EXPECT_FALSE(Agent()->BoneJoint("thigh_L")->useLimits);
    EXPECT_TRUE(Agent()->BoneJoint("mouth")->Enabled());
    // The tags are gone now although the kill's listeners still saw them, so a listener that needs
    // the tags must read them during the signal.
    for (auto* tags : figure->GetComponentsInChildren<GP::ComponentTag>(false))
        EXPECT_THAT(tags->Tags, IsEmpty());
    // With the force at 0 the balance no longer turns the bones upright against the throw.
    for (auto& balance : Agent()->BalanceBones()) EXPECT_FLOAT_EQ(balance.Get()->force, 0);
    ASSERT_NE(Agent()->DizzyInstanceObject(), nullptr);
    EXPECT_TRUE(Agent()->DizzyInstanceObject()->ActiveSelf());
    // Thrown up and apart at once.
    EXPECT_GT(Agent()->BoneRigidbody("hip")->Velocity().y, 20.0f);
    EXPECT_GT(Agent()->BoneRigidbody("calf_L")->Velocity().y, 20.0f);
    // Later hits change nothing.
    Prop("Bomb3", Bone("hip")->GetTransform()->Position(), {1, 1}, {"explosion", "attack"});
    Seconds(0.5f);
    EXPECT_EQ(Count("killed tagged whole"), 1u);
    EXPECT_EQ(Count("attacked"), 0u);
}

TEST_F(AgentHitTest, ATriggerNeverKillsAndAnAttackThatExplodesCutsFirst) {
    // The last argument makes the prop a trigger. It covers the hip for a full second and still
    // leaves no entry in the journal.
    Prop("Ghost", Bone("hip")->GetTransform()->Position(), {2, 2}, {"explosion"}, std::nullopt,
         true);
    Seconds(1);
    EXPECT_FALSE(Agent()->Exploded());
    EXPECT_THAT(journal, IsEmpty());

    Prop("Saw", MidPoint(Bone("fore_arm_R"), 0.56f), {0.1f, 0.1f}, {"attack", "explosion"});
    Frames(3);
    ASSERT_TRUE(Agent()->Exploded());
    // Only a minimum length is required, since the number of cuts is not fixed. What matters is
    // that the cut comes first and the kill happens once.
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[0], "attacked");
    EXPECT_EQ(Count("killed tagged whole"), 1u);
}

TEST_F(AgentHitTest, AnElectrocutionPushesForItsDurationAndThenKills) {
    Prop("Wire", Bone("calf_L")->GetTransform()->Position(), {0.3f, 0.3f}, {"electrocuted"});
    Frames(3);
    // Shocks() counts the electrocutions still running. Several contacts may start more than one,
    // so only the lower bound is checked.
    EXPECT_GE(Agent()->Shocks(), 1);
    auto* material = figure->GetComponent<Platform::SkeletonAnimation>()->SharedMaterial().get();
    EXPECT_FLOAT_EQ(material->GetFloat(Platform::Material::kOuterOutlineFade), 1);
    EXPECT_FLOAT_EQ(material->GetFloat(Platform::Material::kTextureLayer1Fade), 1);
    EXPECT_EQ(figure->GetComponent<Platform::SkeletonAnimation>()->GetSkeleton()->GetSkin()->Name(),
              "mouth/mouth3");
    // The pushes shake it off balance.
    for (auto& balance : Agent()->BalanceBones()) EXPECT_FLOAT_EQ(balance.Get()->force, 0);
    // With the three frames above, the figure is still alive after about 1.85 s and dead by about
    // 2.25 s, which brackets a shock of roughly 2 s before the kill.
    Seconds(1.8f);
    EXPECT_FALSE(Agent()->Exploded());
    Seconds(0.4f);
    EXPECT_TRUE(Agent()->Exploded());
    EXPECT_EQ(Count("killed tagged whole"), 1u);
    EXPECT_EQ(Count("explode"), 1u);
    // The shock's own wait may need a few more frames to finish after the kill, and only then must
    // the count be back at 0.
    Frames(5);
    EXPECT_EQ(Agent()->Shocks(), 0);
}

TEST_F(AgentHitTest, AnExplosionWithoutAPointIsStillAKill) {
    Agent()->ExplodeRagdoll(nullptr);
    // Without a point there is no "explode" entry and the rag-doll stays enabled: the figure is
    // dead but does not break apart. The error is logged once.
    EXPECT_THAT(journal, ElementsAre("sound Sounds/Explosion", "killed tagged whole"));
    EXPECT_TRUE(Agent()->Exploded());
    EXPECT_TRUE(Agent()->Ragdoll()->Enabled());
    EXPECT_EQ(Lines(Platform::ConsoleLevel::Error, "Explosion point is not assigned."), 1u);
    // The first call already marked the figure as exploded, so a valid point now comes too late
    // and the journal keeps its two entries.
    Agent()->ExplodeRagdoll(figure->GetTransform());
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(AgentHitTest, AMissingKillSoundIsLoggedAndTheKillGoesOn) {
    // The table is loaded again without row 10, the row the kill sound comes from. The failed
    // lookup must be caught inside the kill, or the signal and the break-up would never follow.
    sounds->Deserialize("Id,Value\n8,Sounds/Win\n");
    Agent()->ExplodeRagdoll(figure->GetTransform());
    EXPECT_THAT(journal, ElementsAre("killed tagged whole", "explode"));
    EXPECT_EQ(Lines(Platform::ConsoleLevel::Error, "sound 10"), 1u);
}

// Uses the same standing figure as the hit tests, but the tag row carries two tags separated by a
// comma, and the second makes the figure draggable.
class AgentDragTest : public AgentHandlerTest {
protected:
    void SetUp() override {
        AgentHandlerTest::SetUp();
        figure = BoundFigure({0, -6, 0});
        Run("add_component_tag", figure, "agent,agent_draggable");
        Run("add_tag_to_child", figure, "0.1");
        Seconds(0.2f);
    }
    // The pointer works in screen positions, so tests give world positions and convert them here.
    void Press(Vector3 world) { pointer->Press(Screen(world)); }
    void MoveTo(Vector3 world) { pointer->MoveTo(Screen(world)); }
    GameObject* figure = nullptr;
};

TEST_F(AgentDragTest, ADragMovesTheBoneTowardsTheFingerWithThePassThroughLayerOff) {
    const int agent = Layer("Agent");
    const int pass = Layer("DragIgnoreCollision");
    auto* head = Bone("head");
    const Vector3 grab = MidPoint(head, 0.66f);
    Press(grab);
    // The press is picked up during a frame, so one must pass before the selection can be read.
    Frames(1);
    EXPECT_TRUE(Agent()->Draggable);
    ASSERT_EQ(Agent()->SelectedBone(), Agent()->BoneRigidbody("head"));
    EXPECT_FALSE(Agent()->ActiveCollisionState());
    EXPECT_TRUE(Platform::Physics2D::GetIgnoreLayerCollision(agent, pass));
    EXPECT_FALSE(Agent()->WaterInstanceObject()->ActiveSelf());
    // A pass-through obstacle by the hip keeps the layer off after the release.
    auto* wall =
        Prop("Wall", Bone("hip")->GetTransform()->Position() + Vector3(1.5f, 0, 0), {0.3f, 3});
    wall->SetLayer(pass);
    const Vector3 target = grab + Vector3(2, 2, 0);
    // The finger covers about 2.83 units in 20 frames, or 0.14 a frame. That is about 8.5 units a
    // second, well under the limit of 40, so the ten frames afterwards are enough for the bone to
    // catch up.
    for (int i = 1; i <= 20; ++i) {
        MoveTo(grab + (target - grab) * (i / 20.0f));
        Frames(1);
    }
    Frames(10);
    // 40 units a second at most: it follows the finger there.
    EXPECT_LT((MidPoint(head, 0.66f) - target).Magnitude(), 0.8f);
    // While a bone is held, the whole figure has no balance force, so it hangs from the finger
    // instead of fighting it.
    for (auto& balance : Agent()->BalanceBones()) EXPECT_FLOAT_EQ(balance.Get()->force, 0);
    pointer->Release();
    Frames(2);
    EXPECT_EQ(Agent()->SelectedBone(), nullptr);
    EXPECT_TRUE(Agent()->WaterInstanceObject()->ActiveSelf());
    // The release ends the selection, but the collision stays off while the wall is near. Turning
    // it on at once would make the two overlap and be pushed apart.
    EXPECT_FALSE(Agent()->ActiveCollisionState());
    // The balance eases back in over 6 s.
    Seconds(3);
    // At 3 of the 6 seconds the force must have left 0 and not yet reached 60. The wide range
    // leaves the shape of the easing open.
    const float halfway = Bone("hip")->GetComponent<GP::Balance>()->force;
    EXPECT_GT(halfway, 10.0f);
    EXPECT_LT(halfway, 59.0f);
    Platform::Object::DestroyImmediate(wall);
    // With the obstacle gone, the collision comes back within two frames and without another
    // press, so the handler keeps checking after the release.
    Frames(2);
    EXPECT_TRUE(Agent()->ActiveCollisionState());
    EXPECT_FALSE(Platform::Physics2D::GetIgnoreLayerCollision(agent, pass));
    // The log line is written when the state changes, not on each frame it stays off, so a whole
    // drag leaves one.
    EXPECT_EQ(Lines(Platform::ConsoleLevel::Log, "ActiveCollisionFalse"), 1u);
}

TEST_F(AgentDragTest, WithoutTheDragTagTheFigureIsNotGrabbed) {
    // The flag was already set while the figure was tagged, so clearing the tags alone is not
    // enough: the flag is reset by hand on the next line.
    for (auto* tags : figure->GetComponentsInChildren<GP::ComponentTag>(false)) tags->ClearTags();
    Agent()->Draggable = false;
    Press(MidPoint(Bone("head"), 0.66f));
    Frames(3);
    EXPECT_EQ(Agent()->SelectedBone(), nullptr);
    // A refused press must have no side effects, so the pass-through collision is still on.
    EXPECT_TRUE(Agent()->ActiveCollisionState());
    pointer->Release();
    Frames(1);
}

}  // namespace
}  // namespace FigureTest

namespace FigureTest {
namespace {

TEST_F(AgentHitTest, WaitsAndTweensEndWithTheFigure) {
    Prop("Wire", Bone("calf_L")->GetTransform()->Position(), {0.3f, 0.3f}, {"electrocuted"});
    Frames(3);
    ASSERT_GE(Agent()->Shocks(), 1);
    auto& tweens = Platform::CurrentTweens();
    // The key is taken while the figure exists and is used after its destruction to count tweens
    // without touching the figure.
    const auto key = Platform::TweenKeyOf(figure);
    EXPECT_GE(tweens.CountTarget(key), 2);
    Platform::Object::DestroyImmediate(figure);
    Frames(2);
    // The handler outlives the figure, so it can still be asked here. The running shock has to
    // notice that the figure is gone and lower its count.
    EXPECT_EQ(Agent()->Shocks(), 0);
    EXPECT_EQ(tweens.CountTarget(key), 0);
    // Longer than the shock's whole length, so a kill left waiting would have shown up by now.
    Seconds(2.5f);
    EXPECT_FALSE(Agent()->Exploded());
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(AgentHitTest, AShockStillRunningWhenTheProgramEndsLeavesTheGoneHandlerAlone) {
    // The scene's container destroys the handler first; the scheduler's stop then unwinds the
    // shock's wait (under the address sanitizer a touch of the handler would be caught here).
    Prop("Wire", Bone("calf_L")->GetTransform()->Position(), {0.3f, 0.3f}, {"electrocuted"});
    Frames(3);
    ASSERT_GE(Agent()->Shocks(), 1);
    pointer.reset();
    host.reset();
    // After the host is gone only the fixture's own journal is read. Calling Agent() here would
    // reach for a handler that no longer exists.
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(AgentHitTest, SignalsRetuneTheBalanceAndSetSkins) {
    // One signal sets both values on each balance bone: the force becomes 30 and the component is
    // switched off, whatever the bone had before.
    Bus().Fire(G::Signal::HingeJoint2DBalanceSignal{30, false});
    for (auto& balance : Agent()->BalanceBones()) {
        EXPECT_FLOAT_EQ(balance.Get()->force, 30);
        EXPECT_FALSE(balance.Get()->Enabled());
    }
    // The names are applied from left to right. The unknown one is logged and skipped, and the
    // last one found is the skin that remains.
    Bus().Fire(G::Signal::SetSkinSignal{"face/face19,nothing,mouth/mouth22", ""});
    auto* skeleton = figure->GetComponent<Platform::SkeletonAnimation>()->GetSkeleton();
    EXPECT_EQ(skeleton->GetSkin()->Name(), "mouth/mouth22");
    EXPECT_EQ(Lines(Platform::ConsoleLevel::Error, "Skin not found: nothing"), 1u);
    // A reported kill point replaces the head's.
    Bus().Fire(G::Signal::CameraPointerSignal{{1, 2, 0}});
    Agent()->ExplodeRagdoll(figure->GetTransform());
    // The reported point is used exactly as it was sent, and the transform passed to the explosion
    // does not replace it.
    EXPECT_EQ(killedAt, Vector3(1, 2, 0));
}

}  // namespace
}  // namespace FigureTest
