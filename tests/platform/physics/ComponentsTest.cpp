#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/DistanceJoint2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Physics2DSystem.h"
#include "platform/physics/PhysicsEvents2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

using namespace Platform;

namespace {

// Writes every callback it gets as "<object>:<event> <other>".
struct Recorder : Component, IContactListener2D {
    std::vector<std::string>* log = nullptr;
    void Add(const std::string& what, const std::string& other) {
        if (log) log->push_back(GetGameObject()->Name() + ":" + what + " " + other);
    }
    static std::string N(Collider2D* c) { return c ? c->GetGameObject()->Name() : "<gone>"; }
    void OnCollisionEnter2D(const Collision2D& c) override { Add("enter", c.Name()); }
    void OnCollisionStay2D(const Collision2D& c) override { Add("stay", c.Name()); }
    void OnCollisionExit2D(const Collision2D& c) override { Add("exit", c.Name()); }
    void OnTriggerEnter2D(Collider2D* o) override { Add("trigger-enter", N(o)); }
    void OnTriggerStay2D(Collider2D* o) override { Add("trigger-stay", N(o)); }
    void OnTriggerExit2D(Collider2D* o) override { Add("trigger-exit", N(o)); }
    void OnJointBreak2D(Joint2D*) override { Add("joint-break", ""); }
};

struct PhysicsScene : ::testing::Test {
    Application app;
    Physics2DSystem& physics = Physics2DSystem::Install(app);
    std::vector<std::string> log;

    GameObject* Make(const std::string& name, Vector2 pos, RigidbodyType2D* type = nullptr) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(pos);
        if (type) go->AddComponent<Rigidbody2D>()->bodyType = *type;
        return go;
    }
    GameObject* Box(const std::string& name, Vector2 pos, Vector2 size,
                    std::optional<RigidbodyType2D> type = RigidbodyType2D::Dynamic,
                    bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(pos);
        if (type) go->AddComponent<Rigidbody2D>()->bodyType = *type;
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = size;
        box->isTrigger = trigger;
        return go;
    }
    void Listen(GameObject* go) { go->AddComponent<Recorder>()->log = &log; }
    // One frame of one fixed step.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.RunFrame(0.02);
    }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }
};

TEST_F(PhysicsScene, CollisionEnterStayExitReachBothObjectsInOrder) {
    GameObject* ground = Box("ground", {0, 0}, {10, 1}, std::nullopt);  // implicit static body
    GameObject* crate = Box("crate", {0, 1.0f}, {1, 1});
    Listen(ground);
    Listen(crate);
    Frames(10);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "ground:enter crate");
    EXPECT_EQ(log[1], "crate:enter ground");
    EXPECT_EQ(Count("crate:enter ground"), 1);
    // Stays on every step after the entering one, on both sides.
    EXPECT_EQ(Count("crate:stay ground"), Count("ground:stay crate"));
    EXPECT_EQ(Count("crate:stay ground") + 1, 10);

    // Switching the crate off ends the contact; on again starts it over.
    log.clear();
    crate->SetActive(false);
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"ground:exit crate"});
    log.clear();
    crate->SetActive(true);
    Frames(2);
    EXPECT_EQ(Count("crate:enter ground"), 1);
    EXPECT_EQ(Count("ground:enter crate"), 1);
}

TEST_F(PhysicsScene, CollisionCarriesOtherObjectBodyPointsAndNormal) {
    Box("ground", {0, 0}, {10, 1}, std::nullopt)->SetTag("Ground");
    GameObject* ball = GameObject::Create("ball");
    ball->GetTransform()->SetPosition(Vector2(0, 3));
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>()->radius = 0.5f;
    std::vector<Collision2D> got;
    auto sub = PhysicsEvents2D::Of(*ball).OnCollisionEnter().Subscribe(
        [&](const Collision2D& c) { got.push_back(c); });
    Frames(60);
    ASSERT_EQ(got.size(), 1u);
    const Collision2D& c = got[0];
    EXPECT_EQ(c.Name(), "ground");
    EXPECT_EQ(c.Tag(), "Ground");
    EXPECT_EQ(c.rigidbody, nullptr);  // the ground has no body of its own
    EXPECT_EQ(c.otherRigidbody, ball->GetComponent<Rigidbody2D>());
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f);  // from the ground towards the ball
    EXPECT_NEAR(c.contacts[0].point.y, 0.5f, 0.05f);
    EXPECT_GT(c.relativeVelocity.y, 1.0f);
}

