// Transform <-> body sync when transforms are skipped by their change counter: every way a
// placement can change must reach the body, and write-backs through parents must stay exact.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Physics2DSystem.h"
#include "platform/physics/Rigidbody2D.h"

using namespace Platform;

namespace {

// Runs a whole Application with the physics system installed, so that each frame passes poses
// between transforms and bodies. The application is declared first because the system is installed
// into it.
struct SyncScene : ::testing::Test {
    Application app;
    Physics2DSystem& physics = Physics2DSystem::Install(app);

    // Gravity is off unless a test turns it on, so a body moves only when its velocity is set or a
    // transform carries it. The collider size is the full width, so the box reaches 0.25 to each
    // side. A null parent puts the object at the scene root.
    GameObject* Body(const std::string& name, Transform* parent,
                     RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        GameObject* go = GameObject::Create(name, parent);
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->bodyType = type;
        rb->gravityScale = 0;
        go->AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
        return go;
    }
    void Frames(int n) {
        // A fixed 0.02 s per frame lets tests work out distances by hand: 30 frames are 0.6 s.
        for (int i = 0; i < n; ++i) app.RunFrame(0.02);
    }
    // Compares the world pose of the transform with that of the body. Angles go through DeltaAngle
    // because the two sides may write the same direction differently, such as 350 and -10.
    static void ExpectSamePose(GameObject* go) {
        auto* rb = go->GetComponent<Rigidbody2D>();
        Vector3 p = go->GetTransform()->Position();
        EXPECT_NEAR(p.x, rb->Position().x, 1e-4f) << go->Name();
        EXPECT_NEAR(p.y, rb->Position().y, 1e-4f) << go->Name();
        EXPECT_NEAR(Mathf::DeltaAngle(go->GetTransform()->EulerAngles().z, rb->Rotation()), 0,
                    1e-2f)
            << go->Name();
    }
};

TEST(TransformVersion, EveryPlacementChangeCountsForItselfAndItsSubtreeOnly) {
    Application app;
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root->GetTransform());
    GameObject* leaf = GameObject::Create("leaf", mid->GetTransform());
    GameObject* other = GameObject::Create("other");
    Transform* m = mid->GetTransform();
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases run in order on the same transform and build on each other. The last one puts mid
    // back under root, which the check after the loop relies on. Writing an unchanged value is in
    // the list too, because a write counts even if nothing moves.
    std::vector<Case> cases = {
        {"SetLocalPosition",
         [&] {
             m->SetLocalPosition({1, 2, 0});
         }},
        {"SetLocalEulerAngles",
         [&] {
             m->SetLocalEulerAngles({0, 0, 10});
         }},
        {"SetLocalScale",
         [&] {
             m->SetLocalScale({2, 2, 1});
         }},
        {"SetPosition",
         [&] {
             m->SetPosition({3, 0, 0});
         }},
        {"SetEulerAngles",
         [&] {
             m->SetEulerAngles({0, 0, 45});
         }},
        {"SetEulerAngles 3D",
         [&] {
             m->SetEulerAngles({10, 20, 30});
         }},
        {"SetPositionAndRotation",
         [&] {
             m->SetPositionAndRotation({1, 1, 0}, {0, 0, 5});
         }},
        {"Rotate self", [&] { m->Rotate(15); }},
        {"Rotate world",
         [&] {
             m->Rotate({0, 0, 15}, Space::World);
         }},
        {"Translate",
         [&] {
             m->Translate({1, 0, 0});
         }},
        {"same value again", [&] { m->SetLocalPosition(m->LocalPosition()); }},
        {"SetParent keeping world", [&] { m->SetParent(other->GetTransform()); }},
        {"SetParent keeping local", [&] { m->SetParent(root->GetTransform(), false); }},
        {"to the scene root", [&] { m->SetParent(nullptr); }},
        {"back under root", [&] { m->SetParent(root->GetTransform()); }},
    };
    for (const Case& c : cases) {
        auto rootV = root->GetTransform()->Version();
        auto midV = m->Version();
        auto leafV = leaf->GetTransform()->Version();
        c.change();
        // Only a difference is required and not a step of one, since a single call may count more
        // than once.
        EXPECT_NE(m->Version(), midV) << c.what;
        EXPECT_NE(leaf->GetTransform()->Version(), leafV) << c.what;
        // The parent's counter must stay as it was: a change spreads down to children and never
        // up.
        EXPECT_EQ(root->GetTransform()->Version(), rootV) << c.what;
    }
    // Moving an ancestor counts for the whole subtree; reading counts for nothing.
    auto leafV = leaf->GetTransform()->Version();
    (void)leaf->GetTransform()->Position();
    (void)leaf->GetTransform()->EulerAngles();
    EXPECT_EQ(leaf->GetTransform()->Version(), leafV);
    // The leaf is two levels below root, so the change has to pass through mid to reach it.
    root->GetTransform()->SetLocalPosition({5, 0, 0});
    EXPECT_NE(leaf->GetTransform()->Version(), leafV);
}

