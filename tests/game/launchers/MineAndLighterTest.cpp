// Mine and lighter: frame-counted blasts set off by taps. The mine goes off once, 30 frames
// after its first tap; the lighter's fuse burns 1.5 s of game time, its blast collider is on for
// 5 frames, and a flame destroyed during the fuse stops it.
#include <gmock/gmock.h>

#include "LevelScriptFixture.h"
#include "game/Scripts/Gameplay/Level/Scripts/ExplosiveControllers.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/ParticleSystem.h"

namespace LauncherTest {
namespace {

using Game::Scripts::Gameplay::Level::LighterController;
using Game::Scripts::Gameplay::Level::MineController;

class MineTest : public LevelScriptFixture {
protected:
    Platform::BoxCollider2D* BlastCollider() {
        return Object("Blast")->GetComponent<Platform::BoxCollider2D>();
    }
};

TEST_F(MineTest, TwoTapsGiveOneBlastThirtyFramesAfterTheFirst) {
    Play(3);
    auto* mine = Script<MineController>("Mine");
    auto* picture = Object("Mine")->GetTransform()->Find("MinePicture")->GetGameObject();
    auto* sparks = Object("Mine")
                       ->GetTransform()
                       ->Find("Sparks")
                       ->GetGameObject()
                       ->GetComponent<Platform::ParticleSystem>();
    EXPECT_EQ(Object("Mine")->GetComponent<Platform::SkeletonAnimation>()->timeScale, 0.0f);

    pointer->Press(Screen(At("Mine")));
    Frames(1);
    pointer->Release();
    Frames(1);  // the tap: the fuse starts in this frame
    EXPECT_TRUE(mine->IsExploded());
    EXPECT_EQ(Object("Mine")->GetComponent<Platform::SkeletonAnimation>()->timeScale, 1.0f);
    TapObject("Mine");  // frames 2 and 3 of the fuse: ignored

    Frames(26);  // 28 frames after the tap
    EXPECT_FALSE(BlastCollider()->Enabled());
    EXPECT_TRUE(picture->ActiveSelf());
    Frames(2);  // 30 frames
    EXPECT_TRUE(BlastCollider()->Enabled());
    EXPECT_FALSE(picture->ActiveSelf());
    EXPECT_TRUE(sparks->IsPlaying());
    EXPECT_EQ(Played("Sound19"), 1);

    Frames(5);
    EXPECT_EQ(kills, 1) << "the blast never touched the figure";
    Seconds(1);
    EXPECT_EQ(Played("Sound19"), 1);
}

TEST_F(MineTest, AMineDestroyedDuringItsFuseDoesNothingMore) {
    Play(3);
    auto* blast = BlastCollider();
    Platform::Handle<Platform::BoxCollider2D> blastHandle(blast);
    TapObject("Mine");
    Frames(5);
    Platform::Object::Destroy(Object("Mine"));
    Frames(40);
    ASSERT_TRUE(blastHandle.Get());
    EXPECT_FALSE(blast->Enabled());
    EXPECT_EQ(Played("Sound19"), 0);
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

class LighterTest : public LevelScriptFixture {
protected:
    Platform::BoxCollider2D* BlastCollider() {
        return Object("Blast")->GetComponent<Platform::BoxCollider2D>();
    }
};

TEST_F(LighterTest, TheFuseBurnsOneAndAHalfSecondsThenTheBlastIsOnForFiveFrames) {
    Play(4);
    auto* flame = Object("Flame");
    auto* lighter = Body("Lighter");
    EXPECT_FALSE(flame->ActiveSelf());
    TapObject("Lighter");
    EXPECT_TRUE(flame->ActiveSelf());
    // A second tap during the fuse does nothing.
    Seconds(0.5);
    TapObject("Lighter");
    EXPECT_TRUE(Script<LighterController>("Lighter")->IsExploded());

    // 1.5 s after the tap (two frames of the tap, then the rest).
    int frames = 2 + 30;
    while (!BlastCollider()->Enabled() && frames < 200) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 1.5, 2.0 / 60.0);
    EXPECT_FALSE(flame->ActiveSelf());
    EXPECT_FALSE(Object("GasTank")->ActiveSelf());
    // Thrown: the impulse of 100 on its unit mass, before any step.
    EXPECT_EQ(lighter->bodyType, Platform::RigidbodyType2D::Dynamic);
    EXPECT_NEAR(lighter->Velocity().Magnitude(), 100.0f, 0.5f);
    EXPECT_EQ(Played("Sound13"), 1);
    Frames(4);
    EXPECT_TRUE(BlastCollider()->Enabled());
    Frames(1);
    EXPECT_FALSE(BlastCollider()->Enabled());
    EXPECT_EQ(kills, 1);
    Seconds(2);
    EXPECT_EQ(Played("Sound13"), 1);
}

TEST_F(LighterTest, AFlameDestroyedDuringTheFuseStopsItCleanly) {
    Play(4);
    TapObject("Lighter");
    Seconds(0.5);
    Platform::Object::Destroy(Object("Flame"));
    Seconds(2);
    EXPECT_FALSE(BlastCollider()->Enabled());
    EXPECT_TRUE(Object("GasTank")->ActiveSelf());
    EXPECT_EQ(Played("Sound13"), 0);
    EXPECT_EQ(kills, 0);
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

TEST_F(LighterTest, ALevelClearedDuringTheFuseEndsTheSequence) {
    Play(4);
    TapObject("Lighter");
    Seconds(0.5);
    Platform::Object::Destroy(Object("Root"));
    Seconds(2);
    EXPECT_EQ(Played("Sound13"), 0);
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace LauncherTest
