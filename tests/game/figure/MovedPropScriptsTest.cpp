// The level scripts that watch their props every frame, each on a small fixture made here
// beside the real figure.
#include <gtest/gtest.h>

#include <algorithm>

#include "FigureFixture.h"
#include "game/Scripts/Gameplay/Level/Scripts/MovedPropControllers.h"
#include "platform/engine/Layers.h"
#include "platform/render/ParticleSystem.h"

namespace FigureTest {
namespace {

namespace L = GP::Level;

// Drives four level scripts the same way: build the props, wire them into the script's fields,
// move the watched prop with SetPosition, step frames and look at the script's flag and what
// followed. The journal and the two signal counters are shared by all the tests, and exact counts
// are what show that a sequence ran once and not twice. Props are wired before the first frame is
// stepped, and the figure is bound before the prop is moved. Waits go on after a kill or a
// trigger, so that a late repeat would still be counted.
class MovedPropTest : public FigureFixture {
protected:
    void SetUp() override {
        FigureFixture::SetUp();
        // The paths given here are the very strings the tests pass to Heard.
        sounds->Deserialize(
            "Id,Value\n10,Sounds/Explosion\n18,Sounds/Slash\n20,Sounds/Siren\n23,Sounds/Acid\n"
            "33,Sounds/Rockets\n");
        Bus().Subscribe<G::Signal::RagdollKilledSignal>(
            [this](const G::Signal::RagdollKilledSignal&) { ++killed; });
        Bus().Subscribe<G::Signal::HiddenUISignal>([this] { ++hidden; });
    }
    Platform::ParticleSystem* Effect(const std::string& name) {
        return GameObject::Create(name)->AddComponent<Platform::ParticleSystem>();
    }
    GameObject* Empty(const std::string& name, Vector3 at) {
        auto* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(at);
        return go;
    }
    // A pit whose pivot is at its bottom: a static box child of `size` with a tag list (empty
    // unless given), above the pivot, so that scaling the pit's y raises its top.
    GameObject* Pit(const std::string& name, Vector3 bottom, Platform::Vector2 size,
                    std::vector<std::string> tags) {
        // The body is placed in world coordinates and only then parented to the pivot. For the
        // acid, bottom -9.5 and height 1 put the body's centre at -9 and its top at -8.5; with the
        // pit's y scale at 2 the bottom stays and the top reaches -7.5.
        auto* pit = Empty(name, bottom);
        auto* body = Prop(name + "Body", bottom + Vector3{0, size.y / 2, 0}, size, std::move(tags));
        // A pit made without tags must still carry the component, since the poison test looks it
        // up among the children and asks it for a tag.
        if (!body->GetComponent<GP::ComponentTag>()) body->AddComponent<GP::ComponentTag>();
        body->GetTransform()->SetParent(pit->GetTransform());
        return pit;
    }
    // Matches whole journal entries, so neither other entries nor clips with a longer name are
    // counted.
    int Heard(const std::string& clip) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), "sound " + clip));
    }
    int killed = 0;
    int hidden = 0;
};

TEST_F(MovedPropTest, ThePoisonIsThrownOnceTheCoverIsPastFiveEvenWhilePausedAndRisesIntoTheFigure) {
    BoundFigure({0, -6, 0});
    // Starting at x = 0 makes the cover's position and its distance moved the same number.
    auto* cover = Empty("Cover", {0, 0, 0});
    auto* script = cover->AddComponent<L::PoisonPoolController>();
    // The acid's top is half a unit under his feet; doubled, it is half a unit over them.
    auto* acid = Pit("Acid", {0, -9.5f, 0}, {4, 1}, {});
    auto* tags = acid->GetComponentInChildren<GP::ComponentTag>();
    script->poison = acid->GetTransform();
    script->poisonEffect = Effect("Fumes");

    PlayState()->IsGamePause = true;  // its own callback runs on
    // The limit is strict on both sides: exactly 5 or -5 must not throw, while 5.01 does so within
    // one frame.
    for (float x : {5.0f, -5.0f}) {
        cover->GetTransform()->SetPosition({x, 0, 0});
        Frames(5);
        EXPECT_FALSE(script->isThrow) << x;
    }
    cover->GetTransform()->SetPosition({5.01f, 0, 0});
    Frames(1);
    EXPECT_TRUE(script->isThrow);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(Heard("Sounds/Acid"), 1);
    // The pit was made with no tags, so this one has been added by the throw.
    EXPECT_TRUE(tags->HasTag("explosion"));
    EXPECT_TRUE(script->poisonEffect->IsPlaying());
    PlayState()->IsGamePause = false;
    // Past the limit on the other side as well; the counts below must stay at one.
    cover->GetTransform()->SetPosition({-6, 0, 0});
    Seconds(2.6f);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(Heard("Sounds/Acid"), 1);
    EXPECT_NEAR(acid->GetTransform()->LocalScale().y, 2.0f, 1e-3f);
    Frames(30);
    EXPECT_EQ(killed, 1);
}

