// The level-47 trap the player holds against the figure: dragged through the real drag input
// on a small level with the real figure, it counts the time the figure spends inside it across
// drags and goes off once that passes 3 s; any drag end stops the sound effects.
#include <gtest/gtest.h>

#include "LevelScriptFixture.h"
#include "game/Scripts/Gameplay/Level/Scripts/Level47Controller.h"
#include "platform/engine/Object.h"
#include "platform/physics/BoxCollider2D.h"

namespace LauncherTest {
namespace {

using Game::Scripts::Gameplay::Level::Level47Controller;

constexpr int kTrap = 47;

class HeldTrapTest : public LevelScriptFixture {
protected:
    Level47Controller* Trap() { return Script<Level47Controller>("Trap"); }
    // Presses on the trap and, held, drags it over the figure's hip.
    void Grab() {
        const Vector3 from = At("Trap");
        const Vector3 to = Agent()->Bone("hip")->GetTransform()->Position();
        pointer->Press(Screen(from));
        Frames(1);
        for (int i = 1; i <= 5; ++i) {
            pointer->MoveTo(Screen(from + (to - from) * (static_cast<float>(i) / 5)));
            Frames(1);
        }
        for (int i = 0; i < 60 && !Trap()->currentAgent.Get(); ++i) Frames(1);
    }
    void Release() {
        pointer->Release();
        Frames(1);
    }
    bool SpikesOn() { return Object("Spikes")->GetComponent<Platform::BoxCollider2D>()->Enabled(); }
};

TEST_F(HeldTrapTest, TheFigureHeldInsideForThreeSecondsAcrossTwoDragsSetsItOff) {
    Play(kTrap);
    auto* trap = Trap();
    ASSERT_NE(trap, nullptr);
    ASSERT_TRUE(trap->IsListening());
    EXPECT_EQ(trap->currentPierceTime, 3.0f);

    Grab();
    EXPECT_TRUE(trap->isActive);
    EXPECT_EQ(Played("Sound38:loop"), 1);
    EXPECT_NE(trap->currentAgent.Get(), nullptr);
    EXPECT_TRUE(Object("Blood")->ActiveSelf());
    EXPECT_GT(hidden, 0);
    Seconds(2);
    Release();
    EXPECT_FALSE(trap->isActive);
    EXPECT_FALSE(Object("Blood")->ActiveSelf());
    EXPECT_GE(audio->stops, 1);
    const float left = trap->currentPierceTime;
    EXPECT_NEAR(left, 1.0f, 0.1f);

    // Released, the time does not run; the figure is still inside.
    Seconds(1);
    EXPECT_EQ(trap->currentPierceTime, left);
    EXPECT_FALSE(trap->isTriggered);

    // A second drag over the still-held figure: the blood shows at once, the time runs on.
    pointer->Press(Screen(At("Trap")));
    Frames(1);
    EXPECT_TRUE(Object("Blood")->ActiveSelf());
    Seconds(left - 0.2);
    EXPECT_FALSE(trap->isTriggered);
    EXPECT_FALSE(SpikesOn());
    Seconds(0.4);
    EXPECT_TRUE(trap->isTriggered);
    EXPECT_TRUE(SpikesOn());
    EXPECT_FALSE(Object("Blood")->ActiveSelf());
    EXPECT_FALSE(Tagged(Object("Trap"), "draggable"));
    Release();
    // The spikes, on now, kill him.
    for (int i = 0; i < 60 && kills == 0; ++i) Frames(1);
    Frames(30);
    EXPECT_EQ(kills, 1);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(HeldTrapTest, AnotherObjectsDragEndStopsTheSoundsButLeavesTheTrapIdle) {
    Play(kTrap);
    const int stops = audio->stops;
    pointer->Press(Screen(At("Crate")));
    Frames(2);
    EXPECT_FALSE(Trap()->isActive);
    EXPECT_EQ(Played("Sound38:loop"), 0);
    Release();
    EXPECT_EQ(audio->stops, stops + 1);
}

TEST_F(HeldTrapTest, ADestroyedTrapIsNotCalledOnADrag) {
    Play(kTrap);
    Platform::Object::Destroy(Object("Trap"));
    Frames(1);
    const int stops = audio->stops;
    pointer->Press(Screen(At("Crate")));
    Frames(2);
    Release();
    EXPECT_EQ(audio->stops, stops);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace LauncherTest
