// The timed hazards on their fixture prefabs, on the fake clock: the hammer that swings on
// every rope cut.
#include <gmock/gmock.h>

#include "PropScriptFixture.h"
#include "game/Scripts/Gameplay/Level/Scripts/HammerController.h"

namespace LevelTest {
namespace {

using GP::Level::HammerController;
namespace S = G::Signal;

class TimedHazardScriptsTest : public PropScriptFixture {};

TEST_F(TimedHazardScriptsTest, HammerSwingsOnEveryCutOnceItHasItsBus) {
    Spawn("Hammer");
    auto* bone = Agent("Bone");
    auto* hammerObject = Object("Hammer");
    auto* hammer = hammerObject->GetComponent<HammerController>();
    ASSERT_NE(hammer, nullptr);
    Run("add_component_tag", hammerObject, "explosion");
    auto* transform = hammerObject->GetTransform();

    // A cut before the row hands over the bus does not swing it.
    Frames(2);
    Bus().Fire(S::OnRopeCutSignal{});
    Frames(40);
    EXPECT_FLOAT_EQ(transform->LocalEulerAngles().z, 0);
    EXPECT_FALSE(hammer->IsListening());

    Run("inject_object", nullptr, "Hammer");
    Frames(1);
    EXPECT_TRUE(hammer->IsListening());
    Bus().Fire(S::OnRopeCutSignal{});
    Frames(10);
    EXPECT_GT(transform->LocalEulerAngles().z, 5);
    Frames(30);
    EXPECT_NEAR(transform->LocalEulerAngles().z, 90, 1e-3);
    EXPECT_EQ(killed, 1);  // the head came down on him
    EXPECT_FALSE(bone->contacts.empty());

    // Every cut swings it again.
    transform->SetLocalEulerAngles({0, 0, 0});
    Frames(1);
    Bus().Fire(S::OnRopeCutSignal{});
    Frames(40);
    EXPECT_NEAR(transform->LocalEulerAngles().z, 90, 1e-3);
    EXPECT_EQ(killed, 1);

    // Destroyed, it stops listening.
    Platform::Object::Destroy(hammerObject);
    Frames(1);
    EXPECT_EQ(Bus().SubscriberCount<S::OnRopeCutSignal>(), 0u);
    Bus().Fire(S::OnRopeCutSignal{});
    Frames(1);
}

}  // namespace
}  // namespace LevelTest
