// The level scripts that act on the figure itself (the hat on its head, the carry by its hip,
// the sprayer standing over it), each on a small fixture made here beside the real figure.
#include <gtest/gtest.h>

#include <algorithm>

#include "FigureFixture.h"
#include "framework/Scripts/Utilities/ObjectPool/ObjectPoolExtensions.h"
#include "game/Scripts/Gameplay/Level/Scripts/Level27Controller.h"
#include "game/Scripts/Gameplay/Level/Scripts/Level35Controller.h"
#include "game/Scripts/Gameplay/Level/Scripts/Level40Controller.h"
#include "platform/engine/Object.h"
#include "platform/render/Animator.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenModule.h"

namespace FigureTest {
namespace {

namespace L = GP::Level;
using Tovarin::Scripts::Utilities::ObjectPool::ObjectPoolExtensions;

// Drives scripts that work on the bound figure by moving props through their rigidbodies or
// tapping through the scripted pointer, then running frames. Results are read from the script's
// fields, the transforms, the pool of spawned objects, the journal of sounds and the count of kill
// signals. The carry and sprayer fixtures build on this one, each with a builder that wires a
// script's fields before the next frame runs. Where the figure takes part it is bound first,
// because binding runs frames until the bones are ready.
class FigureHandlingTest : public FigureFixture {
protected:
    void SetUp() override {
        FigureFixture::SetUp();
        // Row 10 is repeated from the base fixture, so the sound of the kill stays defined even if
        // loading a table replaces the earlier rows.
        sounds->Deserialize("Id,Value\n10,Sounds/Explosion\n11,Sounds/Zap\n23,Sounds/Spray\n");
        Bus().Subscribe<G::Signal::RagdollKilledSignal>(
            [this](const G::Signal::RagdollKilledSignal&) { ++killed; });
    }
    // The parent is set first and the position after it, so `at` is a world position for a child
    // too. A nozzle made at (-4, 4.4) under a sprayer at (-4, 5) really sits at y 4.4.
    GameObject* Empty(const std::string& name, Vector3 at, GameObject* parent = nullptr) {
        auto* go = GameObject::Create(name);
        if (parent) go->GetTransform()->SetParent(parent->GetTransform(), false);
        go->GetTransform()->SetPosition(at);
        return go;
    }
    int Heard(const std::string& clip) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), "sound " + clip));
    }
    // Press and release each get a frame of their own, so the input sees both. When this returns,
    // the script has had the chance to react.
    void Tap(Vector3 world) {
        pointer->Press(Screen(world));
        Frames(1);
        pointer->Release();
        Frames(1);
    }
    int killed = 0;
};

// --- electric hat --------------------------------------------------------------------------

