// The counted-tap props on their fixture prefabs, driven by the rows, the tap and drag events
// and the scripted pointer: the pickaxe and the saw with their cooldowns, the buttress, the
// pump, and the sword that turns deadly after enough cuts.
#include <gmock/gmock.h>

#include <algorithm>

#include "PropScriptFixture.h"
#include "game/Scripts/Gameplay/Level/Scripts/Level30Controller.h"
#include "game/Scripts/Gameplay/Level/Scripts/Level45Controller.h"
#include "game/Scripts/Gameplay/Level/Scripts/MountainBreaker.h"
#include "game/Scripts/Gameplay/Level/Scripts/PumpController.h"
#include "game/Scripts/Gameplay/Level/Scripts/SwordController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace LevelTest {
namespace {

using GP::Level::Level30Controller;
using GP::Level::Level45Controller;
using GP::Level::MountainBreaker;
using GP::Level::PumpController;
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
    size_t Plays(const std::string& clip) const {
        return static_cast<size_t>(
            std::count(audio->calls.begin(), audio->calls.end(), clip + ":once:1"));
    }
    bool Active(const std::string& name) {
        auto* go = Child(name);
        return go && go->ActiveSelf();
    }
    Vector3 At(const std::string& id) { return Object(id)->GetTransform()->Position(); }
    // Frames of a cooldown of `seconds`, with a frame to spare.
    static int FramesFor(float seconds) { return static_cast<int>(seconds * 60.0f) + 2; }
};

TEST_F(CountedTapScriptsTest, PickaxeCountsAcceptedTapsAndBreaksOnTheFifth) {
    Spawn("Pickaxe");
    Agent("Bone");
    Run("add_component_tag", Object("Pickaxe"), "tapaxe,tap");
    Run("add_component_tag", Object("Boulder"), "explosion");
    auto* pick = Object("Pickaxe")->GetComponent<MountainBreaker>();
    ASSERT_NE(pick, nullptr);
    ASSERT_EQ(pick->cracks.size(), 3u);
    EXPECT_EQ(pick->cracks[0].Get(), Child("Crack1"));  // the copy's own crack
    EXPECT_NE(pick->cracks[0].Get(),
              templates.back()->GetTransform()->Find("Crack1")->GetGameObject());
    const Vector3 at = At("Pickaxe");

    Tap(at);
    EXPECT_EQ(pick->attackStack, 1);
    EXPECT_TRUE(Active("Crack1"));
    EXPECT_EQ(Plays("Sounds/Pick"), 1u);
    EXPECT_EQ(Plays("Sounds/Crack"), 1u);
    // The swing: out to 20 degrees and back.
    EXPECT_GT(Object("Pickaxe")->GetTransform()->EulerAngles().z, 1);
    // Two frames later: inside the 0.15 s cooldown, ignored and not counted.
    Tap(at);
    EXPECT_EQ(pick->attackStack, 1);
    EXPECT_EQ(Plays("Sounds/Pick"), 1u);
    EXPECT_FALSE(Active("Crack2"));

    // The cooldown runs while the game is paused.
    PlayState()->IsGamePause = true;
    Frames(FramesFor(0.15f));
    PlayState()->IsGamePause = false;
    EXPECT_NEAR(Object("Pickaxe")->GetTransform()->EulerAngles().z, 0, 1e-3);
    Tap(at);
    EXPECT_EQ(pick->attackStack, 2);
    EXPECT_TRUE(Active("Crack2"));
    Frames(FramesFor(0.15f));
    Tap(at);
    EXPECT_TRUE(Active("Crack3"));
    Frames(FramesFor(0.15f));
    Tap(at);  // the fourth counted tap: no crack left to show, no break
    EXPECT_EQ(pick->attackStack, 4);
    EXPECT_FALSE(pick->isBeaked);
    EXPECT_EQ(hidden, 0);
    Frames(FramesFor(0.15f));
    Tap(at);  // the fifth breaks
    EXPECT_TRUE(pick->isBeaked);
    EXPECT_EQ(Object("Boulder")->GetComponent<Platform::Rigidbody2D>()->bodyType,
              Platform::RigidbodyType2D::Dynamic);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(Active("Crack1") || Active("Crack2") || Active("Crack3"));
    EXPECT_EQ(Plays("Sounds/Pick"), 5u);

    EXPECT_TRUE(RunUntil([&] { return killed > 0; }, 120));  // the boulder lands on him
    Frames(FramesFor(1.25f));
    EXPECT_NEAR(GameObject::Find("Backdrop")->GetTransform()->LocalPosition().y, 14.03f, 1e-3);
    Tap(at);  // after the break every tap is ignored
    EXPECT_EQ(Plays("Sounds/Pick"), 5u);
    EXPECT_EQ(killed, 1);
}

