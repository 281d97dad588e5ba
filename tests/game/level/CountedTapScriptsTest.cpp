// The counted-tap props on their fixture prefabs, driven by the rows, the tap and drag events
// and the scripted pointer: the sword that turns deadly after enough cuts.
#include <gmock/gmock.h>

#include "PropScriptFixture.h"
#include "game/Scripts/Gameplay/Level/Scripts/SwordController.h"

namespace LevelTest {
namespace {

using GP::Level::SwordController;
namespace S = G::Signal;

class CountedTapScriptsTest : public PropScriptFixture {
protected:
    // Moves the held pointer from `from` to `to` in steps of 0.2 units, a frame each.
    void Sweep(Vector3 from, Vector3 to) {
        const Vector3 d = to - from;
        const int steps = static_cast<int>(d.Magnitude() / 0.2f) + 1;
        for (int i = 1; i <= steps; ++i) {
            MoveTo(from + d * (static_cast<float>(i) / steps));
            Frames(1);
        }
    }
    bool HasTag(GameObject* go, const std::string& tag) {
        auto* tags = go->GetComponent<GP::ComponentTag>();
        return tags && tags->HasTag(tag);
    }
};

TEST_F(CountedTapScriptsTest, SwordCountsCutsOnlyWhileDraggedAndTheThirdArmsIt) {
    Spawn("Sword");
    auto* bone = Agent("Bone");
    auto* swordObject = Object("Sword");
    auto* sword = swordObject->GetComponent<SwordController>();
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->attackTime, 2);
    Run("add_component_tag", swordObject, "dragsword,draggable,attack");
    Run("inject_object", nullptr, "Sword");
    Frames(1);

    // A cut while nobody holds the sword does not count.
    Bus().Fire(S::OnAttackedSignal{});
    EXPECT_EQ(sword->currentAttackTime, 0);

    const Vector3 left{-2, 0, 0}, right{2, 0, 0};
    Press(left);
    Frames(1);
    EXPECT_TRUE(sword->IsListening());
    Sweep(left, right);  // first cut
    EXPECT_EQ(bone->cuts, 1);
    EXPECT_EQ(sword->currentAttackTime, 1);
    // The sword's centre follows the finger.
    EXPECT_NEAR(swordObject->GetTransform()->Position().x, 2, 0.05);
    Release();
    Frames(1);
    EXPECT_FALSE(sword->IsListening());
    Bus().Fire(S::OnAttackedSignal{});
    EXPECT_EQ(sword->currentAttackTime, 1);

    Press(right);
    Frames(1);
    Sweep(right, left);  // second cut
    EXPECT_EQ(sword->currentAttackTime, 2);
    EXPECT_TRUE(HasTag(swordObject, "attack"));
    Sweep(left, right);  // third cut: armed, not yet deadly
    EXPECT_EQ(bone->cuts, 3);
    EXPECT_FALSE(HasTag(swordObject, "attack"));
    EXPECT_TRUE(HasTag(swordObject, "explosion"));
    EXPECT_EQ(killed, 0);
    Sweep(right, left);  // the next contact kills
    EXPECT_EQ(killed, 1);
    Sweep(left, right);
    Release();
    Frames(2);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(bone->cuts, 3);
}

TEST_F(CountedTapScriptsTest, SwordDraggedBeforeItsBusListensOnceTheRowHasRun) {
    Spawn("Sword");
    auto* swordObject = Object("Sword");
    auto* sword = swordObject->GetComponent<SwordController>();
    Run("add_component_tag", swordObject, "dragsword,draggable,attack");

    // Begun and ended before the row: that drag never listens.
    Press({-2, 0, 0});
    Frames(2);
    Release();
    Frames(1);
    Run("inject_object", nullptr, "Sword");
    Frames(2);
    EXPECT_FALSE(sword->IsListening());
    Bus().Fire(S::OnAttackedSignal{});
    EXPECT_EQ(sword->currentAttackTime, 0);

    // Begun before the row and still held when it runs: listens from the next frame on.
    sword->signalBus.reset();
    Press({-2, 0, 0});
    Frames(2);
    EXPECT_FALSE(sword->IsListening());
    Run("inject_object", nullptr, "Sword");
    Frames(1);
    EXPECT_TRUE(sword->IsListening());
    Bus().Fire(S::OnAttackedSignal{});
    EXPECT_EQ(sword->currentAttackTime, 1);
    Release();
    Frames(1);
    EXPECT_FALSE(sword->IsListening());
    EXPECT_EQ(Bus().SubscriberCount<S::OnAttackedSignal>(), 0u);
}

}  // namespace
}  // namespace LevelTest
