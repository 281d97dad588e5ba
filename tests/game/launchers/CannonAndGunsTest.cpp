// The cannon (its ball fired by the end of any drag while it lies on the cannon), the laser gun
// (a release where it was pressed shows the bolt for 0.1 s), the spaceship (its flame's
// collider on 0.1 s of real time after the tap) and the three drops (a tap lets the heavy thing
// fall on the figure).
#include <gmock/gmock.h>

#include "LevelScriptFixture.h"
#include "game/Scripts/Gameplay/Level/Scripts/CannonController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace LauncherTest {
namespace {

using Game::Scripts::Gameplay::Level::CannonController;
using ::testing::IsEmpty;

class CannonTest : public LevelScriptFixture {
protected:
    CannonController* Cannon() { return Script<CannonController>("Cannon"); }
    Platform::Rigidbody2D* Ball() { return Body("Ball"); }
    // The cannon's muzzle, where the fired ball waits.
    Vector3 Holder() { return Object("Cannon")->GetTransform()->Find("Holder")->Position(); }
};

TEST_F(CannonTest, TheBallIsHarmlessUntilItIsFiredAndAReleaseElsewhereOnlyDropsIt) {
    Play(7);
    // The init row took "explosion" off the ball.
    EXPECT_FALSE(Tagged(Object("Ball"), "explosion"));
    EXPECT_TRUE(Tagged(Object("Ball"), "draggable"));
    ASSERT_EQ(Ball()->bodyType, Platform::RigidbodyType2D::Kinematic);

    // Dragging the crate while the ball hangs in the air: the ball only turns dynamic.
    Drag(At("Crate"), At("Crate") + Vector3{0, 1, 0});
    EXPECT_FALSE(Cannon()->IsShot());
    EXPECT_EQ(Ball()->bodyType, Platform::RigidbodyType2D::Dynamic);
    Seconds(1);
    EXPECT_LT(At("Ball").y, -6.5f);  // it fell to the ground
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(Played("Sound13"), 0);
}

TEST_F(CannonTest, ReleasingTheBallOnTheCannonFiresItOnceAtTheTarget) {
    Play(7);
    Drag(At("Ball"), At("Cannon"));
    ASSERT_TRUE(Cannon()->IsShot());
    EXPECT_TRUE(Tagged(Object("Ball"), "explosion"));
    EXPECT_EQ(Ball()->bodyType, Platform::RigidbodyType2D::Kinematic);
    EXPECT_EQ(Ball()->constraints, Platform::RigidbodyConstraints2D::FreezeAll);
    EXPECT_EQ(Object("Ball")->GetComponent<Platform::SpriteRenderer>()->SortingOrder(), 0);
    EXPECT_NEAR(At("Ball").x, Holder().x, 1e-4);
    EXPECT_EQ(Object("Cannon")->GetComponent<Platform::SkeletonAnimation>()->timeScale, 1.0f);

    // The cannon's animation time (0.5 s), then the shot.
    Seconds(0.45);
    EXPECT_EQ(Played("Sound13"), 0);
    Seconds(0.1);
    EXPECT_EQ(Played("Sound13"), 1);
    EXPECT_EQ(Ball()->bodyType, Platform::RigidbodyType2D::Dynamic);
    Seconds(0.5);
    EXPECT_EQ(kills, 1) << "the ball never reached the figure";
    EXPECT_EQ(Ball()->gravityScale, 2.0f);

    // Later releases over the cannon do nothing.
    Drag(At("Crate"), At("Cannon"));
    Seconds(1);
    EXPECT_EQ(Played("Sound13"), 1);
}

TEST_F(CannonTest, TheEndOfAnotherObjectsDragFiresTheBallLyingOnTheCannon) {
    Play(7);
    Object("Ball")->GetTransform()->SetPosition(At("Cannon"));
    Frames(1);
    Drag(At("Crate"), At("Crate") + Vector3{1, 0, 0});
    EXPECT_TRUE(Cannon()->IsShot());
    Seconds(1.2);
    EXPECT_EQ(Played("Sound13"), 1);
    EXPECT_EQ(kills, 1);
}

TEST_F(CannonTest, ALevelClearedBeforeTheShotEndsTheWaitAndTheSubscription) {
    Play(7);
    Drag(At("Ball"), At("Cannon"));
    Platform::Object::Destroy(Object("Root"));
    Frames(2);
    // A drag end after the cannon is gone reaches nothing.
    Bus().Fire(S::PlayerEndDragSignal{});
    Seconds(1);
    EXPECT_EQ(Played("Sound13"), 0);
    EXPECT_THAT(Errors(), IsEmpty());
}

class LaserTest : public LevelScriptFixture {};

TEST_F(LaserTest, AReleaseWhereItWasPressedFiresTheBoltForATenthOfASecond) {
    Play(8);
    auto* beam = Object("Beam");
    // Dragged and released elsewhere: nothing.
    Drag(At("Gun"), At("Gun") + Vector3{0, 1.5f, 0});
    EXPECT_FALSE(beam->ActiveSelf());
    // Pressed and released without moving: the bolt shows.
    pointer->Press(Screen(At("Gun")));
    Frames(1);
    pointer->Release();
    Frames(1);
    EXPECT_TRUE(beam->ActiveSelf());
    Frames(4);
    EXPECT_TRUE(beam->ActiveSelf());
    Frames(3);
    EXPECT_FALSE(beam->ActiveSelf());
}

TEST_F(LaserTest, TheBoltReachesTheFigureInItsLineOfFire) {
    Play(8);
    pointer->Press(Screen(At("Gun")));
    Frames(1);
    pointer->Release();
    Frames(7);
    EXPECT_EQ(kills, 1);
}

class SpaceshipTest : public LevelScriptFixture {};

TEST_F(SpaceshipTest, TheFlameShowsAtOnceAndBurnsATenthOfASecondOfRealTimeLater) {
    Play(9);
    TapObject("Ship");
    auto* flame = Object("Flame");
    EXPECT_TRUE(flame->ActiveSelf());
    EXPECT_FALSE(Object("Ship")->ActiveSelf());
    EXPECT_TRUE(GameObject::Find("ShipPressed"));
    EXPECT_EQ(Played("Sound40:loop"), 1);
    auto* collider = flame->GetComponent<Platform::BoxCollider2D>();
    EXPECT_FALSE(collider->Enabled());
    // Paused: real time still runs.
    host->App().SetTimeScale(0);
    Frames(7);
    EXPECT_TRUE(collider->Enabled());
    host->App().SetTimeScale(1);
    Frames(5);
    EXPECT_EQ(kills, 1);
    // A second tap on the hidden ship cannot reach it.
    EXPECT_EQ(Played("Sound40:loop"), 1);
}

struct DropCase {
    int level;
    const char* tapped;
    const char* falling;
    float gravity;
    int sounds;  // plays of row "43"
};
void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.falling;
}

