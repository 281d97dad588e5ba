// The contact hazard level scripts, each on a small fixture made here beside the real figure.
#include <gtest/gtest.h>

#include "FigureFixture.h"
#include "game/Scripts/Gameplay/Level/Scripts/ContactHazardControllers.h"
#include "game/Scripts/Gameplay/Level/Utils.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace FigureTest {
namespace {

namespace L = GP::Level;

// Puts contact-driven scripts on small props, brings a body into contact with them and reads back
// what the scripts switched: colliders, flags, effects and the body type of hanging things. In the
// tests that bind the real figure, a kill arrives as a signal on the stage's bus, and the fixture
// counts it in `killed`. Those tests keep running frames after the contact, so that a second kill
// would show as 2. The scene has to be loaded before the bus can be reached, and a script's fields
// are set before the frame that brings its contact.
class ContactHazardTest : public FigureFixture {
protected:
    void SetUp() override {
        FigureFixture::SetUp();
        Bus().Subscribe<G::Signal::RagdollKilledSignal>(
            [this](const G::Signal::RagdollKilledSignal&) { ++killed; });
    }
    // A static box tagged "explosion", switched off: the blast a script switches on.
    Platform::BoxCollider2D* Blast(const std::string& name, Vector3 at, Platform::Vector2 size) {
        auto* go = Prop(name, at, size, {"explosion"});
        auto* box = go->GetComponent<Platform::BoxCollider2D>();
        // Prop leaves the collider enabled, so it is switched off here before a frame can run;
        // left on, the tagged box could kill a figure standing in it before the script acts.
        box->SetEnabled(false);
        return box;
    }
    Platform::ParticleSystem* Effect(const std::string& name) {
        return GameObject::Create(name)->AddComponent<Platform::ParticleSystem>();
    }
    int killed = 0;
};

TEST_F(ContactHazardTest, TheWaterMineBlastsTheFigureForFiveFramesAndKillsItOnce) {
    auto* figure = BoundFigure({0, -6, 0});
    Run("add_component_tag", figure, "agent");  // as the level rows tag it
    // The tag went on the root, but the hip is what gets asked: a bone has to be recognised
    // through the figure it belongs to, or the mine would ignore the contact.
    ASSERT_TRUE(GP::Level::Utils::IsAgent(Bone("hip")));
    auto* blast = Blast("MineBlast", {0, -5, 0}, {6, 6});
    auto* effect = Effect("Boom");
    // Both mines share one blast and one effect. If the crate set off the lone mine, the blast
    // would be seen enabled before the second mine exists.
    auto arm = [&](GameObject* mine) {
        auto* script = mine->AddComponent<L::WaterMineController>();
        script->explodeCollider = blast;
        script->explodeEffect = effect;
        return script;
    };
    // A crate that is not the figure changes nothing.
    auto* lone = arm(Prop("LoneMine", {8, -7, 0}, {1, 1}, {}, std::nullopt, true));
    Prop("Crate", {8, -4, 0}, {0.5f, 0.5f}, {}, Platform::RigidbodyType2D::Dynamic);
    Frames(60);
    EXPECT_FALSE(lone->exploded);
    EXPECT_FALSE(blast->Enabled());

    // A mine over the figure.
    auto* mine =
        Prop("Mine", Bone("hip")->GetTransform()->Position(), {1, 1}, {}, std::nullopt, true);
    auto* script = arm(mine);
    ASSERT_TRUE(RunUntil([&] { return blast->Enabled(); }, 10));
    EXPECT_TRUE(script->explodeEffect->IsPlaying());
    // `exploded` marks the end of the blast, not its start. First the blast collider goes on with
    // the flag still false; some frames later the flag is set, the collider is off again and the
    // mine is inactive.
    EXPECT_FALSE(script->exploded);
    ASSERT_TRUE(RunUntil([&] { return script->exploded; }, 10));
    EXPECT_FALSE(blast->Enabled());
    EXPECT_FALSE(mine->ActiveSelf());
    Frames(30);
    EXPECT_EQ(killed, 1);
}

TEST_F(ContactHazardTest, TheCarExplodesOnlyForTheTaggedFlame) {
    BoundFigure({0, -6, 0});
    auto* car = Prop("Car", {5, -6, 0}, {2, 1}, {}, Platform::RigidbodyType2D::Kinematic, true);
    auto* script = car->AddComponent<L::Level43Controller>();
    auto* body = Prop("CarBody", {5, -6, 0}, {2, 1});
    script->carCollider = body->GetComponent<Platform::BoxCollider2D>();
    script->carRender = body->AddComponent<Platform::SpriteRenderer>();
    // The box spans x -2 to 6 and y -8 to -2, so it reaches from the car at x 5 to the figure at x
    // 0.
    script->explodeCollider = Blast("CarBlast", {2, -5, 0}, {8, 6});
    auto* lighter =
        Prop("Lighter", {5, -2, 0}, {0.3f, 0.3f}, {}, Platform::RigidbodyType2D::Kinematic);
    script->lighter = lighter->GetComponent<Platform::Rigidbody2D>();
    script->explodeEffect = Effect("CarFire");

    // This flame has a tag too, just not the one the script wants, so the check covers more than
    // untagged props. It is moved to the car's centre before a frame runs and stays there.
    auto* plain = Prop("Flame", {9, -6, 0}, {0.5f, 0.5f}, {"framethrower"},
                       Platform::RigidbodyType2D::Kinematic);
    plain->GetTransform()->SetPosition({5, -6, 0});
    Frames(30);
    EXPECT_FALSE(script->isExploded);
    EXPECT_EQ(killed, 0);

    auto* flame = Prop("Flame43", {9, -6, 0}, {0.5f, 0.5f}, {"level43flame"},
                       Platform::RigidbodyType2D::Kinematic);
    flame->GetTransform()->SetPosition({5, -6, 0});
    ASSERT_TRUE(RunUntil([&] { return script->isExploded; }, 10));
    // These are read in the frame that first shows `isExploded`, so the whole change must be
    // complete by then. The lighter began kinematic, hanging in the air, and is now free to fall.
    EXPECT_FALSE(body->ActiveSelf());
    EXPECT_FALSE(script->carCollider->Enabled());
    EXPECT_TRUE(script->explodeCollider->Enabled());
    EXPECT_FALSE(script->lighter->IsKinematic());
    EXPECT_TRUE(script->explodeEffect->IsPlaying());
    // Unlike the mine's blast, this one is still on after the explosion. The extra frames check
    // that a figure lying in it, with its many bones, is counted as one death.
    Frames(30);
    EXPECT_EQ(killed, 1);
}

TEST_F(ContactHazardTest, TheSpringKicksEveryEntryAndTheTrapSnapsOnce) {
    auto* spring =
        Prop("Spring", {0, -7, 0}, {2, 0.5f}, {}, Platform::RigidbodyType2D::Static, true);
    auto* script = spring->AddComponent<L::SpringController>();
    auto* trapBox = Prop("SpringTrap", {0, -9, 0}, {2, 0.5f});
    script->trapCollider = trapBox->GetComponent<Platform::BoxCollider2D>();
    script->trapCollider->SetEnabled(false);
    auto* ball =
        Prop("Ball", {0, -3, 0}, {0.5f, 0.5f}, {"agent"}, Platform::RigidbodyType2D::Dynamic);
    auto* body = ball->GetComponent<Platform::Rigidbody2D>();
    body->mass = 100;  // 15 m/s from each kick: up and back within seconds
    int kicks = 0;
    float previous = 0;
    for (int i = 0; i < 600 && kicks < 2; ++i) {
        Frames(1);
        const float vy = body->Velocity().y;
        // Gravity only lowers vy between frames, so a rise of more than 10 in one frame stands for
        // a kick. Going from -8 to 7, for example, is a jump of 15 and counts once, because
        // `previous` is then 7.
        if (vy - previous > 10) ++kicks;
        previous = vy;
    }
    EXPECT_EQ(kicks, 2);
    EXPECT_TRUE(script->isTriggered);
    EXPECT_TRUE(script->trapCollider->Enabled());

    auto* jaw = GameObject::Create("Jaw");
    // The trap is solid, not a trigger like the spring, and the rock has no tag: plain contact
    // with a body is enough. The jaw is an empty object, since only its turn is checked here.
    auto* trap = Prop("Trap", {6, -7, 0}, {1, 0.5f});
    auto* snap = trap->AddComponent<L::Level3Controller>();
    snap->trap = jaw->GetTransform();
    Prop("Rock", {6, -4, 0}, {0.5f, 0.5f}, {}, Platform::RigidbodyType2D::Dynamic);
    ASSERT_TRUE(RunUntil([&] { return snap->isTriggered; }, 120));
    Seconds(0.3f);
    // The angle is expected as -100, not wrapped to 260.
    EXPECT_NEAR(jaw->GetTransform()->LocalEulerAngles().z, -100.0f, 0.5f);
}

TEST_F(ContactHazardTest, TheBullChargesAtTheRedClothOnce) {
    auto* pen = Prop("Pen", {0, 0, 0}, {2, 2}, {}, Platform::RigidbodyType2D::Static, true);
    auto* script = pen->AddComponent<L::Lv55Controller>();
    auto* bull = GameObject::Create("Bull");
    bull->GetTransform()->SetPosition({-6, 0, 0});
    auto* goal = GameObject::Create("BullGoal");
    goal->GetTransform()->SetPosition({4, 0, 0});
    script->bull = bull;
    script->bullMove = goal->GetTransform();
    Prop("Cloth", {0, 5, 0}, {0.5f, 0.5f}, {}, Platform::RigidbodyType2D::Dynamic);
    Seconds(1.0f);
    EXPECT_FALSE(script->isExploded);  // not the cloth
    // Same place, size and body type as the first cloth, and no tag on either. The name is the
    // only difference, so the script must go by the name.
    auto* cloth = Prop("KHANDO", {0, 5, 0}, {0.5f, 0.5f}, {}, Platform::RigidbodyType2D::Dynamic);
    ASSERT_TRUE(RunUntil([&] { return script->isExploded; }, 120));
    // The charge writes a log line containing "bulll", spelt just so; exactly one such line means
    // exactly one charge.
    EXPECT_EQ(Lines(Platform::ConsoleLevel::Log, "bulll"), 1u);
    Seconds(2.1f);
    EXPECT_NEAR(bull->GetTransform()->Position().x, 4.0f, 1e-3f);
    (void)cloth;
}

TEST_F(ContactHazardTest, ThePowerLineElectrifiesTheFirstWaterThatReachesIt) {
    auto* line = Prop("PowerLine", {5, 0, 0}, {1, 1}, {}, std::nullopt, true);
    auto* script = line->AddComponent<L::PowerOutController>();
    auto* dry =
        Prop("Dry", {5, 3, 0}, {0.5f, 0.5f}, {"draggable"}, Platform::RigidbodyType2D::Dynamic);
    // Once its centre is under -1, the top of the 0.5 box is under -0.75, below the line's lower
    // edge at -0.5. It has therefore passed right through without setting anything off.
    ASSERT_TRUE(RunUntil([&] { return dry->GetTransform()->Position().y < -1; }, 120));
    EXPECT_FALSE(script->isPlay);
    auto* water =
        Prop("Water", {5, 3, 0}, {0.5f, 0.5f}, {"water"}, Platform::RigidbodyType2D::Dynamic);
    ASSERT_TRUE(RunUntil([&] { return script->isPlay; }, 120));
    auto* tags = water->GetComponent<GP::ComponentTag>();
    EXPECT_TRUE(tags->HasTag("electrocuted"));
    EXPECT_TRUE(water->ActiveSelf());
    EXPECT_EQ(dry->GetComponent<GP::ComponentTag>()->HasTag("electrocuted"), false);
}

TEST_F(ContactHazardTest, ThePowerLineInThePuddleElectrocutesTheFigureStandingInIt) {
    auto* puddle = Prop("Puddle", {2, -7.9f, 0}, {4, 0.2f}, {"water"});
    BoundFigure({2, -6, 0});
    auto* cable =
        Prop("Cable", {-4, -2, 0}, {0.6f, 0.6f}, {}, Platform::RigidbodyType2D::Kinematic, true);
    auto* script = cable->AddComponent<L::PowerOutController>();
    Frames(30);
    EXPECT_EQ(killed, 0);
    // The 0.6 box now spans y -7.9 to -7.3, so it dips 0.1 into the puddle, whose top is at -7.8.
    cable->GetComponent<Platform::Rigidbody2D>()->SetPosition({2.5f, -7.6f});
    ASSERT_TRUE(RunUntil([&] { return script->isPlay; }, 10));
    EXPECT_TRUE(puddle->GetComponent<GP::ComponentTag>()->HasTag("electrocuted"));
    // The shock runs its 2 s before the blast.
    Seconds(1.8f);
    EXPECT_EQ(killed, 0);
    // The checks at 1.8 s and 2.4 s bracket the end of the shock, so a kill that comes too early
    // fails as well as one that never comes.
    Seconds(0.6f);
    EXPECT_EQ(killed, 1);
    Frames(60);
    EXPECT_EQ(killed, 1);
}

TEST_F(ContactHazardTest, TheDroneHittingTheBeamDropsTheBombOnTheFigure) {
    BoundFigure({3, -6, 0});
    Prop("Beam", {3, 3, 0}, {3, 0.3f});
    auto* bomb =
        Prop("Bomb", {3, 2.2f, 0}, {1, 1}, {"explosion"}, Platform::RigidbodyType2D::Kinematic);
    auto* drone = Prop("Drone", {-3.5f, 5, 0}, {1.6f, 0.6f}, {"draggable"},
                       Platform::RigidbodyType2D::Dynamic);
    auto* body = drone->GetComponent<Platform::Rigidbody2D>();
    // Without gravity the dynamic drone hovers where it was put, so it cannot touch anything
    // during the first 30 frames.
    body->gravityScale = 0;
    auto* script = drone->AddComponent<L::DronExplosion>();
    script->explosionEffect = Effect("DroneFx");
    script->rb = bomb->GetComponent<Platform::Rigidbody2D>();
    Frames(30);
    EXPECT_FALSE(script->isExploded);
    EXPECT_TRUE(script->rb->IsKinematic());

    // At y 3.3 the drone's underside is at 3.0: inside the beam, whose top is 3.15, but clear of
    // the bomb, whose top is 2.7. The beam alone can set it off.
    body->SetPosition({3, 3.3f});  // into the beam
    ASSERT_TRUE(RunUntil([&] { return script->isExploded; }, 10));
    EXPECT_FALSE(drone->ActiveSelf());
    EXPECT_TRUE(drone->GetComponent<GP::ComponentTag>()->Tags.empty());
    EXPECT_TRUE(script->explosionEffect->IsPlaying());
    // The effect was created without a position, so an x near 3 shows that the script moved it to
    // the crash.
    EXPECT_NEAR(script->explosionEffect->GetTransform()->Position().x, 3.0f, 0.2f);
    EXPECT_FALSE(script->rb->IsKinematic());
    ASSERT_TRUE(RunUntil([&] { return killed > 0; }, 120));
    Frames(30);
    EXPECT_EQ(killed, 1);
}

// Sets the bound figure down at `at`: moving its root teleports the bones with it.
void PutFigure(GameObject* figure, Vector3 at) {
    figure->GetTransform()->SetPosition(at);
}

TEST_F(ContactHazardTest, TheFigureDroppedOnThePlateIsCaughtByTheJaw) {
    auto* plate = Prop("TrapPlate", {0, -7.85f, 0}, {3, 0.3f});
    auto* figure = BoundFigure({4.5f, -6, 0});
    Run("add_component_tag", figure, "agent");
    // The jaw hinges at the plate's left end; open it leans up-left, shut it lies flat.
    auto* hinge = GameObject::Create("JawHinge");
    // The script turns the jaw to a local -100 degrees. With the hinge at 100 that adds up to 0,
    // which is flat; changing one angle means changing the other.
    hinge->GetTransform()->SetPositionAndRotation({-1.5f, -7.6f, 0}, {0, 0, 100});
    auto* jaw = Prop("Jaw", {-1.5f, -7.6f, 0}, {3, 0.8f}, {"explosion"},
                     Platform::RigidbodyType2D::Kinematic);
    jaw->GetTransform()->SetParent(hinge->GetTransform());
    jaw->GetTransform()->SetLocalEulerAngles({0, 0, 0});
    // The offset is half the box's size, which puts the pivot at its lower left corner. Shut, the
    // jaw covers x -1.5 to 1.5 and y -7.6 to -6.8, just above the plate.
    jaw->GetComponent<Platform::BoxCollider2D>()->offset = {1.5f, 0.4f};
    auto* script = plate->AddComponent<L::Level3Controller>();
    script->trap = jaw->GetTransform();
    Frames(30);
    EXPECT_FALSE(script->isTriggered);
    EXPECT_EQ(killed, 0);

    PutFigure(figure, {0.3f, -5, 0});
    ASSERT_TRUE(RunUntil([&] { return script->isTriggered; }, 120));
    ASSERT_TRUE(RunUntil([&] { return killed > 0; }, 60));
    Frames(30);
    EXPECT_EQ(killed, 1);
}

TEST_F(ContactHazardTest, TheSpringFlingsTheFigureIntoTheSpikes) {
    auto* spring =
        Prop("Spring", {2, -7.6f, 0}, {1.6f, 0.8f}, {}, Platform::RigidbodyType2D::Static, true);
    // The underside of the spikes is at 6.3 and the top of the spring at -7.2, so only a figure
    // thrown high can be killed by them.
    auto* spikes = Prop("CeilingSpikes", {2, 7.3f, 0}, {5, 2}, {"explosion"});
    spikes->GetComponent<Platform::BoxCollider2D>()->SetEnabled(false);
    auto* figure = BoundFigure({-3.5f, -6, 0});
    Run("add_component_tag", figure, "agent");
    auto* script = spring->AddComponent<L::SpringController>();
    script->trapCollider = spikes->GetComponent<Platform::BoxCollider2D>();
    Frames(30);
    EXPECT_FALSE(script->isTriggered);

    PutFigure(figure, {2, -4, 0});
    ASSERT_TRUE(RunUntil([&] { return script->isTriggered; }, 120));
    EXPECT_TRUE(script->trapCollider->Enabled());
    ASSERT_TRUE(RunUntil([&] { return killed > 0; }, 120));
    Frames(30);
    EXPECT_EQ(killed, 1);
}

TEST_F(ContactHazardTest, TheBullChargesThroughTheFigure) {
    BoundFigure({2.5f, -6, 0});
    auto* bull = Prop("Bull", {-4, -6.8f, 0}, {2.6f, 1.6f}, {"explosion"},
                      Platform::RigidbodyType2D::Kinematic);
    auto* end = GameObject::Create("BullEnd");
    end->GetTransform()->SetPosition({6.5f, -6.8f, 0});
    auto* zone = Prop("BullZone", {-2, -6, 0}, {1.5f, 3}, {}, std::nullopt, true);
    auto* script = zone->AddComponent<L::Lv55Controller>();
    script->bull = bull;
    script->bullMove = end->GetTransform();
    auto* cloth =
        Prop("KHANDO", {4, 2, 0}, {1, 1.2f}, {"draggable"}, Platform::RigidbodyType2D::Kinematic);
    Frames(30);
    EXPECT_EQ(killed, 0);
    // This is the centre of the zone. The cloth is kinematic and hung at y 2 until now, so the
    // charge starts when the test chooses.
    cloth->GetComponent<Platform::Rigidbody2D>()->SetPosition({-2, -6});
    ASSERT_TRUE(RunUntil([&] { return script->isExploded; }, 10));
    ASSERT_TRUE(RunUntil([&] { return killed > 0; }, 150));
    Frames(30);
    EXPECT_EQ(killed, 1);
}

}  // namespace
}  // namespace FigureTest