TEST_F(PhysicsScene, HandlersMayDestroyTheOtherObjectAndChangeBodies) {
    struct Killer : Component, IContactListener2D {
        void OnCollisionEnter2D(const Collision2D& c) override {
            Object::DestroyImmediate(c.gameObject);
            GetComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Static;
        }
    };
    GameObject* ground = Box("ground", {0, 0}, {10, 1}, std::nullopt);
    Listen(ground);
    GameObject* crate = Box("crate", {0, 1.0f}, {1, 1});
    Listen(crate);
    crate->AddComponent<Killer>();
    Frames(3);
    // The ground heard the enter first, then the crate's handler destroyed it; the crate's exit
    // comes without the other side.
    EXPECT_EQ(
        log, (std::vector<std::string>{"ground:enter crate", "crate:enter ground", "crate:exit "}));
    EXPECT_EQ(GameObject::Find("ground"), nullptr);
    EXPECT_EQ(crate->GetComponent<Rigidbody2D>()->Body()->GetType(), b2_staticBody);
}

TEST_F(PhysicsScene, TriggerBetweenTwoKinematicBodiesIsReportedEachStep) {
    GameObject* zone = Box("zone", {0, 0}, {2, 2}, RigidbodyType2D::Kinematic, true);
    GameObject* mover = Box("mover", {5, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    Listen(zone);
    Listen(mover);
    Frames(2);
    EXPECT_TRUE(log.empty());
    mover->GetTransform()->SetPosition(Vector2(0.5f, 0));  // a drag moves it in
    Frames(3);
    EXPECT_EQ(Count("zone:trigger-enter mover"), 1);
    EXPECT_EQ(Count("mover:trigger-enter zone"), 1);
    EXPECT_EQ(Count("zone:trigger-stay mover"), 2);
    mover->GetTransform()->SetPosition(Vector2(5, 0));
    Frames(1);
    EXPECT_EQ(Count("zone:trigger-exit mover"), 1);
    EXPECT_EQ(Count("mover:trigger-exit zone"), 1);
}

TEST_F(PhysicsScene, LayerMatrixToggleSeparatesTouchingBodiesOnTheNextStep) {
    GameObject* ground = Box("ground", {0, 0}, {10, 1}, RigidbodyType2D::Static);
    GameObject* figure = Box("figure", {0, 1.0f}, {1, 1});
    ground->SetLayer(9);
    figure->SetLayer(8);
    Listen(figure);
    Frames(20);
    float rest = figure->GetTransform()->Position().y;
    EXPECT_NEAR(rest, 1.0f, 0.05f);

    Physics2D::IgnoreLayerCollision(8, 9);
    log.clear();
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"figure:exit ground"});
    Frames(10);
    EXPECT_LT(figure->GetTransform()->Position().y, rest - 0.2f);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics2D::GetLayerCollisionMask(8).Contains(9));
    EXPECT_THROW(Physics2D::IgnoreLayerCollision(8, 32), OutOfRangeError);
}

TEST_F(PhysicsScene, ChangingAnObjectsLayerRefiltersItsContacts) {
    Physics2D::IgnoreLayerCollision(0, 7);
    GameObject* ground = Box("ground", {0, 0}, {10, 1}, std::nullopt);
    GameObject* crate = Box("crate", {0, 1.0f}, {1, 1});
    Frames(10);
    float rest = crate->GetTransform()->Position().y;
    ground->SetLayer(7);
    Frames(10);
    EXPECT_LT(crate->GetTransform()->Position().y, rest - 0.2f);
}

TEST_F(PhysicsScene, DisabledColliderStopsCollidingAndEnabledOneCollidesAgain) {
    GameObject* floor = Box("floor", {0, 0}, {10, 1}, std::nullopt);
    auto* floorCollider = floor->GetComponent<BoxCollider2D>();
    GameObject* crate = Box("crate", {0, 1.0f}, {1, 1});
    Listen(crate);
    Frames(5);
    floorCollider->SetEnabled(false);
    Frames(30);
    float fallen = crate->GetTransform()->Position().y;
    EXPECT_LT(fallen, 0.5f);
    EXPECT_EQ(Count("crate:exit floor"), 1);

    crate->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    crate->GetTransform()->SetPosition(Vector2(0, 1.0f));
    floorCollider->SetEnabled(true);
    log.clear();
    Frames(10);
    EXPECT_NEAR(crate->GetTransform()->Position().y, 1.0f, 0.05f);
    EXPECT_EQ(Count("crate:enter floor"), 1);
}