// Each screw is paired with the half on its own side: pulling it hides that half and lets the
// opposite one fall. Tests call Build first, as SetUp does not.
class SignboardTest : public MovedPropTest {
protected:
    // The board over the figure's head, held by a screw at either end.
    void Build() {
        BoundFigure({0, -6, 0});
        auto* board = Empty("Board", {0, 2, 0});
        script = board->AddComponent<L::Level38Controller>();
        render = Empty("BoardRender", {0, 2, 0});
        left = Empty("ScrewLeft", {-2.8f, 2, 0});
        right = Empty("ScrewRight", {2.8f, 2, 0});
        // The halves span x from -3 to 0 and from 0 to 3. Being kinematic, they hang in place
        // until the script makes one dynamic.
        leftHalf = Prop("LeftHalf", {-1.5f, 2, 0}, {3, 2}, {"explosion"},
                        Platform::RigidbodyType2D::Kinematic);
        rightHalf = Prop("RightHalf", {1.5f, 2, 0}, {3, 2}, {"explosion"},
                         Platform::RigidbodyType2D::Kinematic);
        script->signboardRender = render->GetTransform();
        script->screwsLeft = left->GetTransform();
        script->screwsRight = right->GetTransform();
        script->signboardLeft = leftHalf->GetComponent<Platform::Rigidbody2D>();
        script->signboardRight = rightHalf->GetComponent<Platform::Rigidbody2D>();
        // Lets the script run with the screws at rest, at 2.8 either side, before a test moves
        // them.
        Frames(2);
    }
    L::Level38Controller* script = nullptr;
    GameObject* render = nullptr;
    GameObject* left = nullptr;
    GameObject* right = nullptr;
    GameObject* leftHalf = nullptr;
    GameObject* rightHalf = nullptr;
};

TEST_F(SignboardTest, PullingOneScrewDropsTheOtherHalfOnTheFigure) {
    Build();
    // Moved from -2.8 to -3.25, which is 0.45.
    left->GetTransform()->SetPosition({-3.25f, 2, 0});  // under half a unit: holds
    Frames(3);
    EXPECT_FALSE(script->isSlash);
    left->GetTransform()->SetPosition({-4.5f, 3, 0});
    Frames(1);
    EXPECT_TRUE(script->isSlash);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(Heard("Sounds/Slash"), 1);
    EXPECT_FALSE(render->ActiveSelf());
    EXPECT_FALSE(leftHalf->ActiveSelf());
    EXPECT_TRUE(rightHalf->ActiveSelf());
    EXPECT_FALSE(script->signboardRight->IsKinematic());
    // 2.2 from its rest, far enough to slash had the left screw not done so already.
    right->GetTransform()->SetPosition({5, 2, 0});  // slashed once only
    ASSERT_TRUE(RunUntil([&] { return killed > 0; }, 180));
    Frames(30);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(Heard("Sounds/Slash"), 1);
}

TEST_F(SignboardTest, BothScrewsPulledInOneFrameEvenWhilePausedSlashBothHalves) {
    Build();
    PlayState()->IsGamePause = true;
    left->GetTransform()->SetPosition({-4, 2, 0});
    right->GetTransform()->SetPosition({4, 2, 0});
    Frames(1);
    EXPECT_TRUE(script->isSlash);
    // One signal and one sound for each screw: the first pull must not block the second within the
    // same frame, though it does in later frames. Each pull hides its own half, so neither is left
    // to fall.
    EXPECT_EQ(hidden, 2);
    EXPECT_EQ(Heard("Sounds/Slash"), 2);
    EXPECT_FALSE(render->ActiveSelf());
    EXPECT_FALSE(leftHalf->ActiveSelf());
    EXPECT_FALSE(rightHalf->ActiveSelf());
    Frames(5);
    EXPECT_EQ(hidden, 2);
}