TEST_F(FigureHandlingTest, TheHatRidesTheHeadAndThePluggedSocketShocksTheFigureToDeath) {
    BoundFigure({-3, -6, 0});
    auto* head = Bone("head")->GetTransform();
    auto* hat = Empty("Hat", head->Position());
    auto* spark = Prop("HatSpark", head->Position(), {0.8f, 0.5f}, {"electrocuted"},
                       Platform::RigidbodyType2D::Kinematic);
    spark->GetTransform()->SetParent(hat->GetTransform());
    // The box carries "electrocuted" and sits on the head, so it has to be off until the plug
    // finds its socket, or it could shock him from the start.
    spark->GetComponent<Platform::BoxCollider2D>()->SetEnabled(false);
    auto* wire = GameObject::Create("Wire")->AddComponent<Platform::LineRenderer>();
    // Point 0 is the end at the hat and point 1 the end at the plug; the check further down reads
    // point 1.
    wire->SetPositions({head->Position(), {-1, -7.5f, 0}});
    auto* plug = Prop("Plug", {-1, -7.5f, 0}, {0.6f, 0.6f}, {"draggable"},
                      Platform::RigidbodyType2D::Kinematic, true);
    auto* script = plug->AddComponent<L::Level27Controller>();
    script->lineRenderer = wire;
    script->connectPoint = plug->GetTransform();
    script->electricCollision = spark->GetComponent<Platform::BoxCollider2D>();
    script->electricHat = hat->GetTransform();
    script->agent = head->Parent()->GetGameObject();
    Prop("Wall", {4.8f, 3, 0}, {1, 1}, {"draggable"});
    Prop("Socket", {4.8f, -3, 0}, {1, 1}, {"electric_power"});
    Frames(2);
    // Only `agent` was handed over. The script has to find the head under it by itself and hang
    // the hat there, within two frames.
    ASSERT_EQ(script->agentHead.Get(), head);
    EXPECT_EQ(hat->GetTransform()->Parent(), head);

    // The hat and its spark follow the head when it is knocked about.
    const Vector3 offset = spark->GetTransform()->Position() - head->Position();
    Bone("head")->GetComponent<Platform::Rigidbody2D>()->AddForce({30, 30},
                                                                  Platform::ForceMode2D::Impulse);
    Frames(20);
    EXPECT_LT(((spark->GetTransform()->Position() - head->Position()) - offset).Magnitude(), 0.05f);

    // The wire's end follows the plug, also while paused; a wall is no socket.
    auto* body = plug->GetComponent<Platform::Rigidbody2D>();
    PlayState()->IsGamePause = true;
    body->SetPosition({4.8f, 3});
    Frames(3);
    EXPECT_NEAR(wire->GetPosition(1).y, 3.0f, 1e-3f);
    // The plug keeps its tag after touching the wall, so it can still be dragged; at the socket it
    // loses its tags and stays plugged in.
    EXPECT_TRUE(plug->GetComponent<GP::ComponentTag>()->HasTag("draggable"));
    EXPECT_FALSE(script->electricCollision->Enabled());
    PlayState()->IsGamePause = false;

    body->SetPosition({4.8f, -3});
    ASSERT_TRUE(RunUntil([&] { return script->electricCollision->Enabled(); }, 10));
    EXPECT_TRUE(plug->GetComponent<GP::ComponentTag>()->Tags.empty());
    EXPECT_EQ(Heard("Sounds/Zap"), 1);
    // The spark electrocutes him: 2 s of shocks, then the blast.
    Seconds(1.8f);
    EXPECT_EQ(killed, 0);
    // 1.8 s falls before the end of the shocks and 2.4 s after it, which pins the kill between the
    // two.
    Seconds(0.6f);
    EXPECT_EQ(killed, 1);
    Frames(60);
    EXPECT_EQ(killed, 1);
}

// --- carry ---------------------------------------------------------------------------------

class CarryTest : public FigureHandlingTest {
protected:
    // The trolley starts at the figure's own position, so the hip has no distance to make up at
    // first. The script sits on the crusher, so destroying the crusher ends the carry as well.
    void Build() {
        figure = BoundFigure({7, 2.5f, 0});
        trolley = Empty("Trolley", {7, 2.5f, 0});
        // Far left of his path: the crusher never meets him here.
        crusher = Prop("Crusher", {-15, 7, 0}, {2.4f, 1.6f}, {"taplevel35obstacles", "tap"},
                       Platform::RigidbodyType2D::Kinematic);
        script = crusher->AddComponent<L::Level35Controller>();
        script->agent = figure->GetTransform();
        script->movePoint = trolley->GetTransform();
        Frames(2);
    }
    float HipToTrolley() {
        auto d = Bone("hip")->GetTransform()->Position() - trolley->GetTransform()->Position();
        return d.Magnitude();
    }
    float CrusherY() { return crusher->GetTransform()->LocalPosition().y; }
    GameObject* figure = nullptr;
    GameObject* trolley = nullptr;
    GameObject* crusher = nullptr;
    L::Level35Controller* script = nullptr;
};

TEST_F(CarryTest, TheHipFollowsTheTrolleyAcrossAndAgain) {
    Build();
    Seconds(2.5f);
    // Half of a 13.67 run from x 7 is about 0.17, so a whole run takes 5 s. The tolerance also
    // covers the two frames that Build has already run.
    EXPECT_NEAR(trolley->GetTransform()->Position().x, 7 - 13.67f / 2, 0.2f);
    EXPECT_LT(HipToTrolley(), 0.3f);
    Seconds(2.6f);  // past the end: it starts over from the right
    // About 5.1 s have passed. A trolley that stopped at its end would be near -6.67, while one
    // that started over has gone only a short way from 7.
    EXPECT_GT(trolley->GetTransform()->Position().x, 6.0f);
    EXPECT_LT(HipToTrolley(), 0.3f);
    EXPECT_EQ(killed, 0);
}