TEST_F(PhysicsScene, TransformMovedByCodeMovesItsBodyAndStepsWriteBack) {
    GameObject* crate = Box("crate", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    auto* rb = crate->GetComponent<Rigidbody2D>();
    crate->GetTransform()->SetPosition(Vector3(3, 4, 2));
    crate->GetTransform()->SetEulerAngles(Vector3(0, 0, 30));
    Frames(1);
    EXPECT_NEAR(rb->Position().x, 3, 1e-4f);
    EXPECT_NEAR(rb->Position().y, 4, 1e-4f);
    EXPECT_NEAR(rb->Rotation(), 30, 1e-3f);
    // Queries see it there too.
    EXPECT_EQ(Physics2D::OverlapPoint({3, 4}), crate->GetComponent<Collider2D>());

    rb->SetVelocity({1, 0});
    rb->SetAngularVelocity(90);
    Frames(50);  // one second
    Vector3 p = crate->GetTransform()->Position();
    EXPECT_NEAR(p.x, 4, 1e-3f);
    EXPECT_NEAR(p.z, 2, 1e-6f);  // z is kept
    EXPECT_NEAR(crate->GetTransform()->EulerAngles().z, 120, 0.05f);

    // A child's world pose follows through its parent's transform.
    GameObject* parent = Make("parent", {10, 0});
    parent->GetTransform()->SetEulerAngles(Vector3(0, 0, 90));
    GameObject* child = Box("child", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    child->GetTransform()->SetParent(parent->GetTransform(), false);
    child->GetTransform()->SetLocalPosition(Vector3(1, 0, 0));
    auto* childRb = child->GetComponent<Rigidbody2D>();
    Frames(1);
    EXPECT_NEAR(childRb->Position().x, 10, 1e-4f);
    EXPECT_NEAR(childRb->Position().y, 1, 1e-4f);
    childRb->SetVelocity({-1, 0});
    Frames(50);
    EXPECT_NEAR(child->GetTransform()->Position().x, 9, 1e-3f);
    EXPECT_NEAR(child->GetTransform()->LocalPosition().y, 1, 1e-3f);  // local x/y swapped by 90
}

TEST_F(PhysicsScene, MovePositionAndRotationReachTheTargetInOneStep) {
    GameObject* bone = Box("bone", {0, 0}, {1, 1});
    auto* rb = bone->GetComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    rb->MovePosition({2, 1});
    rb->MoveRotation(45);
    Frames(1);
    EXPECT_NEAR(rb->Position().x, 2, 1e-4f);
    EXPECT_NEAR(rb->Position().y, 1, 1e-4f);
    EXPECT_NEAR(rb->Rotation(), 45, 1e-3f);
    EXPECT_NEAR(rb->Velocity().Magnitude(), 0, 1e-4f);  // back to its own (zero) velocity
    Frames(5);
    EXPECT_NEAR(bone->GetTransform()->Position().x, 2, 1e-4f);
}

TEST_F(PhysicsScene, ForcesImpulsesMassGravityScaleAndFreeze) {
    GameObject* a = Box("a", {0, 0}, {1, 1});
    auto* rb = a->GetComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    rb->mass = 2;
    rb->AddForce({10, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->Mass(), 2, 1e-5f);
    EXPECT_NEAR(rb->Velocity().x, 5, 1e-4f);  // impulse / mass, at once
    rb->SetVelocity({0, 0});
    rb->AddForce({20, 0});  // 20 N on 2 kg over one 0.02 s step
    Frames(1);
    EXPECT_NEAR(rb->Velocity().x, 0.2f, 1e-4f);

    GameObject* frozen = Box("frozen", {5, 5}, {1, 1});
    frozen->GetComponent<Rigidbody2D>()->constraints = RigidbodyConstraints2D::FreezeAll;
    frozen->GetComponent<Rigidbody2D>()->AddForceAtPosition({0, 50}, {5.5f, 5},
                                                            ForceMode2D::Impulse);
    Frames(10);
    EXPECT_NEAR(frozen->GetTransform()->Position().y, 5, 1e-4f);
    EXPECT_NEAR(frozen->GetTransform()->EulerAngles().z, 0, 1e-3f);

    GameObject* heavy = Box("heavy", {10, 0}, {1, 1});
    heavy->GetComponent<Rigidbody2D>()->gravityScale = 2;
    Frames(10);  // 0.2 s at 2 g
    EXPECT_NEAR(heavy->GetComponent<Rigidbody2D>()->Velocity().y, -2 * 9.81f * 0.2f, 0.05f);
}

TEST_F(PhysicsScene, ColliderOnAChildAttachesToTheAncestorBody) {
    GameObject* root = Box("root", {0, 0}, {1, 1});
    GameObject* arm = GameObject::Create("arm", root->GetTransform());
    arm->GetTransform()->SetLocalPosition(Vector3(2, 0, 0));
    auto* armBox = arm->AddComponent<BoxCollider2D>();
    EXPECT_EQ(armBox->AttachedRigidbody(), root->GetComponent<Rigidbody2D>());
    EXPECT_EQ(root->GetComponent<Rigidbody2D>()->AttachedColliders().size(), 2u);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), armBox);
    EXPECT_NEAR(root->GetComponent<Rigidbody2D>()->Mass(), 1, 1e-5f);  // total mass stays

    // A body added later takes the collider over from the implicit static one.
    GameObject* post = Box("post", {20, 0}, {1, 1}, std::nullopt);
    auto* postBox = post->GetComponent<BoxCollider2D>();
    EXPECT_EQ(postBox->AttachedRigidbody(), nullptr);
    auto* postRb = post->AddComponent<Rigidbody2D>();
    EXPECT_EQ(postBox->AttachedRigidbody(), postRb);
    Frames(10);
    EXPECT_LT(post->GetTransform()->Position().y, -0.1f);
}

TEST_F(PhysicsScene, ShapesFromFieldsCircleEdgeAndConcavePolygon) {
    GameObject* l = GameObject::Create("L");
    auto* poly = l->AddComponent<PolygonCollider2D>();
    // An L outline: concave, so it is split.
    poly->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 1.5f}), poly);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0.5f}), poly);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 1.5f}), nullptr);  // the notch

    GameObject* e = Make("edge", {0, -5});
    e->AddComponent<EdgeCollider2D>()->points = {{-5, 0}, {5, 0}};
    GameObject* ball = Make("ball", {0, -3});
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>()->radius = 0.25f;
    Frames(60);
    EXPECT_NEAR(ball->GetTransform()->Position().y, -4.75f, 0.05f);

    // A field written at run time rebuilds the shape before the next query.
    auto* circle = ball->GetComponent<CircleCollider2D>();
    EXPECT_EQ(Physics2D::OverlapPoint({0.4f, -4.75f}), nullptr);
    circle->radius = 0.5f;
    EXPECT_EQ(Physics2D::OverlapPoint({0.4f, -4.75f}), circle);
}