TEST_F(SyncScene, AncestorMovedByCodeTeleportsTheBodiesBelowIt) {
    GameObject* rig = GameObject::Create("rig");
    GameObject* a = Body("a", rig->GetTransform(), RigidbodyType2D::Kinematic);
    GameObject* b = Body("b", a->GetTransform(), RigidbodyType2D::Kinematic);
    b->GetTransform()->SetLocalPosition({1, 0, 0});
    // Lets the bodies be created and take their starting poses before anything is moved.
    Frames(2);
    EXPECT_NEAR(b->GetComponent<Rigidbody2D>()->Position().x, 1, 1e-4f);

    // Nothing on a or b is written: only the grandparent moves and turns.
    rig->GetTransform()->SetPositionAndRotation({10, 0, 0}, {0, 0, 90});
    Frames(1);
    EXPECT_NEAR(a->GetComponent<Rigidbody2D>()->Position().x, 10, 1e-4f);
    // Turning the rig by 90 degrees maps b's offset (1, 0) to (0, 1), so b ends at (10, 0) + (0,
    // 1) = (10, 1) and faces 90.
    EXPECT_NEAR(b->GetComponent<Rigidbody2D>()->Position().x, 10, 1e-4f);
    EXPECT_NEAR(b->GetComponent<Rigidbody2D>()->Position().y, 1, 1e-4f);
    EXPECT_NEAR(b->GetComponent<Rigidbody2D>()->Rotation(), 90, 1e-3f);

    // Reparenting without keeping the world pose moves the body too.
    GameObject* shelf = GameObject::Create("shelf");
    shelf->GetTransform()->SetPosition(Vector3(-5, 3, 0));
    // With false the local offset (1, 0) is kept, so b jumps to (-5, 3) + (1, 0) = (-4, 3).
    b->GetTransform()->SetParent(shelf->GetTransform(), false);
    Frames(1);
    EXPECT_NEAR(b->GetComponent<Rigidbody2D>()->Position().x, -4, 1e-4f);
    EXPECT_NEAR(b->GetComponent<Rigidbody2D>()->Position().y, 3, 1e-4f);
}

TEST_F(SyncScene, WriteBackThroughAParentStaysExactWhenTheParentChangesBetweenSteps) {
    GameObject* rig = GameObject::Create("rig");
    rig->GetTransform()->SetPositionAndRotation({2, 1, 0}, {0, 0, 30});
    // An uneven scale under a rotation makes the parent map more than a turn and a shift, so a
    // write-back that ignored scale would miss the body's pose.
    rig->GetTransform()->SetLocalScale({2, 0.5f, 1});
    GameObject* bone = Body("bone", rig->GetTransform());
    auto* rb = bone->GetComponent<Rigidbody2D>();
    rb->SetVelocity({1, 0.5f});
    rb->SetAngularVelocity(40);
    Frames(3);
    ExpectSamePose(bone);

    // The parent changes after a write-back: the next one must use the new parent map, while
    // the body first follows the transform that the parent carried along.
    rig->GetTransform()->SetPositionAndRotation({-3, 4, 0}, {0, 0, -70});
    rig->GetTransform()->SetLocalScale({1, 3, 1});
    // Where the new parent pose has carried the bone, read before the frame runs. The body must
    // jump here first and then move for one step of 0.02 s, which the check on x adds as velocity
    // times 0.02.
    Vector3 carried = bone->GetTransform()->Position();
    Frames(1);
    EXPECT_NEAR(rb->Position().x, carried.x + rb->Velocity().x * 0.02f, 1e-3f);
    ExpectSamePose(bone);
    Frames(3);
    ExpectSamePose(bone);

    // A teleport right after a reparent writes through the new parent.
    GameObject* other = GameObject::Create("other");
    other->GetTransform()->SetPositionAndRotation({7, 7, 0}, {0, 0, 45});
    bone->GetTransform()->SetParent(other->GetTransform());
    // The transform is read right after this without running a frame, so SetPosition on the body
    // has to write it at once, and in terms of the new parent.
    rb->SetPosition({1, 2});
    Vector3 p = bone->GetTransform()->Position();
    EXPECT_NEAR(p.x, 1, 1e-4f);
    EXPECT_NEAR(p.y, 2, 1e-4f);

    // A parent tilted out of the plane takes the general path and is still exact.
    other->GetTransform()->SetEulerAngles({0, 30, 45});
    Frames(2);
    ExpectSamePose(bone);
}