TEST_F(CarryTest, ATapDuringTheCrushersRunIsIgnored) {
    Build();
    Tap(crusher->GetTransform()->Position());
    EXPECT_FALSE(script->tapable);
    Seconds(0.5f);
    EXPECT_NEAR(CrusherY(), -1.7f, 1e-3f);
    Tap({-15, -1.7f, 0});  // down, waiting: ignored
    Seconds(0.2f);
    EXPECT_NEAR(CrusherY(), -1.7f, 1e-3f);
    // The bounds that follow catch the crusher part of the way up. Had the second tap restarted
    // the run, it would not be back at 7 with `tapable` set after the next wait.
    Seconds(0.5f);
    EXPECT_GT(CrusherY(), -1.5f);  // rising after its 0.65 s wait
    EXPECT_LT(CrusherY(), 6.0f);
    Seconds(1.1f);
    EXPECT_NEAR(CrusherY(), 7.0f, 1e-3f);
    EXPECT_TRUE(script->tapable);
    Tap(crusher->GetTransform()->Position());
    EXPECT_FALSE(script->tapable);
}

TEST_F(CarryTest, DestroyingTheCarryCompletesTheRunningTweens) {
    Build();
    Tap(crusher->GetTransform()->Position());
    Seconds(1.0f);
    auto& tweens = Platform::CurrentTweens();
    // With no tween running at this point, the rest of the test would prove nothing.
    ASSERT_GT(tweens.ActiveCount(), 0);
    Platform::Object::Destroy(crusher);
    Frames(2);
    // Read after the destruction, because completing a tween may itself move the trolley. From
    // here on x must stay exactly the same.
    const float x = trolley->GetTransform()->Position().x;
    Seconds(0.5f);
    EXPECT_EQ(trolley->GetTransform()->Position().x, x);  // the carry is over
    EXPECT_EQ(Lines(Platform::ConsoleLevel::Error, ""), 0u);
}

// --- standing poison -----------------------------------------------------------------------

class SprayerTest : public FigureHandlingTest {
protected:
    // The poison template: a column pivoting at its top with a 1x1 box below the pivot, and a
    // mist; inactive, as templates are.
    L::PoisonPoint* Template(bool tagged) {
        auto* root = GameObject::Create("PoisonTemplate");
        // Switched off before the components are added, so that nothing starts running on the
        // template itself.
        root->SetActive(false);
        auto* column = Empty("Column", {0, 0, 0}, root);
        // The centre is at -0.5 and the height is 1, so the top edge lies on the column's pivot.
        // Stretching the column to three times its height would then reach from 0 to -3, downwards
        // only.
        auto* box = Prop("ColumnBox", {0, -0.5f, 0}, {1, 1});
        box->GetTransform()->SetParent(column->GetTransform());
        // Prop adds a tag list only when it is given tags. This one starts empty, and the script
        // puts "explosion" in it on spawning.
        if (tagged) box->AddComponent<GP::ComponentTag>();
        auto* mist = Empty("Mist", {0, 0, 0}, root)->AddComponent<Platform::ParticleSystem>();
        auto* point = root->AddComponent<L::PoisonPoint>();
        point->poison = column->GetTransform();
        point->poisonEffect = mist;
        return point;
    }
    L::Level40Controller* Sprayer(Vector3 at) {
        sprayer =
            Prop("Sprayer", at, {1.2f, 0.8f}, {"draggable"}, Platform::RigidbodyType2D::Kinematic);
        nozzle = Empty("Nozzle", at + Vector3{0, -0.6f, 0}, sprayer);
        gauge = Empty("Gauge", at, sprayer)->AddComponent<Platform::Animator>();
        auto* script = sprayer->AddComponent<L::Level40Controller>();
        script->poisonPrefab = Template(true);
        script->poisonPoint = nozzle->GetTransform();
        script->poisonAnim = gauge;
        return script;
    }
    int Spawned(L::Level40Controller* script) {
        // Counts for the prefab the script holds now, so after a change of template the count
        // starts again from zero.
        return ObjectPoolExtensions::CountSpawned(script->poisonPrefab.Get());
    }
    GameObject* sprayer = nullptr;
    GameObject* nozzle = nullptr;
    Platform::Animator* gauge = nullptr;
};

