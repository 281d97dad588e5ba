// The scripts that move the stick figure itself, each on a small level holding the real figure:
// the level-9 lift that carries the figure by its hip after a rope cut and drops it, and the
// level-8 rope tacks that fall when the figure explodes.
#include <gtest/gtest.h>

#include "LevelScriptFixture.h"
#include "game/Scripts/Gameplay/Agent/Balance.h"
#include "game/Scripts/Gameplay/Level/Scripts/FigureLiftControllers.h"
#include "platform/engine/Object.h"

namespace LauncherTest {
namespace {

using Game::Scripts::Gameplay::Level::Level8Controller;
using Game::Scripts::Gameplay::Level::Level9Controller;

constexpr int kLift = 90;
constexpr int kLiftWithoutHip = 91;
constexpr int kTacks = 80;

class FigureLiftTest : public LevelScriptFixture {
protected:
    Level9Controller* Lift() { return Script<Level9Controller>("Lift"); }
    void Cut() { Bus().Fire(S::OnRopeCutSignal{}); }
    Platform::Rigidbody2D* Hip() {
        return Agent()->Bone("hip")->GetComponent<Platform::Rigidbody2D>();
    }
    // A fall from that height takes a few seconds of frames.
    bool RunUntilKilled() {
        for (int i = 0; i < 3000 && kills == 0; ++i) Frames(1);
        return kills > 0;
    }
};

TEST_F(FigureLiftTest, TwoCutsGiveOneLiftThatCarriesTheHipAndDropsTheFigureOntoTheSpikes) {
    Play(kLift);
    auto* lift = Lift();
    ASSERT_NE(lift, nullptr);
    ASSERT_TRUE(lift->IsListening());
    EXPECT_TRUE(lift->isDrop);

    Cut();
    Cut();
    EXPECT_EQ(Played("Sound13"), 1);
    EXPECT_FALSE(lift->IsListening());
    EXPECT_FALSE(lift->isDrop);
    ASSERT_FALSE(lift->childsRb.empty());
    EXPECT_EQ(lift->moveTweens.size(), 2u);

    // Every frame of the lift hides the UI once per collected body.
    const int before = hidden;
    Frames(2);
    EXPECT_EQ(hidden - before, 2 * static_cast<int>(lift->childsRb.size()));

    // The balance is off but for the head's.
    for (auto* balance : Object("Stickman")->GetComponentsInChildren<GP::Balance>()) {
        const bool head = balance->GetGameObject()->Name() == "head";
        EXPECT_EQ(balance->Enabled(), head) << balance->GetGameObject()->Name();
    }

    // The hip follows the rising point over to the spikes' side; then the figure floats up.
    Seconds(1.4);
    const auto point = At("FallPoint");
    EXPECT_NEAR(point.y, 0 + 8 * (1.4f + 2.0f / 60) / 1.5f, 0.2f);
    EXPECT_NEAR(Hip()->Position().x, point.x, 0.6f);
    EXPECT_NEAR(Hip()->Position().y, point.y, 0.6f);
    Seconds(1);
    EXPECT_GT(Hip()->Position().y, point.y);
    EXPECT_EQ(kills, 0);

    // Still carried just before the own object's 5 s rise ends, dropped after it.
    Seconds(2.4);
    EXPECT_FALSE(lift->isDrop);
    Seconds(0.4);
    EXPECT_TRUE(lift->isDrop);
    EXPECT_NEAR(At("Lift").y, 178, 1e-3);
    EXPECT_TRUE(lift->moveTweens.empty());
    for (auto& body : lift->childsRb) {
        ASSERT_NE(body.Get(), nullptr);
        EXPECT_EQ(body->gravityScale, 3.0f);
        EXPECT_FALSE(body->IsKinematic());
    }

    // The drop pushes every body down; the figure falls onto the spikes, which floor everything
    // right of the ground it stood on (where a rag-doll lands from that height is no script's
    // doing), and dies there, once. A later cut does nothing.
    const int hiddenAtDrop = hidden;
    Frames(1);
    EXPECT_EQ(hidden, hiddenAtDrop);
    for (auto& body : lift->childsRb) EXPECT_LT(body->Velocity().y, -5.0f);
    ASSERT_TRUE(RunUntilKilled());
    Frames(30);
    EXPECT_EQ(kills, 1);
    Cut();
    Frames(2);
    EXPECT_EQ(Played("Sound13"), 1);
    EXPECT_TRUE(lift->isDrop);
}

TEST_F(FigureLiftTest, WithoutAHipOnlyTheOwnObjectRisesAndThenTheBodiesDrop) {
    Play(kLiftWithoutHip);
    auto* lift = Lift();
    ASSERT_NE(lift, nullptr);
    auto* crate = Body("Crate");
    ASSERT_TRUE(crate->IsKinematic());
    Cut();
    EXPECT_TRUE(lift->moveTweens.empty());
    ASSERT_EQ(lift->childsRb.size(), 1u);
    const auto fallPoint = At("FallPoint");
    Seconds(5.2);
    EXPECT_TRUE(lift->isDrop);
    EXPECT_NEAR(At("Lift").y, 178, 1e-3);
    EXPECT_EQ(At("FallPoint").y, fallPoint.y);
    EXPECT_FALSE(crate->IsKinematic());
    EXPECT_EQ(crate->gravityScale, 3.0f);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(FigureLiftTest, ADestroyedLiftIsNoLongerCalledOnACut) {
    Play(kLift);
    ASSERT_TRUE(Lift()->IsListening());
    Platform::Object::Destroy(Object("Lift"));
    Frames(1);
    Cut();
    Frames(2);
    EXPECT_EQ(Played("Sound13"), 0);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(FigureLiftTest, TheTacksTurnDynamicWhenTheFigureExplodes) {
    Play(kTacks);
    auto* tacks = Script<Level8Controller>("Tacks");
    ASSERT_NE(tacks, nullptr);
    ASSERT_TRUE(tacks->IsListening());
    ASSERT_TRUE(Body("TackLeft")->IsKinematic());
    ASSERT_TRUE(Body("TackRight")->IsKinematic());
    const float y = At("TackLeft").y;

    Bus().Fire(S::OnExplodeSignal{At("Stickman")});
    EXPECT_FALSE(Body("TackLeft")->IsKinematic());
    EXPECT_FALSE(Body("TackRight")->IsKinematic());
    Seconds(0.5);
    EXPECT_LT(At("TackLeft").y, y - 0.5f);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(FigureLiftTest, DestroyedTacksAreNoLongerCalledOnAnExplosion) {
    Play(kTacks);
    ASSERT_TRUE(Script<Level8Controller>("Tacks")->IsListening());
    Platform::Object::Destroy(Object("Tacks"));
    Frames(1);
    Bus().Fire(S::OnExplodeSignal{At("Stickman")});
    EXPECT_TRUE(Body("TackLeft")->IsKinematic());
}

}  // namespace
}  // namespace LauncherTest