TEST_F(PhysicsScene, MaterialBouncinessIsSharedByTheBodysColliders) {
    auto bouncy = std::make_shared<PhysicsMaterial2D>(PhysicsMaterial2D{"Bouncy", 0.4f, 1.0f});
    Box("floor", {0, 0}, {10, 1}, std::nullopt);
    GameObject* ball = Make("ball", {0, 3});
    auto* rb = ball->AddComponent<Rigidbody2D>();
    rb->sharedMaterial = bouncy;
    ball->AddComponent<CircleCollider2D>();
    float best = -100;
    bool bounced = false;
    for (int i = 0; i < 80; ++i) {
        Frames(1);
        if (rb->Velocity().y > 0) bounced = true;
        if (bounced) best = std::max(best, ball->GetTransform()->Position().y);
    }
    EXPECT_TRUE(bounced);
    EXPECT_GT(best, 2.5f);  // nearly back to where it fell from

    bouncy->bounciness = 0;  // values of a material in use apply on the next step
    Frames(200);
    EXPECT_NEAR(rb->Velocity().y, 0, 0.05f);
}

TEST_F(PhysicsScene, HingeLimitsHoldAndCanBeSwitchedOff) {
    GameObject* arm = Box("arm", {1, 0}, {2, 0.2f});
    auto* hinge = arm->AddComponent<HingeJoint2D>();
    hinge->anchor = {-1, 0};  // pinned to the world at (0, 0)
    hinge->useLimits = true;
    hinge->limits = {-20, 60};
    Frames(100);
    // Gravity pulls the free end down: it stops at the lower limit.
    EXPECT_NEAR(hinge->JointAngle(), -20, 1.0f);
    EXPECT_NEAR(arm->GetTransform()->EulerAngles().z, 340, 1.0f);
    Vector2 pivot = arm->GetComponent<Rigidbody2D>()->Position() +
                    Vector2(-std::cos(20 * Mathf::Deg2Rad), std::sin(20 * Mathf::Deg2Rad));
    EXPECT_NEAR(pivot.x, 0, 0.02f);
    EXPECT_NEAR(pivot.y, 0, 0.02f);

    hinge->useLimits = false;
    Frames(100);
    EXPECT_LT(hinge->JointAngle(), -60);
}