TEST_F(SprayerTest, ThreeSecondsStillOverTheFigureSpawnThePoisonAndMovingRestartsTheWait) {
    BoundFigure({2, -6, 0});
    auto* script = Sprayer({-4, 5, 0});
    Seconds(2.0f);
    EXPECT_EQ(Spawned(script), 0);
    // The gauge shows the time left: 3 s less the 2 s already stood.
    EXPECT_NEAR(gauge->GetFloat("ChangeState"), 1.0f, 0.1f);

    sprayer->GetComponent<Platform::Rigidbody2D>()->SetPosition({2, 1.5f});
    Frames(2);
    EXPECT_NEAR(script->currentStandTime, 3.0f, 0.05f);
    // Together with the two frames above this stays just under 3 s; the next 30 frames take it
    // past.
    Seconds(2.8f);
    EXPECT_EQ(Spawned(script), 0);
    ASSERT_TRUE(RunUntil([&] { return Spawned(script) == 1; }, 30));
    EXPECT_EQ(Heard("Sounds/Spray"), 1);
    auto spawned = ObjectPoolExtensions::GetSpawned(script->poisonPrefab.Get());
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_NEAR(spawned[0]->GetTransform()->Position().x, 2.0f, 1e-3f);
    // The poison appears at the nozzle, 0.6 below the sprayer: 1.5 - 0.6 = 0.9.
    EXPECT_NEAR(spawned[0]->GetTransform()->Position().y, 0.9f, 1e-3f);
    auto* tags = spawned[0]->GetComponentInChildren<GP::ComponentTag>();
    ASSERT_NE(tags, nullptr);
    EXPECT_EQ(std::count(tags->Tags.begin(), tags->Tags.end(), "explosion"), 1);
    EXPECT_TRUE(spawned[0]->GetComponentInChildren<Platform::ParticleSystem>()->IsPlaying());
    // The column stretches down into him.
    ASSERT_TRUE(RunUntil([&] { return killed > 0; }, 8 * 60));
    Seconds(1.0f);
    EXPECT_EQ(killed, 1);
}

TEST_F(SprayerTest, AtTheOriginItSpawnsAtOnceAndAReusedPoisonCarriesExplosionAgain) {
    // No figure is bound here, so the wait does not depend on one being below. At the origin the
    // first frame already spawns, without the 3 s wait.
    auto* script = Sprayer({0, 0, 0});
    Frames(1);
    ASSERT_EQ(Spawned(script), 1);
    auto* first = ObjectPoolExtensions::GetSpawned(script->poisonPrefab.Get())[0];
    ObjectPoolExtensions::Recycle(first);
    Seconds(3.1f);
    ASSERT_EQ(Spawned(script), 1);
    auto* again = ObjectPoolExtensions::GetSpawned(script->poisonPrefab.Get())[0];
    EXPECT_EQ(again, first);
    auto& tags = again->GetComponentInChildren<GP::ComponentTag>()->Tags;
    // The pool hands back the same object with its tag list as it was, and each spawn adds the tag
    // again, so the second use holds it twice.
    EXPECT_EQ(std::count(tags.begin(), tags.end(), "explosion"), 2);

    // A poison without a tag list is spawned all the same.
    script->poisonPrefab = Template(false);
    Seconds(3.1f);
    EXPECT_EQ(Spawned(script), 1);
    // One spray for each spawn: the first, the reused one and the one without a tag list.
    EXPECT_EQ(Heard("Sounds/Spray"), 3);
}

}  // namespace
}  // namespace FigureTest
