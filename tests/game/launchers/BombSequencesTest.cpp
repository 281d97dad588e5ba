// Grenade and rocket: sequences on real time, so they run on while the game is paused (time
// scale 0). The grenade hides the head-up display once and keeps the UI buttons dead for its
// 1.3 s, then gives them back (also when the level goes mid-sequence); the rocket's blast is on
// at once and falls with gravity scale 5 after 0.2 s.
#include <gmock/gmock.h>

#include "LevelScriptFixture.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"

namespace LauncherTest {
namespace {

using ::testing::IsEmpty;

class BombTest : public LevelScriptFixture, public ::testing::WithParamInterface<double> {
protected:
    void SetUpButton() {
        auto* button = GameObject::Find("RestartButton")->GetComponent<Platform::Button>();
        button->OnClick().AddListener([this] { ++clicks; });
    }
    // A click on the strip across the top of the screen.
    void ClickButton() {
        pointer->Press({270, 40});
        Frames(1);
        pointer->Release();
        Frames(1);
    }
    bool BlastOn() { return Object("Blast")->GetComponent<Platform::BoxCollider2D>()->Enabled(); }
    double TimeScale() const { return GetParam(); }
    void SetTimeScale() { host->App().SetTimeScale(TimeScale()); }

    int clicks = 0;
};

using GrenadeTest = BombTest;

TEST_P(GrenadeTest, TheUiIsDeadForTheSequenceAndTheDisplayStaysHidden) {
    Play(5);
    SetUpButton();
    ClickButton();
    ASSERT_EQ(clicks, 1);

    TapObject("Grenade");
    SetTimeScale();
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(GameObject::Find("EventSystem"));  // its object is off
    EXPECT_EQ(Played("Sound39"), 1);

    // The two taps' frames and 1.1 s more: still dead.
    Seconds(1.1);
    ClickButton();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(BlastOn());
    EXPECT_TRUE(Object("Grenade")->ActiveSelf());

    // 1.3 s after the tap the grenade has gone off and the buttons answer again.
    Seconds(0.2);
    EXPECT_TRUE(BlastOn());
    EXPECT_FALSE(Object("Grenade")->ActiveSelf());
    EXPECT_TRUE(GameObject::Find("BlastPicture"));
    EXPECT_EQ(Played("Sound13"), 1);
    ClickButton();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(unhidden, 0);
    if (TimeScale() > 0) {
        Frames(3);
        EXPECT_EQ(kills, 1);
        // The blast picture fades out over 1.2 s.
        Seconds(1.3);
        auto* picture = Object("Root")->GetTransform()->Find("BlastPicture")->GetGameObject();
        EXPECT_NEAR(picture->GetComponent<Platform::SpriteRenderer>()->GetMaterial().color.a, 0,
                    1e-3);
    }
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_P(GrenadeTest, ALevelDestroyedMidSequenceGivesTheUiBack) {
    Play(5);
    SetUpButton();
    TapObject("Grenade");
    SetTimeScale();
    Seconds(0.5);
    ClickButton();
    EXPECT_EQ(clicks, 0);
    Platform::Object::Destroy(Object("Root"));
    Frames(2);
    EXPECT_TRUE(GameObject::Find("EventSystem"));
    ClickButton();
    EXPECT_EQ(clicks, 1);
    Seconds(1.5);
    EXPECT_EQ(Played("Sound13"), 0);
    EXPECT_THAT(Errors(), IsEmpty());
}

using RocketTest = BombTest;

TEST_P(RocketTest, TheBlastIsOnAtOnceAndFallsAfterAFifthOfASecond) {
    Play(6);
    auto* blast = Body("Blast");
    TapObject("Rocket");
    SetTimeScale();
    EXPECT_TRUE(BlastOn());
    EXPECT_FALSE(Object("Rocket")->ActiveSelf());
    EXPECT_TRUE(GameObject::Find("BlastPicture"));
    EXPECT_TRUE(GameObject::Find("Crater"));
    EXPECT_TRUE(GameObject::Find("BombAnimation"));
    EXPECT_EQ(Played("Sound19"), 1);
    EXPECT_EQ(blast->gravityScale, 0.0f);

    Seconds(0.15);  // 0.18 s after the tap
    EXPECT_EQ(blast->gravityScale, 0.0f);
    Seconds(0.07);  // 0.25 s
    EXPECT_EQ(blast->gravityScale, 5.0f);
    if (TimeScale() > 0) {
        Seconds(1);
        EXPECT_EQ(kills, 1);
        // The bomb's skeleton fades over 5 s and then hides.
        Seconds(4);
        EXPECT_FALSE(GameObject::Find("BombAnimation"));
    } else {
        Seconds(1);
        EXPECT_NEAR(At("Blast").y, -3.5f, 1e-4);  // the world stands still
    }
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_P(RocketTest, ALevelDestroyedBeforeTheFallEndsQuietly) {
    Play(6);
    TapObject("Rocket");
    SetTimeScale();
    Platform::Object::Destroy(Object("Root"));
    Seconds(1);
    EXPECT_THAT(Errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(TimeScale, GrenadeTest, ::testing::Values(1.0, 0.0),
                         [](const auto& info) { return info.param > 0 ? "Running" : "Paused"; });
INSTANTIATE_TEST_SUITE_P(TimeScale, RocketTest, ::testing::Values(1.0, 0.0),
                         [](const auto& info) { return info.param > 0 ? "Running" : "Paused"; });

}  // namespace
}  // namespace LauncherTest
