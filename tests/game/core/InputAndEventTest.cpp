// The tap and drag systems on a scripted pointer, and the events they drive, on small props:
// taps by length, drags from the press frame, the order of the two systems, first-tap events,
// drags over UI, the drag events' moves and a dragged kinematic prop hitting a body.
#include <gmock/gmock.h>

#include "CatalogueFixture.h"
#include "game/Scripts/Gameplay/Level/LevelScriptHooks.h"
#include "platform/physics/PhysicsEvents2D.h"
#include "platform/render/SpriteRenderer.h"

namespace CatalogueTest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace S = G::Signal;

// Turns the input signals into text lines such as "tap:Button" in the order they fire, so a test
// can compare whole sequences and catch extra signals as well as missing ones.
class InputAndEventTest : public CatalogueFixture {
protected:
    // The base set-up runs first, and the subscriptions go on its bus before the test body starts,
    // so no signal of the test itself is missed.
    void SetUp() override {
        CatalogueFixture::SetUp();
        auto& bus = Bus();
        bus.Subscribe<S::PlayerTapSignal>(
            [this](const S::PlayerTapSignal& s) { Note("tap", s.GameObject.Get()); });
        // This signal is for a tap on no object, so its line carries no name; the world point is
        // kept separately and holds the latest such tap only.
        bus.Subscribe<S::PlayerTapNullSignal>([this](const S::PlayerTapNullSignal& s) {
            log.push_back("tapnull");
            nullPoint = s.WorldPosition;
        });
        bus.Subscribe<S::PlayerBeginDragSignal>(
            [this](const S::PlayerBeginDragSignal& s) { Note("begin", s.GameObject.Get()); });
        bus.Subscribe<S::PlayerDragSignal>(
            [this](const S::PlayerDragSignal& s) { Note("drag", s.GameObject.Get()); });
        bus.Subscribe<S::PlayerEndDragSignal>(
            [this](const S::PlayerEndDragSignal& s) { Note("end", s.GameObject.Get()); });
        bus.Subscribe<S::HiddenUISignal>([this] { log.push_back("hide"); });
        bus.Subscribe<S::UnHiddenUISignal>([this] { log.push_back("show"); });
    }
    // A signal whose object is null is logged with "-", so it still leaves a line and does not
    // crash the test.
    void Note(const std::string& what, GameObject* go) {
        log.push_back(what + ":" + (go ? go->Name() : "-"));
    }
    // The notes without the per-frame drag lines.
    std::vector<std::string> Steps() const {
        // The number of drag lines depends on how many frames a press lasts. Leaving them out lets
        // a test compare begin, end, tap and HUD lines exactly; rfind from position 0 matches the
        // prefix only.
        std::vector<std::string> steps;
        for (auto& line : log)
            if (line.rfind("drag:", 0) != 0) steps.push_back(line);
        return steps;
    }
    // Counts whole lines, so "tap:Button" does not match a longer object name that starts the same
    // way.
    size_t Count(const std::string& line) const {
        return static_cast<size_t>(std::count(log.begin(), log.end(), line));
    }
    // Frames of a held press at 60 frames a second.
    int FramesFor(float seconds) const { return static_cast<int>(seconds * 60.0f); }

    // Grows from SetUp on; a test that starts a new scenario clears it first.
    std::vector<std::string> log;
    Platform::Vector2 nullPoint;
};

TEST_F(InputAndEventTest, AShortPressTapsATapObjectOnReleaseAndALongOneDoesNot) {
    Prop("Button", {1, 1, 0}, {"tap"});
    Prop("Plain", {-2, 1, 0}, {"tapmine"});
    // Three frames are 0.05 s, a short press. The empty log afterwards shows that the tap is
    // decided at the release and not at the press.
    Press({1, 1, 0});
    Frames(3);
    EXPECT_THAT(log, IsEmpty());  // nothing before the release
    Release();
    Frames(1);
    EXPECT_THAT(Steps(), ElementsAre("tap:Button"));

    // 0.5 s is 30 frames, longer than the tap threshold, so the count stays at 1 from the first
    // press.
    Tap({1, 1, 0}, FramesFor(0.5f));
    EXPECT_EQ(Count("tap:Button"), 1u);
    // Without "tap" nothing fires, and the next short press is timed from 0.
    Tap({-2, 1, 0});
    Tap({1, 1, 0});
    // Plain is hit but lacks the "tap" tag, and the list shows neither a tap nor a "tapnull" for
    // it: an object without the tag is not treated as empty space.
    EXPECT_THAT(Steps(), ElementsAre("tap:Button", "tap:Button"));
    // The threshold was copied when the scene started; changing the table now changes nothing.
    misc->TapThreshold = 0;
    Tap({1, 1, 0});
    EXPECT_EQ(Count("tap:Button"), 3u);
    // Empty space: the world point of the tap.
    Tap({3, -2, 0});
    EXPECT_EQ(Count("tapnull"), 1u);
    EXPECT_NEAR(nullPoint.x, 3, 0.02);
    EXPECT_NEAR(nullPoint.y, -2, 0.02);
}