TEST_F(PhysicsScene, MoveRotationLeavesABodyThatFollowsItsJointsFreeToSwing) {
    // A balance with no force asks each frame for the angle the bone already has. The hinge
    // must still swing it down and hold its end at the pivot: a body snapped back to the asked
    // angle after each step would hang level and pull away from its pin.
    GameObject* arm = Box("arm", {1, 0}, {2, 0.2f});
    auto* rb = arm->GetComponent<Rigidbody2D>();
    rb->turnFollowsJoints = true;
    auto* hinge = arm->AddComponent<HingeJoint2D>();
    hinge->anchor = {-1, 0};  // pinned to the world at (0, 0)
    for (int i = 0; i < 120; ++i) {
        rb->MoveRotation(rb->Rotation());
        Frames(1);
    }
    const float turn = Mathf::DeltaAngle(0, rb->Rotation());
    EXPECT_LT(turn, -45);
    const float r = rb->Rotation() * Mathf::Deg2Rad;
    const Vector2 pivot = rb->Position() - Vector2(std::cos(r), std::sin(r));
    EXPECT_NEAR(pivot.x, 0, 0.05f);
    EXPECT_NEAR(pivot.y, 0, 0.05f);
}

TEST_F(PhysicsScene, HingeJointConnectsTwoBodiesAndDisablingFreesThem) {
    GameObject* top = Box("top", {0, 0}, {0.5f, 0.5f}, RigidbodyType2D::Static);
    GameObject* bob = Box("bob", {0, -2}, {0.5f, 0.5f});
    auto* hinge = bob->AddComponent<HingeJoint2D>();
    hinge->connectedBody = top->GetComponent<Rigidbody2D>();
    hinge->anchor = {0, 2};
    Frames(30);
    EXPECT_NEAR(bob->GetTransform()->Position().y, -2, 0.02f);
    EXPECT_NEAR(hinge->connectedAnchor.x, 0, 1e-4f);  // configured from the anchor
    hinge->SetEnabled(false);
    Frames(20);
    EXPECT_LT(bob->GetTransform()->Position().y, -2.5f);
    EXPECT_FALSE(hinge->IsInWorld());
}

TEST_F(PhysicsScene, DistanceJointBreaksAboveItsBreakForceAndNotBelow) {
    auto hang = [&](const std::string& name, float x, float breakForce) {
        GameObject* weight = Box(name, {x, -1}, {0.5f, 0.5f});
        weight->GetComponent<Rigidbody2D>()->mass = 2;  // about 19.6 N at rest
        auto* j = weight->AddComponent<DistanceJoint2D>();
        j->autoConfigureDistance = false;
        j->distance = 1;
        j->connectedAnchor = {x, 0};
        j->breakForce = breakForce;
        Listen(weight);
        return Handle<DistanceJoint2D>(j);
    };
    auto strong = hang("strong", 0, 25);
    auto weak = hang("weak", 5, 15);
    Frames(30);
    EXPECT_TRUE(strong.IsAlive());
    EXPECT_FALSE(weak.IsAlive());  // destroyed at the end of the frame it broke in
    EXPECT_EQ(Count("weak:joint-break "), 1);
    EXPECT_EQ(Count("strong:joint-break "), 0);
    EXPECT_NEAR(strong->ReactionForce().Magnitude(), 19.62f, 0.5f);
    EXPECT_NEAR(GameObject::Find("strong")->GetTransform()->Position().y, -1, 0.02f);
    EXPECT_LT(GameObject::Find("weak")->GetTransform()->Position().y, -1.5f);
}