TEST_F(CountedTapScriptsTest, SawIgnoresTapsDuringItsCooldownAndLeavesUiInputOn) {
    Spawn("Saw");
    Agent("Bone");
    Run("add_component_tag", Object("Saw"), "tapsaw,tap");
    Run("add_component_tag", Object("Tree"), "explosion");
    auto* saw = Object("Saw")->GetComponent<Level45Controller>();
    ASSERT_NE(saw, nullptr);
    ASSERT_NE(saw->EventSystem.Get(), nullptr);
    auto* blade = GameObject::Find("SawBlade")->GetTransform();
    const Vector3 rest = blade->LocalPosition();
    const Vector3 at = At("Saw");

    // A button in the bottom-left corner of the screen tells whether UI input works.
    int clicks = 0;
    auto* show = GameObject::Find("Canvas")->GetTransform()->Find("Show");
    auto* buttonObject = GameObject::Create("Button", show);
    buttonObject->AddComponent<Platform::RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, {0, 0},
                                                               {120, 120});
    buttonObject->AddComponent<Platform::Image>();
    buttonObject->AddComponent<Platform::Button>()->OnClick().AddListener([&] { ++clicks; });

    Tap(at);  // a stroke: there and back twice
    EXPECT_EQ(saw->attackStack, 1);
    EXPECT_EQ(Plays("Sounds/Saw"), 1u);
    Frames(8);
    EXPECT_GT((blade->LocalPosition() - rest).Magnitude(), 0.1f);
    Frames(FramesFor(0.6f));
    EXPECT_NEAR((blade->LocalPosition() - rest).Magnitude(), 0, 1e-3);

    // Inside a longer cooldown the blade stays where it is.
    saw->timePerTap = 2.0f;
    Frames(FramesFor(0.6f));
    Tap(at);
    const float cooling = saw->currentTime;
    EXPECT_GT(cooling, 1.9f);
    Frames(FramesFor(0.6f));
    Tap(at);
    Frames(5);
    EXPECT_NEAR((blade->LocalPosition() - rest).Magnitude(), 0, 1e-3);
    EXPECT_EQ(saw->attackStack, 2);
    EXPECT_EQ(Plays("Sounds/Saw"), 2u);
    EXPECT_TRUE(saw->EventSystem.Get()->ActiveSelf());
    pointer->Press({60, 900});
    Frames(1);
    pointer->Release({60, 900});
    Frames(1);
    EXPECT_EQ(clicks, 1);

    // The fifth accepted stroke frees the tree, which falls on him.
    saw->timePerTap = 0.6f;
    saw->currentTime = 0;
    for (int i = 0; i < 3; ++i) {
        Tap(at);
        Frames(FramesFor(0.6f));
    }
    EXPECT_TRUE(saw->isBeaked);
    EXPECT_EQ(saw->attackStack, 4);
    EXPECT_EQ(Object("Tree")->GetComponent<Platform::Rigidbody2D>()->bodyType,
              Platform::RigidbodyType2D::Dynamic);
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(RunUntil([&] { return killed > 0; }, 120));
    Tap(at);
    EXPECT_EQ(Plays("Sounds/Saw"), 5u);
    EXPECT_EQ(killed, 1);
    EXPECT_TRUE(saw->EventSystem.Get()->ActiveSelf());
}