TEST_F(InputAndEventTest, APressOnADraggableBeginsInThePressFrameAndEndsBeforeTheTap) {
    Prop("Crate", {0, 0, 0}, {"draggable", "tap"});
    Press({0, 0, 0});
    Frames(1);
    // The full log is compared here, drag line included, to pin that the press frame raises both
    // the begin and the first drag.
    EXPECT_THAT(log, ElementsAre("begin:Crate", "drag:Crate"));
    Release();
    Frames(1);
    // The end comes before the tap in the release frame, so whatever reacts to the tap finds the
    // drag already finished.
    EXPECT_THAT(Steps(), ElementsAre("begin:Crate", "end:Crate", "tap:Crate"));

    // Released over another object (no event moves this one): the end names the pressed one.
    log.clear();
    // Nothing moves an "agent_draggable" prop here, so Limb stays at x 0 while the pointer goes to
    // x 3. That separates the object remembered from the press from the one under the pointer at
    // the release.
    Prop("Limb", {0, -3, 0}, {"agent_draggable", "tap"});
    Prop("Wall", {3, -3, 0}, {"tap"});
    Press({0, -3, 0});
    Frames(1);
    MoveTo({3, -3, 0});
    Frames(1);
    Release();
    Frames(1);
    // The press lasted two frames, short enough for a tap. The end uses the remembered Limb, while
    // the tap goes to Wall, the object under the pointer when it is released.
    EXPECT_THAT(Steps(), ElementsAre("begin:Limb", "end:Limb", "tap:Wall"));

    // A long press drags whatever its length, and fires no tap.
    log.clear();
    Prop("Sack", {-3, 0, 0}, {"draggable", "tap"});
    Tap({-3, 0, 0}, FramesFor(0.6f));
    EXPECT_THAT(Steps(), ElementsAre("begin:Sack", "end:Sack"));
    // 0.6 s is 36 frames with about one drag line each; asking for more than 30 leaves room for
    // the first and last frames.
    EXPECT_GT(Count("drag:Sack"), 30u);
}

TEST_F(InputAndEventTest, ADragThatStartsOverUiIsIgnored) {
    Prop("Crate", {0, 0, 0}, {"draggable", "tap"});
    auto* blocker = GameObject::Find("Canvas")->GetTransform()->Find("Blocker")->GetGameObject();
    blocker->SetActive(true);
    // A frame passes after each switch of the blocker, so the press comes in a later frame than
    // the change.
    Frames(1);
    Tap({0, 0, 0}, 3);
    // The whole log is empty, without even a "tapnull": a press that starts over UI is dropped and
    // not taken as a tap on empty space.
    EXPECT_THAT(log, IsEmpty());
    blocker->SetActive(false);
    Frames(1);
    // The same press at the same point works once the blocker is off, so it was the blocker, and
    // not the crate's set-up, that held it back.
    Tap({0, 0, 0}, 3);
    EXPECT_THAT(Steps(), ElementsAre("begin:Crate", "end:Crate", "tap:Crate"));
}

