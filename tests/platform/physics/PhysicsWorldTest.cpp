/*
 * Drives PhysicsWorld directly with Box2D bodies, without game objects, and checks contact events,
 * layer filtering, triggers, joint breaking and spatial queries. The world queues contacts while
 * stepping or when fixtures go away, and hands them out only in DeliverContacts. WorldFixture
 * turns each delivered event into a line of text in a log that tests compare word for word. Those
 * lines carry collider ids, which count from 1 in creation order, so the order of Box calls
 * matters. QueryFixture adds a fixed layout of static boxes and queries it without stepping.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/physics/PhysicsWorld.h"

using namespace Platform;

namespace {

// A world with helpers to drop boxes in and record what DeliverContacts hands out.
struct WorldFixture : ::testing::Test {
    PhysicsWorld world{{0.0f, -10.0f}};
    // One line per delivered event, in delivery order, such as "enter 1-2" or "trigger-exit 1-2
    // (gone)". Tests clear it before the part they want to check.
    std::vector<std::string> log;

    // Takes half extents around a centre, as Box2D does: half {5, 0.5} at the origin is a box 10
    // wide whose top lies at y 0.5. The body and the collider are made separately and SetFixtures
    // joins them, after which tests reach the body through the returned proxy.
    ColliderProxy* Box(b2BodyType type, Vector2 pos, Vector2 half, int layer = 0,
                       bool trigger = false) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(pos.x, pos.y);
        b2Body* body = world.CreateBody(def);
        ColliderProxy* p = world.CreateCollider(nullptr, layer, trigger);
        // A local is enough here because Box2D clones a shape when it creates a fixture from it.
        b2PolygonShape shape;
        shape.SetAsBox(half.x, half.y);
        world.SetFixtures(p, body, {&shape}, 0.4f, 0.0f);
        return p;
    }
    // Delivers after every single step, so the events of one step are logged before the next step
    // can add more.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            world.Step(1.0f / 50.0f);
            Deliver();
        }
    }
    void Deliver() {
        world.DeliverContacts([&](const ContactEvent& e, ColliderProxy* a, ColliderProxy* b) {
            // Indexed by the numeric value of the phase, so the order here must match the order of
            // the ContactPhase enumerators.
            static const char* names[] = {"enter", "stay", "exit"};
            // The ids come from the event and not from the proxies, so the line can still be
            // written when a proxy pointer is null. Such a line ends in " (gone)".
            log.push_back(std::string(e.trigger ? "trigger-" : "") +
                          names[static_cast<int>(e.phase)] + " " + std::to_string(e.a) + "-" +
                          std::to_string(e.b) + (a && b ? "" : " (gone)"));
        });
    }
    int Count(const std::string& what) const {
        int n = 0;
        // rfind with position 0 can match only at the start, so this is a prefix test: "enter"
        // does not count "trigger-enter 1-2".
        for (const auto& l : log) n += l.rfind(what, 0) == 0;
        return n;
    }
};

TEST_F(WorldFixture, FallingBoxEntersStaysAndExitsInOrder) {
    ColliderProxy* ground = Box(b2_staticBody, {0, 0}, {5, 0.5f});
    // The box's underside starts at 0.7 and the ground's top is at 0.5. Falling 0.2 at 10 per
    // second squared takes about 0.2 s, or ten of the 30 steps.
    ColliderProxy* box = Box(b2_dynamicBody, {0, 1.2f}, {0.5f, 0.5f});
    int enteredAt = -1;
    for (int i = 0; i < 30; ++i) {
        Step(1);
        // Keeps the index of the first step that logged anything, which is the step of the enter.
        if (enteredAt < 0 && !log.empty()) enteredAt = i;
    }
    ASSERT_GE(enteredAt, 0);
    EXPECT_EQ(Count("enter"), 1);
    EXPECT_EQ(log.front(), "enter 1-2");
    EXPECT_EQ(Count("exit"), 0);
    // Every step after the enter has exactly one stay.
    // Every step after the entering one brings exactly one stay.
    int stays = Count("stay");
    EXPECT_GE(stays, 15);
    EXPECT_EQ(stays, static_cast<int>(log.size()) - 1);
    // The loop's last index is 29, so an enter at index 9, for example, leaves 20 later steps with
    // one stay each.
    EXPECT_EQ(stays, 29 - enteredAt);

    // Lift it away: one exit, then nothing more.
    box->body->SetTransform({0, 10}, 0);
    // Drops any leftover speed; the few steps that follow are far too short for the box to fall
    // back to the ground.
    box->body->SetLinearVelocity({0, 0});
    log.clear();
    Step(1);
    EXPECT_EQ(log, std::vector<std::string>{"exit 1-2"});
    Step(2);
    EXPECT_EQ(log.size(), 1u);
    (void)ground;
}

TEST_F(WorldFixture, LayerMatrixToggleSeparatesTouchingBodiesOnNextStep) {
    Box(b2_staticBody, {0, 0}, {5, 0.5f}, 3);
    // The underside is at 0.5, level with the ground's top, so the pair touches almost from the
    // start.
    ColliderProxy* box = Box(b2_dynamicBody, {0, 1.0f}, {0.5f, 0.5f}, 8);
    Step(20);
    ASSERT_EQ(world.TouchingPairs().size(), 1u);
    float restY = box->body->GetPosition().y;

    // Nothing is moved here: the exit in the next step has to come from the layer change alone.
    // The call names the layers as (8, 3) and the check below asks for (3, 8), since the setting
    // is symmetric.
    world.IgnoreLayerCollision(8, 3);
    EXPECT_TRUE(world.GetIgnoreLayerCollision(3, 8));
    // A layer's mask has one bit for each layer it collides with, so bit 8 of layer 3's mask must
    // now be 0.
    EXPECT_EQ(world.GetLayerCollisionMask(3) & (1u << 8), 0u);
    log.clear();
    Step(1);
    EXPECT_EQ(log, std::vector<std::string>{"exit 1-2"});
    EXPECT_TRUE(world.TouchingPairs().empty());
    Step(10);
    // Ten steps of 0.02 s in free fall cover about 0.2, well past the 0.1 asked for.
    EXPECT_LT(box->body->GetPosition().y, restY - 0.1f);  // falls through

    world.IgnoreLayerCollision(8, 3, false);
    box->body->SetTransform({0, 1.0f}, 0);
    // Removes the speed gained while falling through, so the box starts again at rest on the
    // surface.
    box->body->SetLinearVelocity({0, 0});
    Step(2);
    EXPECT_EQ(world.TouchingPairs().size(), 1u);
}

TEST_F(WorldFixture, LayerArgumentsAreChecked) {
    EXPECT_THROW(world.IgnoreLayerCollision(-1, 0), OutOfRangeError);
    // Layers run from 0 to 31, one for each bit of a 32-bit mask, so 32 is the first value past
    // the end.
    EXPECT_THROW(world.GetIgnoreLayerCollision(0, 32), OutOfRangeError);
    EXPECT_THROW(world.CreateCollider(nullptr, 40), OutOfRangeError);
}

// Box2D creates no contact between two bodies when neither is dynamic, so PhysicsWorld has to find
// this overlap by other means.
TEST_F(WorldFixture, TriggerBetweenTwoKinematicBodiesIsReported) {
    ColliderProxy* zone = Box(b2_kinematicBody, {0, 0}, {1, 1}, 0, true);
    ColliderProxy* mover = Box(b2_kinematicBody, {5, 0}, {0.5f, 0.5f});
    Step(2);
    EXPECT_TRUE(log.empty());
    // The mover now spans x 0 to 1, inside the zone's -1 to 1. Three steps then give one enter and
    // two stays.
    mover->body->SetTransform({0.5f, 0}, 0);
    Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"trigger-enter 1-2", "trigger-stay 1-2",
                                             "trigger-stay 1-2"}));
    log.clear();
    mover->body->SetTransform({5, 0}, 0);
    Step(2);
    EXPECT_EQ(log, std::vector<std::string>{"trigger-exit 1-2"});
    (void)zone;
}

// The boxes overlap from x -0.5 to 1 and one is a trigger, yet a pair of static bodies must stay
// silent.
TEST_F(WorldFixture, StaticTriggerAndStaticBodyNeverTouch) {
    Box(b2_staticBody, {0, 0}, {1, 1}, 0, true);
    Box(b2_staticBody, {0.5f, 0}, {1, 1});
    Step(3);
    EXPECT_TRUE(log.empty());
}

TEST_F(WorldFixture, ClearingFixturesQueuesExitAndRebuildEntersAgain) {
    ColliderProxy* zone = Box(b2_staticBody, {0, 0}, {2, 2}, 0, true);
    ColliderProxy* ball = Box(b2_dynamicBody, {0, 0}, {0.5f, 0.5f});
    // Without gravity the ball stays inside the zone, so each exit and enter below comes from the
    // fixtures and not from motion.
    ball->body->SetGravityScale(0);
    Step(2);
    ASSERT_EQ(log, (std::vector<std::string>{"trigger-enter 1-2", "trigger-stay 1-2"}));
    // Held in a local so that the rebuild uses the same body, whatever ClearFixtures leaves in the
    // proxy.
    b2Body* zoneBody = zone->body;
    log.clear();
    world.ClearFixtures(zone);
    // Delivers without stepping: ClearFixtures must queue the exit itself.
    Deliver();
    EXPECT_EQ(log, std::vector<std::string>{"trigger-exit 1-2"});
    log.clear();
    b2PolygonShape shape;
    shape.SetAsBox(2, 2);
    world.SetFixtures(zone, zoneBody, {&shape}, 0.4f, 0);
    Step(1);
    // The rebuilt zone keeps its id 1, but the pair starts over with an enter instead of going on
    // with a stay.
    EXPECT_EQ(log, std::vector<std::string>{"trigger-enter 1-2"});
}

TEST_F(WorldFixture, DestroyedSlotStillGetsItsExitButNoStays) {
    Box(b2_staticBody, {0, 0}, {2, 2}, 0, true);
    ColliderProxy* ball = Box(b2_kinematicBody, {0, 0}, {0.5f, 0.5f});
    Step(2);
    log.clear();
    // Read before DestroyCollider, because the proxy must not be used after that call.
    b2Body* body = ball->body;
    world.DestroyCollider(ball);
    world.DestroyBody(body);
    Step(2);
    EXPECT_EQ(log, std::vector<std::string>{"trigger-exit 1-2 (gone)"});
}

TEST_F(WorldFixture, HandlersMayDestroyBodiesDuringDelivery) {
    Box(b2_staticBody, {0, 0}, {5, 0.5f});
    ColliderProxy* box = Box(b2_dynamicBody, {0, 1.0f}, {0.5f, 0.5f});
    // Steps the world directly, since the fixture's Step would hand the enter to the log before
    // the handler below could see it.
    world.Step(1.0f / 50);
    int calls = 0;
    world.DeliverContacts([&](const ContactEvent& e, ColliderProxy*, ColliderProxy*) {
        ++calls;
        // Only the enter destroys the box. The exit this causes reaches the same handler, which
        // must not destroy it a second time.
        if (e.phase == ContactPhase::Enter) {
            b2Body* body = box->body;
            world.DestroyCollider(box);
            world.DestroyBody(body);
        }
    });
    // The enter, then the exit the destruction queued.
    EXPECT_EQ(calls, 2);
    world.Step(1.0f / 50);
    EXPECT_TRUE(world.TouchingPairs().empty());
}

TEST_F(WorldFixture, DistanceJointBreaksAboveBreakForceOnly) {
    // Hangs a weight 1 below the world's ground body. The resting load of 2.5 N lies between the
    // two break forces used, so 10 holds and 1 gives way.
    auto hang = [&](float breakForce) {
        ColliderProxy* weight = Box(b2_dynamicBody, {0, -1}, {0.25f, 0.25f});
        b2DistanceJointDef def;
        def.Initialize(world.GroundBody(), weight->body, {0, 0}, {0, -1});
        JointProxy* j = world.CreateJoint(nullptr, def);
        j->breakForce = breakForce;
        return j;
    };
    // The weight is 0.25 kg: about 2.5 N at rest, more while it swings in.
    JointProxy* strong = hang(10.0f);
    JointProxy* weak = hang(1.0f);
    std::vector<std::uint32_t> broken;
    for (int i = 0; i < 20; ++i) {
        world.Step(1.0f / 50);
        // The second callback receives broken joints; the contact handler is left empty because
        // contacts don't matter here.
        world.DeliverContacts({}, [&](JointProxy* j, float force) {
            broken.push_back(j->id);
            EXPECT_GT(force, 1.0f);
        });
    }
    // A single entry over 20 steps shows that a break is reported once and not on each later step.
    EXPECT_EQ(broken, std::vector<std::uint32_t>{weak->id});
    // The proxy outlives its Box2D joint: the pointer becomes null while the id stays readable.
    EXPECT_EQ(weak->joint, nullptr);
    EXPECT_NE(strong->joint, nullptr);
}

// In x, low covers -1 to 1, high -0.5 to 1.5, trigger -1.5 to 0.5 and other 9 to 11. The first
// three all cover the origin, so ordering can be tested there. Low and trigger share z 1, which
// leaves creation order to decide between them.
struct QueryFixture : WorldFixture {
    ColliderProxy *low, *high, *trigger, *other;
    void SetUp() override {
        low = Box(b2_staticBody, {0, 0}, {1, 1}, 0);
        high = Box(b2_staticBody, {0.5f, 0}, {1, 1}, 0);
        trigger = Box(b2_staticBody, {-0.5f, 0}, {1, 1}, 4, true);
        other = Box(b2_staticBody, {10, 0}, {1, 1}, 5);
        low->z = 1;
        high->z = -1;
        trigger->z = 1;
    }
};

TEST_F(QueryFixture, PointQueriesSeeTriggersOrderByDepthThenAgeAndHonourMasks) {
    EXPECT_EQ(world.OverlapPointAll({0, 0}), (std::vector<ColliderProxy*>{high, low, trigger}));
    EXPECT_EQ(world.OverlapPoint({0, 0}), high);
    // Only the trigger reaches this far left, as low begins at -1.
    EXPECT_EQ(world.OverlapPoint({-1.2f, 0}), trigger);
    EXPECT_EQ(world.OverlapPointAll({0, 0}, 1u << 4), std::vector<ColliderProxy*>{trigger});
    EXPECT_EQ(world.OverlapPoint({0, 0}, 1u << 5), nullptr);
    EXPECT_EQ(world.OverlapPoint({5, 5}), nullptr);
}

TEST_F(QueryFixture, CircleQueriesReachShapesTheCentreIsOutsideOf) {
    EXPECT_TRUE(world.OverlapCircleAll({8.5f, 0}, 0.2f).empty());
    // The circle's edge reaches 9.1 and so crosses other's left side at 9; with radius 0.2 it
    // ended at 8.7.
    EXPECT_EQ(world.OverlapCircleAll({8.5f, 0}, 0.6f), std::vector<ColliderProxy*>{other});
    // The mask leaves out the trigger's layer 4, and high wins over low by its smaller z.
    EXPECT_EQ(world.OverlapCircle({0, 0}, 0.1f, (1u << 0) | (1u << 5)), high);
    EXPECT_EQ(world.OverlapCircleAll({4, 0}, 7.0f, 1u << 4 | 1u << 5),
              (std::vector<ColliderProxy*>{other, trigger}));  // z 0 before z 1
}

TEST_F(QueryFixture, RaycastsOrderByDistanceAndStartInsideHitsAtZero) {
    auto hits = world.RaycastAll({20, 0}, {-1, 0});
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].collider, other);
    // Coming from x 20, the ray meets the right-hand sides at 11, 1.5, 1 and 0.5, so the distances
    // are 9, 18.5, 19 and 19.5. Depth plays no part in this order.
    EXPECT_NEAR(hits[0].distance, 9.0f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.x, 1.0f, 1e-3f);
    EXPECT_EQ(hits[1].collider, high);
    EXPECT_EQ(hits[2].collider, low);
    EXPECT_EQ(hits[3].collider, trigger);

    RaycastHitInfo hit;
    // The ray starts inside three boxes, but the mask admits only layer 5, so other is the hit.
    ASSERT_TRUE(world.Raycast({0, 0}, {1, 0}, hit, 100.0f, 1u << 5));
    EXPECT_EQ(hit.collider, other);
    EXPECT_FALSE(world.Raycast({20, 0}, {1, 0}, hit));
    // The nearest box is 9 away, beyond the maximum distance of 5.
    EXPECT_FALSE(world.Raycast({20, 0}, {-1, 0}, hit, 5.0f));

    // Zero direction: what lies at the origin.
    auto here = world.RaycastAll({10, 0}, {0, 0}, 10.0f);
    ASSERT_EQ(here.size(), 1u);
    EXPECT_EQ(here[0].collider, other);
    EXPECT_EQ(here[0].distance, 0.0f);
}

}  // namespace