TEST_F(CountedTapScriptsTest, ButtressSpreadsTheRopesAndTheFourthTapSwitchesTheCrushOn) {
    Spawn("Buttress");
    Agent("Bone");
    Run("add_component_tag", Object("Column"), "tapbuttress,tap");
    Run("add_component_tag", Object("LintelCrush"), "explosion");
    auto* column = Object("Column")->GetComponent<Level30Controller>();
    ASSERT_NE(column, nullptr);
    auto* crush = Object("LintelCrush")->GetComponent<Platform::Collider2D>();
    const Vector3 at = At("Column");

    for (int tap = 1; tap <= 3; ++tap) {
        Tap(at);
        Frames(15);
        EXPECT_EQ(column->tapCount, 4 - tap);
        EXPECT_FALSE(crush->Enabled());
    }
    EXPECT_NEAR(GameObject::Find("RL1")->GetTransform()->LocalPosition().x, -3.5f, 1e-3);
    EXPECT_NEAR(GameObject::Find("RL2")->GetTransform()->LocalPosition().x, -3.5f, 1e-3);
    EXPECT_NEAR(GameObject::Find("RR1")->GetTransform()->LocalPosition().x, 1.5f, 1e-3);
    EXPECT_EQ(Plays("Sounds/Column"), 3u);
    auto* track = column->buttressAnimation.Get()->GetAnimationState()->GetCurrent(0);
    ASSERT_NE(track, nullptr);
    EXPECT_FALSE(track->loop);
    EXPECT_EQ(killed, 0);

    Tap(at);
    EXPECT_TRUE(crush->Enabled());
    EXPECT_TRUE(RunUntil([&] { return killed > 0; }, 10));
    // A fifth tap does nothing at all.
    Frames(15);
    Tap(at);
    Frames(15);
    EXPECT_EQ(column->tapCount, 0);
    EXPECT_EQ(Plays("Sounds/Column"), 4u);
    EXPECT_NEAR(GameObject::Find("RL1")->GetTransform()->LocalPosition().x, -4, 1e-3);
    EXPECT_EQ(killed, 1);
}

TEST_F(CountedTapScriptsTest, PumpExplodesOnTheFourthAndEveryLaterTap) {
    Spawn("Pump");
    Agent("Bone");
    Run("add_component_tag", Object("Pump"), "tappump,tap");
    auto* pump = Object("Pump")->GetComponent<PumpController>();
    ASSERT_NE(pump, nullptr);
    auto* burst = Object("Burst");
    const Vector3 at = At("Pump");

    for (int tap = 1; tap <= 3; ++tap) {
        Tap(at);
        Frames(5);
    }
    EXPECT_EQ(pump->pumpCount, 0);
    EXPECT_FALSE(burst->ActiveSelf());
    EXPECT_EQ(burst->GetComponent<GP::ComponentTag>(), nullptr);
    EXPECT_EQ(Plays("Sounds/Pump"), 3u);

    Tap(at);  // the fourth: the blast shows, carrying "explosion"
    EXPECT_TRUE(burst->ActiveSelf());
    EXPECT_EQ(burst->GetComponent<GP::ComponentTag>()->Tags, std::vector<std::string>{"explosion"});
    EXPECT_TRUE(RunUntil([&] { return killed > 0; }, 10));
    Frames(5);
    Tap(at);  // the fifth explodes again and adds the tag once more
    EXPECT_EQ(burst->GetComponent<GP::ComponentTag>()->Tags,
              (std::vector<std::string>{"explosion", "explosion"}));
    EXPECT_EQ(Plays("Sounds/Pump"), 5u);
    EXPECT_EQ(killed, 1);
}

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
