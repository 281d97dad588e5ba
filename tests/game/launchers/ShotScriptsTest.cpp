// Tank and bow: a tap on the prop (through the tap system and its first-tap event) gives the
// bullet an impulse of 100 along its own up and gravity scale 3; the bullet, tagged
// "explosion" by the level's rows, flies into the figure. Only the first tap fires.
#include <gmock/gmock.h>

#include "LevelScriptFixture.h"
#include "game/Scripts/Gameplay/Level/Scripts/LauncherControllers.h"
#include "platform/anim/SkeletonAnimation.h"

namespace LauncherTest {
namespace {

using Game::Scripts::Gameplay::Level::BowController;
using Game::Scripts::Gameplay::Level::TankController;

struct ShotCase {
    int level;
    const char* prop;
    const char* bullet;
    const char* sound;
};
void PrintTo(const ShotCase& c, std::ostream* os) {
    *os << c.prop;
}

class ShotScriptsTest : public LevelScriptFixture,
                        public ::testing::WithParamInterface<ShotCase> {};

TEST_P(ShotScriptsTest, TheFirstTapFiresTheBulletAlongItsUpIntoTheFigure) {
    const ShotCase c = GetParam();
    Play(c.level);
    auto* bullet = Body(c.bullet);
    // The bullet's up points at the figure (+x).
    EXPECT_NEAR(bullet->GetTransform()->Up().x, 1.0f, 1e-4);
    EXPECT_EQ(bullet->gravityScale, 0.0f);

    pointer->Press(Screen(At(c.prop)));
    Frames(1);
    pointer->Release();
    // The release frame: the tap fires before physics steps, so the velocity is the impulse's.
    Frames(1);
    EXPECT_EQ(bullet->gravityScale, 3.0f);
    EXPECT_EQ(Played(std::string("Sound") + c.sound), 1);

    Seconds(0.5);
    EXPECT_EQ(kills, 1) << "the bullet never hit the figure";

    // A second tap fires nothing.
    TapObject(c.prop);
    Frames(2);
    EXPECT_EQ(Played(std::string("Sound") + c.sound), 1);
}

INSTANTIATE_TEST_SUITE_P(Launchers, ShotScriptsTest,
                         ::testing::Values(ShotCase{1, "Tank", "Bullet", "20"},
                                           ShotCase{2, "Bow", "Arrow", "18"}),
                         [](const auto& info) { return std::string(info.param.prop); });

class BowTest : public LevelScriptFixture {};

TEST_F(BowTest, TheBowsAnimationStartsWithTheShotAndTheImpulseIs100) {
    Play(2);
    auto* bow = Object("Bow")->GetComponent<Platform::SkeletonAnimation>();
    EXPECT_EQ(bow->timeScale, 0.0f);
    // Called directly the shot can be measured before any step: unit mass, so velocity 100.
    auto* arrow = Body("Arrow");
    Script<BowController>("Bow")->BowShot();
    EXPECT_NEAR(arrow->Velocity().x, 100.0f, 0.01f);
    EXPECT_NEAR(arrow->Velocity().y, 0.0f, 0.01f);
    EXPECT_EQ(bow->timeScale, 1.0f);
    EXPECT_EQ(arrow->gravityScale, 3.0f);
}

TEST_F(BowTest, AMissingSoundRowIsLoggedAndTheShotStillHappens) {
    sounds->Deserialize("Id,Value\n13,Sound13\n");
    Play(1);
    TapObject("Tank");
    EXPECT_EQ(Body("Bullet")->gravityScale, 3.0f);
    EXPECT_THAT(Errors(), ::testing::ElementsAre(::testing::HasSubstr("sound row '20'")));
    Seconds(0.5);
    EXPECT_EQ(kills, 1);
}

}  // namespace
}  // namespace LauncherTest