TEST_F(PhysicsScene, MaxDistanceOnlyActsAsARope) {
    GameObject* w = Box("w", {0, -0.5f}, {0.2f, 0.2f});
    auto* j = w->AddComponent<DistanceJoint2D>();
    j->connectedAnchor = {0, 0};
    j->autoConfigureDistance = false;
    j->distance = 2;
    j->maxDistanceOnly = true;
    Frames(60);
    EXPECT_NEAR(w->GetTransform()->Position().y, -2, 0.03f);
}

struct QueryScene : PhysicsScene {
    GameObject *near, *far, *sensor, *ui;
    void SetUp() override {
        near = Box("near", {0, 0}, {2, 2}, std::nullopt);
        far = Box("far", {0.5f, 0}, {2, 2}, std::nullopt);
        sensor = Box("sensor", {-0.5f, 0}, {2, 2}, std::nullopt, true);
        ui = Box("ui", {6, 0}, {2, 2}, std::nullopt);
        near->GetTransform()->SetPosition(Vector3(0, 0, -1));
        far->GetTransform()->SetPosition(Vector3(0.5f, 0, 1));
        sensor->SetLayer(4);
        ui->SetLayer(5);
    }
    Collider2D* C(GameObject* go) { return go->GetComponent<Collider2D>(); }
};

TEST_F(QueryScene, PointQueriesSeeTriggersInDepthOrderWithMasks) {
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}),
              (std::vector<Collider2D*>{C(near), C(sensor), C(far)}));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), C(near));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, LayerMask::Of(4)), C(sensor));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, LayerMask::Of(5)), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({1.3f, 0}), C(far));
    // Disabled colliders are not found.
    C(near)->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), C(sensor));
}

TEST_F(QueryScene, CircleQueriesWithMasksAndOneSlotBuffer) {
    EXPECT_EQ(Physics2D::OverlapCircleAll({3.25f, 0}, 1.8f),
              (std::vector<Collider2D*>{C(ui), C(far)}));  // z 0 before z 1
    EXPECT_EQ(Physics2D::OverlapCircle({3.25f, 0}, 1.8f, LayerMask::Of(5)), C(ui));
    EXPECT_EQ(Physics2D::OverlapCircle({3.25f, 0}, 1.0f), nullptr);
    Collider2D* slot[1] = {nullptr};
    EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({0, 0}, 0.5f, slot, 1), 1);
    EXPECT_EQ(slot[0], C(near));
    EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({0, 0}, 0.5f, slot, 1, LayerMask::GetMask({"UI"})),
              0);
}

TEST_F(QueryScene, RaycastHitsByDistanceWithBodyAndTransform) {
    RaycastHit2D hit = Physics2D::Raycast({10, 0}, {-1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, C(ui));
    EXPECT_NEAR(hit.distance, 3, 1e-3f);
    EXPECT_EQ(hit.transform, ui->GetTransform());
    auto all = Physics2D::RaycastAll({10, 0}, {-1, 0}, 100, LayerMask::Of(0));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, C(far));
    EXPECT_EQ(all[1].collider, C(near));
    EXPECT_FALSE(Physics2D::Raycast({10, 0}, {1, 0}));
    // Zero direction: whatever holds the origin.
    EXPECT_EQ(Physics2D::RaycastAll({6, 0}, {0, 0}, 10).size(), 1u);
}

TEST_F(QueryScene, ScriptedTapAtAScreenPointResolvesToTheColliderUnderIt) {
    PointerInput& input = PointerInput::Install(app);
    ScriptedPointer pointer(input);
    // 100 pixels per unit, origin at the screen centre, y down on screen.
    auto screenToWorld = [](Vector2 s) { return Vector2((s.x - 270) / 100, (480 - s.y) / 100); };
    pointer.Press({870, 480});
    app.RunFrame(0.02);
    ASSERT_TRUE(input.GetPointerDown());
    EXPECT_EQ(Physics2D::OverlapPoint(screenToWorld(input.PointerPosition())), C(ui));
    pointer.Release();
    app.RunFrame(0.02);
    EXPECT_TRUE(input.GetPointerUp());
    pointer.Press({270, 480});
    app.RunFrame(0.02);
    EXPECT_EQ(Physics2D::OverlapPoint(screenToWorld(input.PointerPosition())), C(near));
}

}  // namespace