class DropTest : public LevelScriptFixture, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropTest, ATapHidesTheDisplayAndLetsItFallOnTheFigure) {
    const DropCase c = GetParam();
    Play(c.level);
    ASSERT_EQ(Body(c.falling)->gravityScale, 0.0f);
    Seconds(0.5);  // without gravity it hangs where it is
    const float before = At(c.falling).y;
    TapObject(c.tapped);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(Body(c.falling)->gravityScale, c.gravity);
    EXPECT_EQ(Played("Sound43"), c.sounds);
    Frames(10);
    EXPECT_LT(At(c.falling).y, before - 0.1f);
    EXPECT_LT(Body(c.falling)->Velocity().y, -1.0f);
    Seconds(1.5);
    EXPECT_EQ(kills, 1);
    // The events act once: a second tap neither hides nor plays again.
    TapObject(c.tapped);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(Played("Sound43"), c.sounds);
}

INSTANTIATE_TEST_SUITE_P(Drops, DropTest,
                         ::testing::Values(DropCase{10, "Ice", "Ice", 5.0f, 0},
                                           DropCase{11, "Blade", "Blade", 5.0f, 1},
                                           DropCase{12, "Chain", "Chandelier", 2.0f, 1}),
                         [](const auto& info) { return std::string(info.param.falling); });

}  // namespace
}  // namespace LauncherTest
