// The timed hazards on their fixture prefabs, on the fake clock: the lightning, the maces, the
// hammer that swings on every rope cut, the scrolling trap, the snapping plant and the shark.
#include <gmock/gmock.h>

#include "PropScriptFixture.h"
#include "features/Vesperin/Scripts/Extension/FeatureExtension.h"
#include "game/Scripts/Gameplay/Level/RopeCutterPresenter.h"
#include "game/Scripts/Gameplay/Level/RopeCutterView.h"
#include "game/Scripts/Gameplay/Level/Scripts/HammerController.h"
#include "game/Scripts/Gameplay/Level/Scripts/Level17Controller.h"
#include "game/Scripts/Gameplay/Level/Scripts/Level56Controller.h"
#include "game/Scripts/Gameplay/Level/Scripts/Lv33Controller.h"
#include "game/Scripts/Gameplay/Level/Scripts/MaceMovement.h"
#include "game/Scripts/Gameplay/Level/Scripts/SharkController.h"
#include "platform/anim/Rope.h"
#include "platform/anim/RopeNode.h"
#include "platform/core/Random.h"
#include "platform/engine/Layers.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

namespace LevelTest {
namespace {

using GP::Level::HammerController;
using GP::Level::Lv33Controller;
using GP::Level::SharkController;
namespace S = G::Signal;

class TimedHazardScriptsTest : public PropScriptFixture {
protected:
    // Sprites load on the content worker: frames are stepped until they are there.
    static constexpr int kLoadFrames = 20000;
    // A z angle in (-180, 180].
    static float Angle(Platform::Transform* t) {
        float z = t->EulerAngles().z;
        while (z > 180) z -= 360;
        while (z <= -180) z += 360;
        return z;
    }
    // The frames (counted from the first one run here) at which `go` became active, and the
    // frames it stayed active each time.
    struct Flashes {
        std::vector<int> starts;
        std::vector<int> lengths;
    };
    Flashes Watch(GameObject* go, int frames) {
        Flashes f;
        bool was = go->ActiveSelf();
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            const bool now = go->ActiveSelf();
            if (now && !was) {
                f.starts.push_back(i);
                f.lengths.push_back(0);
            }
            if (now && !f.lengths.empty()) ++f.lengths.back();
            was = now;
        }
        return f;
    }
};

TEST_F(TimedHazardScriptsTest, HammerSwingsDownWhenThePlayerSlashesTheRope) {
    Spawn("Hammer");
    Agent("Bone");
    Run("add_component_tag", Object("Hammer"), "explosion");
    Run("inject_object", nullptr, "Hammer");
    // A cuttable rope beside the hammer, with the cutter's view and its presenter.
    auto* tack = GameObject::Create("HoldTack");
    tack->GetTransform()->SetPosition({1.5f, 4, 0});
    auto* ropeObject = GameObject::Create("HoldRope");
    auto* rope = ropeObject->AddComponent<Platform::Rope>();
    rope->startTack = tack;
    rope->length = 3;
    rope->settings.nodeCount = 6;
    auto* view = ropeObject->AddComponent<GP::Level::RopeCutterView>();
    view->interactionLayer = Platform::LayerMask::GetMask({"Rope"});
    view->ropeSetting = rope;
    auto presenter = Vesperin::Scripts::Extension::FeatureExtension::GetOrCreateMvpItem<
        GP::Level::RopeCutterView, GP::Level::RopeCutterPresenter>(Scene(), view);
    Frames(2);
    ASSERT_TRUE(rope->IsBuilt());

    // A swipe across the rope from empty space.
    Press({-1, 2.5f, 0});
    Frames(1);
    for (int i = 1; i <= 15; ++i) {
        MoveTo({-1 + 0.25f * static_cast<float>(i), 2.5f, 0});
        Frames(1);
    }
    Release();
    Frames(1);
    int cut = 0;
    for (auto* node : rope->Nodes()) cut += node->IsCut() ? 1 : 0;
    EXPECT_GE(cut, 1);
    EXPECT_TRUE(RunUntil([&] { return killed > 0; }, 40));
    Frames(40);
    EXPECT_NEAR(Object("Hammer")->GetTransform()->LocalEulerAngles().z, 90, 1e-3);
    EXPECT_EQ(killed, 1);
    presenter->Dispose();
}

TEST_F(TimedHazardScriptsTest, LightningFlashesAtStartAndEveryDelayAlsoWhilePaused) {
    Spawn("Lightning");
    Agent("Bone");
    auto* bolt = Object("Bolt");
    Run("add_component_tag", bolt, "electrocuted");
    PlayState()->IsGamePause = true;  // its clock is its own

    auto flashes = Watch(bolt, 220);
    ASSERT_EQ(flashes.starts.size(), 3u);
    EXPECT_EQ(flashes.starts[0], 0);       // the frame it starts
    EXPECT_EQ(flashes.starts[1], 90 + 1);  // 1.5 s plus one frame later
    // From then on the frame that flashes does not count down.
    EXPECT_EQ(flashes.starts[2] - flashes.starts[1], 90 + 2);
    for (int length : flashes.lengths) EXPECT_EQ(length, 30);  // shown for 0.5 s
    // Put at the cloud's x, the bolt struck him once.
    EXPECT_NEAR(bolt->GetTransform()->Position().x, 1, 1e-4);
    EXPECT_EQ(killed, 1);
}

TEST_F(TimedHazardScriptsTest, MacesSwingAndTheirDestructionCompletesTheLiveTweens) {
    Spawn("Maces");
    auto* bone = Agent("Bone");
    Run("add_component_tag", Object("MaceRBall"), "explosion");
    Run("add_component_tag", Object("MaceLBall"), "explosion");
    auto* right = Child("MaceRPivot")->GetTransform();
    auto* left = Child("MaceLPivot")->GetTransform();

    Frames(62);  // out with a bounce, for 1 s
    EXPECT_NEAR(Angle(right), 8.25f, 1e-3);
    EXPECT_NEAR(Angle(left), -8.25f, 1e-3);
    EXPECT_EQ(killed, 0);
    Frames(26);  // the pause
    EXPECT_NEAR(Angle(right), 8.25f, 1e-3);
    EXPECT_TRUE(RunUntil([&] { return killed > 0; }, 70));  // swinging back, a ball hits him
    RunUntil([&] { return Angle(right) < -9.999f; }, 70);
    EXPECT_NEAR(Angle(right), -10, 1e-3);
    EXPECT_NEAR(Angle(left), 10, 1e-3);
    Frames(15);
    EXPECT_GT(Angle(right), -9.5f);  // and out again
    EXPECT_LT(Angle(left), 9.5f);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(bone->contacts.empty());

    // Another object's tween, and one whose target dies in the same frame as the maces.
    auto& tweens = Platform::CurrentTweens();
    auto* crate = GameObject::Create("Crate");
    auto* doomed = GameObject::Create("Doomed");
    bool crateDone = false, doomedDone = false;
    Platform::Tweens::MoveX(tweens, crate->GetTransform(), 5, 10).OnComplete([&] {
        crateDone = true;
    });
    Platform::Tweens::MoveX(tweens, doomed->GetTransform(), 5, 10).OnComplete([&] {
        doomedDone = true;
    });
    Frames(1);
    Platform::Object::Destroy(doomed);
    Platform::Object::Destroy(Object("Maces"));
    Frames(1);
    EXPECT_TRUE(crateDone);
    EXPECT_FLOAT_EQ(crate->GetTransform()->Position().x, 5);
    EXPECT_FALSE(doomedDone);
    // The swings were completed too and do not start again.
    Frames(1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
    const float rest = Angle(right);
    Frames(90);
    EXPECT_FLOAT_EQ(Angle(right), rest);
}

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

TEST_F(TimedHazardScriptsTest, TheTrapCrossesAtSeededRandomHeightsWhileTheSkyScrolls) {
    // The heights at which the trap starts its first four passes, for a seed.
    auto heights = [this](std::uint32_t seed) {
        Platform::Random::InitState(seed);
        auto* level = Spawn("Sky");
        auto* bird = Child("Bird")->GetTransform();
        std::vector<float> ys;
        float lastX = 1e9f;
        for (int i = 0; i < 8 * 60 + 10 && ys.size() < 4; ++i) {
            Frames(1);
            const float x = bird->LocalPosition().x;
            if (x < lastX) ys.push_back(bird->Position().y);
            lastX = x;
        }
        Platform::Object::Destroy(level);
        Frames(1);
        return ys;
    };
    Platform::Random::InitState(56);
    Spawn("Sky");
    Agent("Bone");
    Run("add_component_tag", Object("Bird"), "explosion");
    auto* sky = Object("Sky")->GetTransform();
    auto* bird = Object("Bird")->GetTransform();
    Frames(1 + 90);  // half of the 3 s slide
    EXPECT_NEAR(sky->Position().x, -2 + (6.8f + 2) / 2, 0.1f);
    EXPECT_NEAR(bird->LocalPosition().x, -8 + 18 * 0.75f, 0.2f);
    EXPECT_EQ(killed, 1);  // the first pass went through him
    Frames(92);
    EXPECT_NEAR(sky->Position().x, -2, 0.2f);  // back at its start, sliding again
    Platform::Object::Destroy(spawned);
    Frames(1);

    auto first = heights(56);
    ASSERT_EQ(first.size(), 4u);
    for (float y : first) {
        EXPECT_GE(y, -9);
        EXPECT_LE(y, -2);
    }
    EXPECT_NE(first[0], first[1]);
    EXPECT_EQ(heights(56), first);
    EXPECT_NE(heights(57), first);
    EXPECT_EQ(killed, 1);
}

TEST_F(TimedHazardScriptsTest, ThePlantSnapsEverySecondUntilTheKill) {
    Spawn("Plant");
    Agent("Bone");
    auto* plantObject = Object("Plant");
    Run("add_component_tag", plantObject, "explosion");
    auto* plant = plantObject->GetComponent<Lv33Controller>();
    ASSERT_NE(plant, nullptr);
    auto* renderer = plant->spriteRenderer.Get();
    ASSERT_EQ(renderer, plantObject->GetComponent<Platform::SpriteRenderer>());
    ASSERT_TRUE(RunUntil([&] { return plant->attackSprite != nullptr; }, kLoadFrames));
    Frames(1);
    EXPECT_EQ(renderer->GetSprite(), plant->attackSprite);
    Frames(60);
    EXPECT_EQ(renderer->GetSprite(), plant->idleSprite);
    Frames(60);
    EXPECT_EQ(renderer->GetSprite(), plant->attackSprite);
    Frames(60);
    ASSERT_EQ(renderer->GetSprite(), plant->idleSprite);

    // He touches it: the attack shows at once and the kill stops the snapping.
    Object("Bone")->GetTransform()->SetPosition({1.2f, -2, 0});
    ASSERT_TRUE(RunUntil([&] { return killed > 0; }, 5));
    EXPECT_EQ(renderer->GetSprite(), plant->attackSprite);
    Frames(200);
    EXPECT_EQ(renderer->GetSprite(), plant->attackSprite);
    EXPECT_FALSE(plant->isRunning);
    // A collision after the kill still shows the attack sprite.
    plant->SetAttack();
    EXPECT_EQ(renderer->GetSprite(), plant->idleSprite);
    Object("Bone")->GetTransform()->SetPosition({-1.5f, -2, 0});
    Frames(3);
    Object("Bone")->GetTransform()->SetPosition({1.2f, -2, 0});
    Frames(3);
    EXPECT_EQ(renderer->GetSprite(), plant->attackSprite);
    EXPECT_EQ(killed, 1);

    Platform::Object::Destroy(plantObject);
    Frames(1);
    EXPECT_EQ(Bus().SubscriberCount<S::RagdollKilledSignal>(), 1u);  // the fixture's own
}

TEST_F(TimedHazardScriptsTest, ASpriteThatDoesNotLoadEndsTheStartWithALogLine) {
    Spawn("Plant");
    auto* plant = Object("Plant")->GetComponent<Lv33Controller>();
    plant->attackSpritePath = "Sprites/NoSuchPlant";
    auto* renderer = plant->spriteRenderer.Get();
    const auto authored = renderer->GetSprite();
    EXPECT_TRUE(
        RunUntil([&] { return Lines(Platform::ConsoleLevel::Error, "Sprites/NoSuchPlant") > 0; },
                 kLoadFrames));
    Frames(120);
    EXPECT_EQ(Lines(Platform::ConsoleLevel::Error, "Sprites/NoSuchPlant"), 1u);
    EXPECT_NE(plant->idleSprite, nullptr);
    EXPECT_EQ(plant->attackSprite, nullptr);
    EXPECT_EQ(renderer->GetSprite(), authored);  // no snapping

    Spawn("Shark");
    auto* shark = Object("Shark")->GetComponent<SharkController>();
    shark->sharkIdleSpritePath = "Sprites/NoSuchShark";
    EXPECT_TRUE(
        RunUntil([&] { return Lines(Platform::ConsoleLevel::Error, "Sprites/NoSuchShark") > 0; },
                 kLoadFrames));
    Frames(30);
    EXPECT_EQ(Lines(Platform::ConsoleLevel::Error, "Sprites/NoSuchShark"), 1u);
    EXPECT_EQ(shark->sharkIdleSprite, nullptr);
    EXPECT_EQ(shark->sharkAttackSprite, nullptr);
}

TEST_F(TimedHazardScriptsTest, ADestroyedSharkIsNotCalledOnADrag) {
    const size_t before = Bus().SubscriberCount<S::PlayerBeginDragSignal>();
    Spawn("Shark");
    auto* shark = Object("Shark")->GetComponent<SharkController>();
    Run("add_component_tag", Object("Crate"), "draggable");
    ASSERT_TRUE(RunUntil([&] { return shark->sharkAttackSprite != nullptr; }, kLoadFrames));
    EXPECT_EQ(Bus().SubscriberCount<S::PlayerBeginDragSignal>(), before + 1);
    EXPECT_EQ(shark->sharkSpriteRenderer.Get(),
              Object("Shark")->GetComponent<Platform::SpriteRenderer>());
    const auto shown = shark->sharkSpriteRenderer.Get()->GetSprite();
    // A drag while it lives calls it and changes nothing it shows.
    Press({-1.5f, 2, 0});
    Frames(3);
    MoveTo({0, 2, 0});
    Frames(3);
    Release();
    Frames(1);
    EXPECT_EQ(shark->sharkSpriteRenderer.Get()->GetSprite(), shown);

    Platform::Object::Destroy(Object("Shark"));
    Frames(1);
    EXPECT_EQ(Bus().SubscriberCount<S::PlayerBeginDragSignal>(), before);
    EXPECT_EQ(Bus().SubscriberCount<S::PlayerEndDragSignal>(), before);
    // With the shark gone a drag reaches nothing of it (the sanitizer would see a stale call).
    Press({0, 2, 0});
    Frames(3);
    MoveTo({1, 2, 0});
    Frames(3);
    Release();
    Frames(1);
    EXPECT_NEAR(Object("Crate")->GetTransform()->Position().x, 1, 0.05f);
}

}  // namespace
}  // namespace LevelTest