TEST_F(InputAndEventTest, DragEventsMoveByThePointerKeepingTheirAxis) {
    auto* crate = Prop("Crate", {1, 1, 0}, {"draggable"});
    Press({1.5f, 1.5f, 0});  // grabbed off-centre: the offset is kept
    Frames(1);
    MoveTo({3.5f, 0.5f, 0});
    Frames(1);
    // The crate at (1, 1) is grabbed at (1.5, 1.5), an offset of -0.5 on both axes. The pointer at
    // (3.5, 0.5) therefore puts it at (3, 0).
    EXPECT_NEAR(crate->GetTransform()->Position().x, 3.0f, 0.02);
    EXPECT_NEAR(crate->GetTransform()->Position().y, 0.0f, 0.02);
    Release();
    Frames(1);
    MoveTo({0, 0, 0});
    Frames(1);
    // The pointer has gone back to 0 after the release, and the crate stays at 3: the drag event
    // has let go of it.
    EXPECT_NEAR(crate->GetTransform()->Position().x, 3.0f, 0.02);

    // "draggable" and "draghorizontal": the later event wins, so x only.
    auto* rail = Prop("Rail", {-2, 2, 0}, {"draggable", "draghorizontal"});
    Press({-2, 2, 0});
    Frames(1);
    MoveTo({-1, -1, 0});
    Frames(1);
    EXPECT_NEAR(rail->GetTransform()->Position().x, -1.0f, 0.02);
    // The pointer went down to y -1, but the rail keeps its 2. The kept axis gets the tighter
    // tolerance because its final value does not come from the pointer.
    EXPECT_NEAR(rail->GetTransform()->Position().y, 2.0f, 1e-4);
    Release();
    Frames(1);

    // The mirror case: the pointer goes from (-2, -3) to (0, -1), and the lift takes the y of -1
    // but keeps its x of -2.
    auto* lift = Prop("Lift", {-2, -3, 0}, {"draggable", "dragvertical"});
    Press({-2, -3, 0});
    Frames(1);
    MoveTo({0, -1, 0});
    Frames(1);
    EXPECT_NEAR(lift->GetTransform()->Position().x, -2.0f, 1e-4);
    EXPECT_NEAR(lift->GetTransform()->Position().y, -1.0f, 0.02);
    Release();
    Frames(1);
}

TEST_F(InputAndEventTest, ThePoisonCoverIsLiftedOnceByItsFirstGrab) {
    auto* cover = Prop("Cover", {0, -3, 0}, {"draggable", "draghorizontalpoison"});
    Press({0, -3, 0});
    Frames(1);
    MoveTo({1, -3, 0});
    Frames(1);
    EXPECT_NEAR(cover->GetTransform()->Position().x, 1.0f, 0.02);
    // The pointer stayed at y -3, so the rise from -3 to -2 comes from the grab itself and not
    // from the move.
    EXPECT_NEAR(cover->GetTransform()->Position().y, -2.0f, 1e-4);
    Release();
    Frames(1);
    // The second press has to aim at y -2, where the cover lies after its lift.
    Press({1, -2, 0});
    Frames(1);
    MoveTo({2, -4, 0});
    Frames(1);
    EXPECT_NEAR(cover->GetTransform()->Position().x, 2.0f, 0.02);
    // A second lift would give -1 and following the pointer would give -4. Staying at -2 shows
    // that the lift happens once and that the pointer's y is ignored.
    EXPECT_NEAR(cover->GetTransform()->Position().y, -2.0f, 1e-4);
    Release();
    Frames(1);
}

// A script that only counts its shots; the event reaches it as a component of the dragged object.
class LaserGun : public Platform::Component, public GP::ILevel54Controller {
public:
    void OnShot() override { ++shots; }
    int shots = 0;
};

// Records the start and end calls in order, so a missing, doubled or swapped call shows in the
// list.
class Sword : public Platform::Component, public GP::ISwordController {
public:
    void OnBeginDrag() override { calls.push_back("begin"); }
    void OnEndDrag() override { calls.push_back("end"); }
    std::vector<std::string> calls;
};

TEST_F(InputAndEventTest, TheLaserGunFiresOnlyWhenReleasedWhereItWasPressed) {
    auto* gun = Prop("Gun", {0, 0, 0}, {"draggable", "draglazegun"});
    auto* shots = gun->AddComponent<LaserGun>();
    // Pressed and released at the same point, though 0.2 off the gun's centre: what counts is that
    // the pointer did not travel, not that it hit the middle.
    Tap({0.2f, 0, 0}, 3);
    EXPECT_EQ(shots->shots, 1);
    Press({0, 0, 0});
    Frames(1);
    MoveTo({2, 0, 0});
    Frames(2);
    Release();
    Frames(1);
    // The count is still 1 after a release two units away. The position checked next shows that
    // the gun was really dragged, so the missing shot is not due to a press that missed it.
    EXPECT_EQ(shots->shots, 1);
    EXPECT_NEAR(gun->GetTransform()->Position().x, 2.0f, 0.02);
}