TEST_F(MovedPropTest, TheCrosshairOverAnyBoneCallsTheRocketsOnce) {
    BoundFigure({0, -6, 0});
    const int agentLayer = Platform::LayerMask::NameToLayer("Agent");
    ASSERT_GE(agentLayer, 0);
    ASSERT_EQ(Bone("hip")->Layer(), agentLayer);
    auto* cross = Prop("Crosshair", {6, 4, 0}, {0.2f, 0.2f}, {"draggable"},
                       Platform::RigidbodyType2D::Kinematic, true);
    auto* script = cross->AddComponent<L::Level36CrossHair>();
    auto* rockets = Empty("Rockets", {0, 8, 0});
    auto* rocketsRender = Empty("RocketsRender", {0, 8, 0});
    rocketsRender->GetTransform()->SetParent(rockets->GetTransform());
    auto* blast = Prop("RocketBlast", {0, -5, 0}, {6, 6}, {"explosion"});
    // The 6 by 6 box centred at y = -5 already covers the standing figure, so it has to stay off
    // until the rockets land.
    blast->GetComponent<Platform::BoxCollider2D>()->SetEnabled(false);
    script->rockets = rockets->GetTransform();
    script->rocketsRender = rocketsRender->GetTransform();
    script->explodeCollider = blast->GetComponent<Platform::BoxCollider2D>();
    script->explodeEffect = Effect("RocketFire");
    Frames(10);
    EXPECT_FALSE(script->callFire);  // over nothing of the figure

    PlayState()->IsGamePause = true;  // the physics-step callback runs on
    // The head sets off the call. At the hip callFire is already true, so that pass serves the
    // counts below, which must still be one.
    for (const char* bone : {"head", "hip"}) {
        // The middle of the bone's collider (the head's circle sits off its pivot).
        Platform::Collider2D* collider = nullptr;
        for (auto* c : Bone(bone)->GetComponents<Platform::Collider2D>())
            if (!collider && c->Enabled()) collider = c;
        ASSERT_NE(collider, nullptr) << bone;
        // The offset is in the bone's own space, so it goes through the bone's transform to give a
        // world point.
        const auto at =
            Bone(bone)->GetTransform()->TransformPoint({collider->offset.x, collider->offset.y, 0});
        ASSERT_TRUE(collider->OverlapPoint({at.x, at.y})) << bone;
        cross->GetTransform()->SetPosition(at);
        // Several frames, because the check runs on the physics step and a single frame need not
        // contain one.
        Frames(3);
        EXPECT_TRUE(script->callFire) << bone;
    }
    PlayState()->IsGamePause = false;
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(Heard("Sounds/Siren"), 1);
    EXPECT_EQ(Heard("Sounds/Rockets"), 1);
    EXPECT_FALSE(cross->GetComponent<GP::ComponentTag>()->HasTag("draggable"));
    // Brackets the landing: the blast is still off after 1.4 s and on by 1.7 s, with the rockets
    // down from y = 8 to -5.
    Seconds(1.4f);
    EXPECT_FALSE(script->explodeCollider->Enabled());
    Seconds(0.3f);
    EXPECT_NEAR(rockets->GetTransform()->Position().y, -5.0f, 1e-3f);
    EXPECT_TRUE(script->explodeCollider->Enabled());
    EXPECT_TRUE(script->explodeEffect->IsPlaying());
    EXPECT_FALSE(rocketsRender->ActiveSelf());
    Frames(30);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(hidden, 1);
}

TEST_F(MovedPropTest, TheMagmaRisesOnceTheLidMovesBeyondHalfAUnitUnlessPaused) {
    // Made before the figure, who stands on it: its top is at -3 + 0.25 = -2.75, two units under
    // his pivot at -0.75.
    auto* floor = Prop("Floor", {0, -3, 0}, {7, 0.5f});
    BoundFigure({1.5f, -0.75f, 0});
    auto* script = floor->AddComponent<L::Lv57Controller>();
    auto* lid = Empty("Lid", {-2.5f, -2.35f, 0});
    auto* magma = Pit("Magma", {0, -10, 0}, {12, 1}, {"explosion"});
    script->magmaCover = lid->GetTransform();
    script->magma = magma;
    script->magmaEffect = Effect("Lava");
    // The lid has to be seen at rest first, as its later moves are measured from x = -2.5.
    Frames(2);
    lid->GetTransform()->SetPosition({-2, -2.35f, 0});  // exactly half a unit: holds
    Frames(3);
    EXPECT_FALSE(script->isTrigger);
    PlayState()->IsGamePause = true;
    // A full unit from rest, yet held back by the pause. The lid is not moved again, so the
    // trigger one frame after the pause ends shows that the move was not lost.
    lid->GetTransform()->SetPosition({-1.5f, -2.35f, 0});
    Frames(3);
    EXPECT_FALSE(script->isTrigger);
    PlayState()->IsGamePause = false;
    Frames(1);
    EXPECT_TRUE(script->isTrigger);
    EXPECT_EQ(hidden, 1);
    // With the floor's box off, nothing holds the figure above the magma.
    EXPECT_FALSE(floor->GetComponent<Platform::BoxCollider2D>()->Enabled());
    EXPECT_TRUE(script->magmaEffect->IsPlaying());
    ASSERT_TRUE(RunUntil([&] { return killed > 0; }, 240));
    Seconds(3.1f);
    // The pit grows from its bottom at -10, so at scale 19 its top stands at 9.
    EXPECT_NEAR(magma->GetTransform()->LocalScale().y, 19.0f, 1e-3f);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(hidden, 1);
}

}  // namespace
}  // namespace FigureTest