TEST_F(SyncScene, ColliderWithoutABodyFollowsItsMovedParent) {
    GameObject* holder = GameObject::Create("holder");
    GameObject* wall = GameObject::Create("wall", holder->GetTransform());
    // There is no Rigidbody2D, so nothing but the transform can tell physics that this collider
    // has moved.
    wall->AddComponent<BoxCollider2D>();
    Frames(1);
    EXPECT_NE(Physics2D::OverlapPoint({0, 0}), nullptr);
    holder->GetTransform()->SetPosition(Vector3(5, 0, 0));
    Frames(1);
    // The old place must be empty as well, or the move would have left a second shape behind.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), wall->GetComponent<Collider2D>());
}

TEST_F(SyncScene, AStillKinematicBodyRidesOnAFallingBodyItIsParentedTo) {
    // The falling body was made first, so its pose is written before the rider's each step.
    GameObject* bone = Body("bone", nullptr);
    bone->GetComponent<Rigidbody2D>()->gravityScale = 1;
    GameObject* rider = Body("rider", bone->GetTransform(), RigidbodyType2D::Kinematic);
    rider->GetTransform()->SetLocalPosition({0, 1, 0});
    // With its collider off the rider takes part in no contacts, so only the parent link can move
    // it.
    rider->GetComponent<BoxCollider2D>()->SetEnabled(false);
    Frames(30);
    Vector3 offset = rider->GetTransform()->Position() - bone->GetTransform()->Position();
    EXPECT_LT(bone->GetTransform()->Position().y, -0.5f);
    EXPECT_NEAR(offset.x, 0, 1e-4f);
    // The rider keeps its local offset (0, 1) while the bone falls. If its own still body wrote
    // back an old pose each step, it would lag behind and this offset would grow.
    EXPECT_NEAR(offset.y, 1, 1e-4f);
    EXPECT_NEAR(rider->GetComponent<Rigidbody2D>()->Position().y,
                rider->GetTransform()->Position().y, 1e-4f);

    // A kinematic body that moves by its own velocity still writes its pose: 5 a second for
    // 0.2 s from x 0.
    rider->GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
    Frames(10);
    // 5 per second for 10 frames of 0.02 s is 1. Riding along must not stop a kinematic body from
    // moving by its own velocity.
    EXPECT_NEAR(rider->GetTransform()->Position().x, 1, 0.05f);
}

TEST_F(SyncScene, DynamicBodiesMadeBeforeTheFallingBodyTheyHangBelowKeepTheirOwnMotion) {
    // Made in the order inner, rider, bone: each body writes its pose before the one it is
    // parented to, which then carries it along (the inner one twice over).
    GameObject* inner = Body("inner", nullptr);
    GameObject* rider = Body("rider", nullptr);
    GameObject* bone = Body("bone", nullptr);
    bone->GetComponent<Rigidbody2D>()->gravityScale = 1;
    bone->GetTransform()->SetPosition(Vector3(5, 0, 0));
    inner->GetTransform()->SetPosition(Vector3(0, 2, 0));
    // The parents are set only after all three bodies exist, which makes creation order the
    // reverse of the hierarchy. SetParent keeps world poses here, so the rider stays at the origin
    // although the bone is at x 5.
    rider->GetTransform()->SetParent(bone->GetTransform());
    inner->GetTransform()->SetParent(rider->GetTransform());
    inner->GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
    Frames(30);

    EXPECT_LT(bone->GetTransform()->Position().y, -1.0f);
    for (GameObject* go : {inner, rider, bone}) ExpectSamePose(go);
    // The rider is dynamic, without gravity or speed, so it must stay at the origin while its
    // parent falls. Being carried along by the bone's write-back must not be mistaken for a move
    // made by code.
    EXPECT_NEAR(rider->GetTransform()->Position().x, 0, 1e-3f);
    EXPECT_NEAR(rider->GetTransform()->Position().y, 0, 1e-3f);
    EXPECT_NEAR(inner->GetTransform()->Position().x, 0.6f, 1e-3f);  // 1 a second for 0.6 s
    EXPECT_NEAR(inner->GetTransform()->Position().y, 2, 1e-3f);

    // Moving the ancestor by code still teleports the bodies below it.
    bone->GetTransform()->SetPosition(bone->GetTransform()->Position() + Vector3(0, 10, 0));
    Frames(1);
    // The rider was at y 0, and lifting the bone by 10 carries it to 10. Unlike the bone's fall,
    // this change does have to reach the body.
    EXPECT_NEAR(rider->GetComponent<Rigidbody2D>()->Position().y, 10, 1e-3f);
    ExpectSamePose(rider);
}