TEST_F(InputAndEventTest, TheSwordFollowsThePointerAndHearsItsDrag) {
    auto* blade = Prop("Blade", {0, 0, 0}, {"draggable", "dragsword"});
    auto* sword = blade->AddComponent<Sword>();
    Press({0.3f, 0.3f, 0});
    Frames(1);
    MoveTo({2, 1, 0});
    Frames(1);
    // The blade is grabbed 0.3 off-centre on both axes. With the offset kept, as for a plain
    // draggable, it would stand at (1.7, 0.7); this event puts its centre on the pointer at (2,
    // 1).
    EXPECT_NEAR(blade->GetTransform()->Position().x, 2.0f, 0.02);  // no grab offset
    EXPECT_NEAR(blade->GetTransform()->Position().y, 1.0f, 0.02);
    Release();
    Frames(1);
    EXPECT_THAT(sword->calls, ElementsAre("begin", "end"));
}

// A stand-in level script for every tap event.
class Script : public Platform::Component,
               public GP::ITankController,
               public GP::IBowController,
               public GP::ILevel30Controller,
               public GP::ILv59Controller,
               public GP::ILv58Controller,
               public GP::ILv50Controller,
               public GP::ILv44Controller,
               public GP::ILevel35Controller,
               public GP::ILighterController,
               public GP::IMineController,
               public GP::IMountainBreaker,
               public GP::IPumpController,
               public GP::ILv60FireController,
               public GP::ILevel45Controller,
               public GP::ILv48Controller {
public:
    // Each override records its own name, so a tap event that calls the wrong interface fails the
    // comparison instead of passing as just some call.
    void TankShot() override { calls.push_back("TankShot"); }
    void BowShot() override { calls.push_back("BowShot"); }
    void OnTapButtress() override { calls.push_back("OnTapButtress"); }
    void OnDrop() override { calls.push_back("OnDrop"); }
    void OnDragBlade() override { calls.push_back("OnDragBlade"); }
    void OnClickGrenade() override { calls.push_back("OnClickGrenade"); }
    void OnTapIce() override { calls.push_back("OnTapIce"); }
    void StartObstacles() override { calls.push_back("StartObstacles"); }
    // The lighter's and the spaceship's operations share a name.
    void OnTap() override { calls.push_back("OnTap"); }
    void EnableMine() override { calls.push_back("EnableMine"); }
    void PickAxeAttack() override { calls.push_back("PickAxeAttack"); }
    void PlayPump() override { calls.push_back("PlayPump"); }
    void OnFireTap() override { calls.push_back("OnFireTap"); }
    void TapSaw() override { calls.push_back("TapSaw"); }
    std::vector<std::string> calls;
};

TEST_F(InputAndEventTest, EachTapEventCallsItsScriptEveryTimeOrOnceAndHidesTheHudWhereItShould) {
    // One row per tag: the call expected on the script, whether only the first tap acts, and
    // whether the HUD is hidden.
    struct Case {
        const char* tag;
        const char* call;
        bool firstOnly;
        bool hides;
    };
    const Case cases[] = {
        {"taptank", "TankShot", true, false},
        {"tapbow", "BowShot", true, false},
        {"tapbuttress", "OnTapButtress", false, false},
        {"tapdrop", "OnDrop", true, true},
        {"tapdropblade", "OnDragBlade", true, true},
        {"tapgrenade", "OnClickGrenade", true, false},
        {"tapice", "OnTapIce", true, true},
        {"taplevel35obstacles", "StartObstacles", false, false},
        {"taplighter", "OnTap", false, false},
        {"tapmine", "EnableMine", false, false},
        {"tapaxe", "PickAxeAttack", false, false},
        {"tappump", "PlayPump", false, false},
        {"taprocket", "OnFireTap", true, false},
        {"tapsaw", "TapSaw", false, false},
        {"tapspaceship", "OnTap", true, false},
    };
    // The fifteen props stay in the scene together, side by side from x -4.5 to 3.9, so each tag
    // is tried with the earlier ones still present.
    float x = -4.5f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        log.clear();
        auto* go = Prop(c.tag, {x, 3, 0}, {"tap", c.tag});
        // With the props 0.6 apart, a box 0.5 wide leaves a gap of 0.1 to its neighbour, so a tap
        // at x hits one prop only.
        go->GetComponent<Platform::BoxCollider2D>()->size = {0.5f, 0.5f};
        auto* script = go->AddComponent<Script>();
        Frames(1);
        Tap({x, 3, 0});
        Tap({x, 3, 0});
        // Two taps were made, so the list holds the call once for an event that acts only the
        // first time and twice otherwise.
        std::vector<std::string> expected(c.firstOnly ? 1 : 2, c.call);
        EXPECT_EQ(script->calls, expected);
        // The rows that hide the HUD are all first-tap events, so two taps still give a single
        // hide.
        EXPECT_EQ(Count("hide"), c.hides ? 1u : 0u);
        x += 0.6f;
    }
    // A second tank of the level cannot be fired: the event has acted.
    auto* tank2 = Prop("Tank2", {0, -3, 0}, {"tap", "taptank"});
    // This tank has a fresh script with no calls, so its empty list shows that the used-up state
    // sits in the event and not in the object or its script.
    auto* script2 = tank2->AddComponent<Script>();
    Tap({0, -3, 0});
    EXPECT_THAT(script2->calls, IsEmpty());
}

TEST_F(InputAndEventTest, IceWithoutItsScriptHidesTheHudAndStaysReady) {
    auto* ice = Prop("Ice", {0, 0, 0}, {"tap", "tapice"});
    Tap({0, 0, 0});
    // The HUD is hidden before the event looks for the script, so the signal fires even though
    // there is nothing to call.
    EXPECT_EQ(Count("hide"), 1u);
    auto* script = ice->AddComponent<Script>();
    Tap({0, 0, 0});
    Tap({0, 0, 0});
    EXPECT_THAT(script->calls, ElementsAre("OnTapIce"));
    // The first tap hides without using the event up, the second hides and calls the script, and
    // the third does nothing: two hides but one call.
    EXPECT_EQ(Count("hide"), 2u);
}

TEST_F(InputAndEventTest, ADraggedKinematicPropMovedOntoABodyRaisesCollisionEnter) {
    Prop("Pusher", {-3, 0, 0}, {"draggable"}, Platform::RigidbodyType2D::Kinematic);
    auto* ball = Prop("Ball", {0, 0, 0}, {}, Platform::RigidbodyType2D::Dynamic);
    // Without gravity the ball stays at the origin, in the pusher's path, and the only contact is
    // the one the drag causes.
    ball->GetComponent<Platform::Rigidbody2D>()->gravityScale = 0;
    std::vector<std::string> hits;
    // The handler writes to the local list by reference, so the subscription is kept and disposed
    // before the test returns.
    auto watch = Platform::PhysicsEvents2D::Of(*ball).OnCollisionEnter().Subscribe(
        [&](const Platform::Collision2D& c) { hits.push_back(c.Name()); });
    Frames(2);
    Press({-3, 0, 0});
    Frames(1);
    // At most 12 steps of 0.25 take the pusher from x -3 to 0, the ball's own centre, so they must
    // meet on the way; the loop stops at the first hit.
    for (int i = 1; i <= 12 && hits.empty(); ++i) {
        MoveTo({-3 + 0.25f * static_cast<float>(i), 0, 0});
        // Two frames per step let the physics see the new position before the pointer moves on.
        Frames(2);
    }
    EXPECT_THAT(hits, ElementsAre("Pusher"));
    Release();
    Frames(1);
    watch->Dispose();
}