TEST_F(SyncScene, ACollidersShapeFollowsAScaleChangeOfItsAncestor) {
    struct Case {
        const char* what;
        bool withBody;
    };
    // Both kinds of collider are tried: one without a Rigidbody2D and one on a kinematic body.
    for (const Case& c : {Case{"own static body", false}, Case{"kinematic body", true}}) {
        GameObject* pivot = GameObject::Create(std::string("pivot ") + c.what);
        pivot->GetTransform()->SetPosition(Vector3(20, 0, 0));
        GameObject* column = c.withBody
                                 ? Body("column", pivot->GetTransform(), RigidbodyType2D::Kinematic)
                                 : GameObject::Create("column", pivot->GetTransform());
        if (!c.withBody) column->AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
        // The box is 0.5 high and centred at -0.25, so it spans y -0.5 to 0 and misses the probe
        // at -1.5.
        column->GetTransform()->SetLocalPosition({0, -0.25f, 0});  // hangs below the pivot
        Frames(1);
        EXPECT_EQ(Physics2D::OverlapPoint({20, -1.5f}), nullptr) << c.what;
        // Scaling by 8 moves the centre to -2 and makes the box 4 high, so it spans y -4 to 0. The
        // probe at -1.5 checks that it grew, and the one at -3.9 that it reaches almost to the new
        // end.
        pivot->GetTransform()->SetLocalScale({1, 8, 1});
        Frames(1);
        EXPECT_EQ(Physics2D::OverlapPoint({20, -1.5f}), column->GetComponent<Collider2D>())
            << c.what;
        EXPECT_EQ(Physics2D::OverlapPoint({20, -3.9f}), column->GetComponent<Collider2D>())
            << c.what;
        // The next case uses the same spot and first expects it to be empty, so this column must
        // be gone. The frame after the call lets the destruction take effect.
        Object::Destroy(pivot);
        Frames(1);
    }
}

TEST_F(SyncScene, HingeSettingsWrittenWhileRunningStillApply) {
    GameObject* arm = Body("arm", nullptr);
    arm->GetComponent<Rigidbody2D>()->gravityScale = 1;
    auto* hinge = arm->AddComponent<HingeJoint2D>();
    // The anchor is the middle of the arm's left edge, as the box is 0.5 wide. Gravity then swings
    // the arm down until the lower limit stops it at -10.
    hinge->anchor = {-0.25f, 0};
    hinge->useLimits = true;
    hinge->limits = {-10, 10};
    Frames(60);
    EXPECT_NEAR(hinge->JointAngle(), -10, 1.0f);

    // The new value goes straight into the struct with no call on the hinge, yet the running joint
    // has to pick it up. The arm then falls on from -10 to -45.
    hinge->limits.min = -45;  // one field of the struct
    Frames(60);
    EXPECT_NEAR(hinge->JointAngle(), -45, 1.0f);

    // The limits are switched off first, since they would otherwise stop the motor: at 90 degrees
    // per second, 20 frames turn the arm by about 36 degrees.
    hinge->useLimits = false;
    hinge->useMotor = true;
    hinge->motor.motorSpeed = 90;
    Frames(20);
    EXPECT_NEAR(hinge->JointSpeed(), 90, 1.0f);
    // Reverses a motor that is already running, to show that a changed speed reaches the joint and
    // not just the first one.
    hinge->motor.motorSpeed = -30;
    Frames(5);
    EXPECT_NEAR(hinge->JointSpeed(), -30, 1.0f);
}

}  // namespace