TEST_F(InputAndEventTest, TheFlameHeatsOilCansAcrossPassesAndHidesTheHudMeanwhile) {
    auto* thrower = Prop("Thrower", {-4, 3, 0}, {"framethrower"});
    // The flame hangs 3 below the thrower, so a thrower at (4, 3) puts it at (4, 0), right on the
    // can, and one at (-4, 3) takes it 8 units away.
    auto* shoot = GameObject::Create("Framethrower shoot", thrower->GetTransform());
    shoot->GetTransform()->SetLocalPosition({0, -3, 0});
    auto* trigger = shoot->AddComponent<Platform::BoxCollider2D>();
    // A trigger overlaps the can without pushing it, and the kinematic body keeps the flame from
    // falling away from the thrower.
    trigger->isTrigger = true;
    auto* body = shoot->AddComponent<Platform::Rigidbody2D>();
    body->bodyType = Platform::RigidbodyType2D::Kinematic;
    auto* can = Prop("Oil Can", {4, 0, 0}, {}, Platform::RigidbodyType2D::Static);
    auto* sprite = can->AddComponent<Platform::SpriteRenderer>();
    auto* explosion = GameObject::Create("Explosion", can->GetTransform());
    // Starts inactive, so finding it active later shows that the event set it off.
    explosion->SetActive(false);

    // Grab the thrower and bring its flame onto the can for about 2 s, away, then back.
    Press({-4, 3, 0});
    Frames(1);
    MoveTo({4, 3, 0});
    Frames(FramesFor(2.0f));
    auto flame = Event<GP::Events::DragFrameThrower>();
    EXPECT_NEAR(flame->HeatTime(), 2.0f, 0.2);
    // The can's alpha follows the heat as a share of 3 s: about 2 s of flame gives roughly 0.67.
    EXPECT_NEAR(sprite->GetColor().a, flame->HeatTime() / 3.0f, 0.05);
    EXPECT_EQ(Count("hide"), 1u);
    MoveTo({-4, 3, 0});
    Frames(10);
    EXPECT_EQ(Count("show"), 1u);
    const float kept = flame->HeatTime();
    Frames(30);
    // Thirty frames away from the can leave the heat unchanged: it neither grows nor cools between
    // passes.
    EXPECT_FLOAT_EQ(flame->HeatTime(), kept);
    EXPECT_FALSE(explosion->ActiveSelf());
    MoveTo({4, 3, 0});
    Frames(FramesFor(1.5f));
    // About 2 s from the first pass and 1.5 s from this one make 3.5 s, past the 3 s needed. The
    // second pass alone would not be enough, so the heat must have been carried over.
    EXPECT_TRUE(explosion->ActiveSelf());
    Release();
    Frames(1);
}

TEST_F(InputAndEventTest, TheLevel46SwordIsArmedByItsThirdHeadHit) {
    // The scene's event looks for "KIEM" 0.1 s after the scene started.
    auto* sword = Prop("KIEM", {0, 0, 0}, {}, Platform::RigidbodyType2D::Kinematic);
    auto event = Event<GP::Events::SwordLv46>();
    // Runs past the 0.1 s look-up, so the event has found the sword before the first hit; the prop
    // had to exist by then.
    Seconds(0.15f);
    // Makes one separate contact: the sword waits 3 units below a fresh target, moves onto it, and
    // goes back once the target is destroyed. The targets lie 10 apart, so one hit does not touch
    // the next.
    auto hit = [&](const char* name, float y) {
        auto* other = Prop(name, {0, y, 0}, {}, Platform::RigidbodyType2D::Dynamic);
        other->GetComponent<Platform::Rigidbody2D>()->gravityScale = 0;
        sword->GetTransform()->SetPosition({0, y - 3, 0});
        Frames(2);
        sword->GetTransform()->SetPosition({0, y, 0});
        Frames(3);
        Platform::Object::DestroyImmediate(other);
        sword->GetTransform()->SetPosition({0, y - 3, 0});
        Frames(2);
    };
    hit("head", 10);
    hit("hand", 20);
    hit("head_2", 30);
    // The counter runs down: "head" and "head_2" each take one off, "hand" takes none, and 1 is
    // left. The name only has to contain "head".
    EXPECT_EQ(event->Count(), 1);
    // The sword was made without tags, so a missing tag component means it is not armed yet.
    EXPECT_EQ(sword->GetComponent<GP::ComponentTag>(), nullptr);
    hit("the head", 40);
    EXPECT_EQ(event->Count(), 0);
    EXPECT_THAT(sword->GetComponent<GP::ComponentTag>()->Tags, ElementsAre("explosion"));
    hit("head", 50);
    // A head hit after the counter has reached 0 adds the tag again, so the list grows and is not
    // kept unique.
    EXPECT_THAT(sword->GetComponent<GP::ComponentTag>()->Tags,
                ElementsAre("explosion", "explosion"));
}

}  // namespace
}  // namespace CatalogueTest
