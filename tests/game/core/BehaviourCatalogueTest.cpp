// The level rows' verbs on small props: each key with good and malformed values. A failing
// behaviour stops at its failing step, keeps what it did before, is logged with its key, and the
// next behaviour still runs.
#include <gmock/gmock.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "CatalogueFixture.h"
#include "framework/Scripts/Models/SoundSetting.h"
#include "game/Scripts/Gameplay/Agent/AgentHandler.h"
#include "game/Scripts/Gameplay/Behaviour/Catalogue/CatalogueBehaviours.h"
#include "game/Scripts/Gameplay/Level/LevelScriptHooks.h"
#include "game/Scripts/Gameplay/Level/RopeCutterView.h"
#include "game/Scripts/Gameplay/Services/SoundServices.h"
#include "platform/anim/Rope.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/anim/Skin.h"
#include "platform/core/Errors.h"
#include "platform/core/Numbers.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace CatalogueTest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An object without a ComponentTag reads as an empty list, so IsEmpty in the tests below holds
// both for an object that never had tags and for one whose tags were all removed.
std::vector<std::string> TagsOf(GameObject* go) {
    auto* list = go->GetComponent<GP::ComponentTag>();
    return list ? list->Tags : std::vector<std::string>{};
}

// Tests hand a key, a source object and a value string to Run, then look at the props and the
// console. Error lines add up within one test, so each expected failure count includes the
// failures provoked earlier in the same test.
class BehaviourCatalogueTest : public CatalogueFixture {
protected:
    // The space and "failed" after the key keep keys with a shared beginning apart: a line for
    // set_stickman_2 does not contain "Behaviour set_stickman failed".
    size_t Failures(const std::string& key) {
        return Lines(Platform::ConsoleLevel::Error, "Behaviour " + key + " failed");
    }
    // A later row of another key still runs after a failure.
    void ExpectGameGoesOn() {
        // Each call makes a new prop under a new name (Probe1, Probe2), so a tag left by an
        // earlier probe cannot satisfy the check.
        auto* probe = Prop("Probe" + std::to_string(++probes_), {40, 40, 0});
        Run("add_component_tag", probe, "ok");
        EXPECT_THAT(TagsOf(probe), ElementsAre("ok"));
    }
    int probes_ = 0;
};

TEST_F(BehaviourCatalogueTest, ComponentTagsAreAddedOnceAndNeedASource) {
    auto* box = Prop("Box", {0, 0, 0});
    Run("add_component_tag", box, "tap,draggable");
    // The value splits into "tap", an empty part and "draggable". The two real tags are already
    // present, so only the empty part is appended, which is why the expected list ends with "".
    Run("add_component_tag", box, "tap,,draggable");
    EXPECT_THAT(TagsOf(box), ElementsAre("tap", "draggable", ""));
    Run("add_component_tag", nullptr, "tap");
    EXPECT_EQ(Failures("add_component_tag"), 1u);
    ExpectGameGoesOn();
}

TEST_F(BehaviourCatalogueTest, TagsAddedForSecondsAreRemovedAfterwardsEvenWhenPresentBefore) {
    auto* saw = Prop("Saw", {0, 0, 0}, {"draggable"});
    // The part before ':' is the tag list, the part after it the seconds to wait. "draggable" is
    // not added twice, yet the removal takes it as well, so the tag the saw started with is lost
    // too.
    Run("add_and_remove_tag_after", saw, "tapsaw,draggable:1.5");
    EXPECT_THAT(TagsOf(saw), ElementsAre("draggable", "tapsaw"));
    // 1.4 s stops just short of the 1.5 s wait; the further 0.2 s brings the total to 1.6 s and
    // past it.
    Seconds(1.4f);
    EXPECT_THAT(TagsOf(saw), ElementsAre("draggable", "tapsaw"));
    Seconds(0.2f);
    EXPECT_THAT(TagsOf(saw), IsEmpty());

    // Without ':' nothing is added; a bad number waits 0 s.
    auto* other = Prop("Other", {5, 0, 0});
    Run("add_and_remove_tag_after", other, "tapsaw");
    EXPECT_THAT(TagsOf(other), IsEmpty());
    Frames(2);
    EXPECT_EQ(Failures("add_and_remove_tag_after"), 1u);
    // "soon" does not parse, so the wait is 0: the tag is there straight after the row and gone
    // within two frames, without a failure being logged.
    Run("add_and_remove_tag_after", other, "tap:soon");
    EXPECT_THAT(TagsOf(other), ElementsAre("tap"));
    Frames(2);
    EXPECT_THAT(TagsOf(other), IsEmpty());
    ExpectGameGoesOn();
}

TEST_F(BehaviourCatalogueTest, TagsAreCopiedToTheDirectChildrenAfterTheWait) {
    auto* parent = Prop("Parent", {0, 0, 0}, {"tap", "tapmine"});
    auto* child = GameObject::Create("Child", parent->GetTransform());
    auto* grandchild = GameObject::Create("Grandchild", child->GetTransform());
    // The value is the wait in seconds. One frame later the child must still be bare, which shows
    // that the copy happens after the wait and not before it.
    Run("add_tag_to_child", parent, "0.5");
    Frames(1);
    EXPECT_THAT(TagsOf(child), IsEmpty());
    Seconds(0.6f);
    EXPECT_THAT(TagsOf(child), ElementsAre("tap", "tapmine"));
    EXPECT_THAT(TagsOf(grandchild), IsEmpty());

    // Not a number: logged, no wait. A source without tags fails after the wait.
    auto* bare = Prop("Bare", {5, 0, 0});
    GameObject::Create("BareChild", bare->GetTransform());
    // Two things go wrong here but only one counts as a failure: the unreadable number is merely
    // logged, and then the missing tags on Bare stop the row.
    Run("add_tag_to_child", bare, "abc");
    Frames(2);
    EXPECT_TRUE(console.Contains("Could not parse value"));
    EXPECT_EQ(Failures("add_tag_to_child"), 1u);
    ExpectGameGoesOn();
}

TEST_F(BehaviourCatalogueTest, ObjectStatusIsSetByTrueOrFalseOnly) {
    auto* lamp = Prop("Lamp", {0, 0, 0});
    // Upper case is accepted, so the comparison does not depend on case.
    Run("set_object_status", lamp, "FALSE");
    EXPECT_FALSE(lamp->ActiveSelf());
    Run("set_object_status", lamp, "true");
    EXPECT_TRUE(lamp->ActiveSelf());
    // The lamp is active at this point, so a bad value silently read as false would show up as a
    // hidden lamp.
    Run("set_object_status", lamp, "yes");
    EXPECT_TRUE(lamp->ActiveSelf());
    EXPECT_EQ(Failures("set_object_status"), 1u);
    ExpectGameGoesOn();
}

TEST_F(BehaviourCatalogueTest, TurnOnInSecondShowsThenHides) {
    auto* lamp = Prop("Lamp", {0, 0, 0});
    lamp->SetActive(false);
    // The value holds the state to set now, the state to set later and the seconds between them.
    // 1.9 s lies before the change at 2 s, and the next 0.2 s goes past it.
    Run("turn_on_in_second", lamp, "true:false:2");
    EXPECT_TRUE(lamp->ActiveSelf());
    Seconds(1.9f);
    EXPECT_TRUE(lamp->ActiveSelf());
    Seconds(0.2f);
    EXPECT_FALSE(lamp->ActiveSelf());

    // The lamp is hidden before this row, so finding it still hidden shows that the leading "true"
    // is not applied when the third part is missing.
    Run("turn_on_in_second", lamp, "true:false");
    EXPECT_FALSE(lamp->ActiveSelf());
    EXPECT_EQ(Failures("turn_on_in_second"), 1u);
    // Not booleans: both false.
    lamp->SetActive(true);
    // The lamp was switched on just before, so the fallback to false is visible as soon as Run
    // returns, without a frame passing.
    Run("turn_on_in_second", lamp, "on:off:0");
    EXPECT_FALSE(lamp->ActiveSelf());
    ExpectGameGoesOn();
}

TEST_F(BehaviourCatalogueTest, MoveAmountMovesOnceByTheOffset) {
    auto* lift = Prop("Lift", {1, 0, 0});
    // The first part is the duration, then come the ease, the loop count, another number, the loop
    // type and the offset as x|y|z. The offset is added to the start position, so x stays at 1
    // while y goes from 0 to 2.
    Run("do_move_amount", lift, "1:OutBounce:0:0:Restart:0|2|0");
    Seconds(0.5f);
    EXPECT_GT(lift->GetTransform()->Position().y, 0.1f);
    Seconds(0.6f);
    EXPECT_NEAR(lift->GetTransform()->Position().y, 2.0f, 1e-4);
    EXPECT_NEAR(lift->GetTransform()->Position().x, 1.0f, 1e-4);
    // A further second shows that loop count 0 plays the move once and leaves the lift where it
    // arrived.
    Seconds(1.0f);
    EXPECT_NEAR(lift->GetTransform()->Position().y, 2.0f, 1e-4);
}

TEST_F(BehaviourCatalogueTest, MalformedMoveValuesLogTheFormatOrFailAndMoveNothing) {
    auto* lift = Prop("Lift", {0, 0, 0});
    // With only five parts the row logs the format message and ends normally, so it does not count
    // as a failure.
    Run("do_move_amount", lift, "1:Linear:0:0:Restart");
    EXPECT_EQ(Lines(Platform::ConsoleLevel::Error, GP::Behaviour::kMoveFormatError), 1u);
    EXPECT_EQ(Failures("do_move_amount"), 0u);
    // Both values have enough parts to get past the format check and fail at the offset instead:
    // the first one is empty, the second has two coordinates where three are needed.
    for (const char* value : {"1:Linear:0:0:Restart:", "1:Linear:0:0:Restart:0|2"}) {
        Run("do_move_amount", lift, value);
    }
    EXPECT_EQ(Failures("do_move_amount"), 2u);
    // Bad numbers and names fall back: time 0, default ease, Restart.
    auto* other = Prop("Other", {0, 0, 0});
    // The unreadable time becomes 0, so the whole offset of 1 along x is reached well within the
    // 0.2 s that follow.
    Run("do_move_amount", other, "x:Bouncy:z:z:Sideways:1|0|0");
    Seconds(0.2f);
    EXPECT_NEAR(other->GetTransform()->Position().x, 1.0f, 1e-4);
    EXPECT_NEAR(lift->GetTransform()->Position().y, 0.0f, 1e-6);
    ExpectGameGoesOn();
}

TEST_F(BehaviourCatalogueTest, AnEndlessChainedMoveRunsTheChainedRowAtEachStartOfItsSequence) {
    // Row A ties do_move_amount on Lift to a chained "record" row with the value "chained", which
    // shows up in the journal. Row B has the same verb on the same object but chains nothing.
    levels->Deserialize(std::string(GameTest::kLevelHeader) +
                        "1,icons/l1,1,levels/none,,9,,,A,Lift,do_move_amount,x,A,Lift,record,"
                        "chained,,,,\n"
                        ",,,,,9,,,B,Lift,do_move_amount,y,,,,,,,,\n");
    auto* lift = Prop("Lift", {0, 0, 0});
    // Loop count -1 makes the move endless, and the seventh part, "true", asks for the chained row
    // to run.
    Run("do_move_amount", lift, "0.25:Linear:-1:0.25:Yoyo:0|2|0:true");
    Frames(1);
    ASSERT_GE(Journal().size(), 1u);
    // A journal entry begins with the recorded value and '@'. Only those eight characters are
    // compared, so what follows them does not matter.
    EXPECT_EQ(Journal()[0].substr(0, 8), "chained@");
    Seconds(0.45f);
    // The lift is only close to its top at this moment, hence the wide tolerance of 0.3.
    EXPECT_NEAR(lift->GetTransform()->Position().y, 2.0f, 0.3);
    const size_t first = Journal().size();
    Seconds(1.1f);
    EXPECT_GT(Journal().size(), first);
    // With loops 0 the chain part is ignored.
    auto* once = Prop("Once", {5, 0, 0});
    // Drops the entries recorded for Lift, so that only what is written during the next 0.3 s
    // counts.
    Journal().clear();
    Run("do_move_amount", once, "0.1:Linear:0:0:Restart:0|1|0:true");
    Seconds(0.3f);
    EXPECT_THAT(Journal(), IsEmpty());
}

TEST_F(BehaviourCatalogueTest, CameraWinPointFiresFiveFramesLaterAtTheSourcePosition) {
    std::vector<Vector3> points;
    // The handler keeps a reference to the local list, so the list has to outlive every signal
    // fired in this test.
    Bus().Subscribe<G::Signal::CameraPointerSignal>(
        [&](const G::Signal::CameraPointerSignal& s) { points.push_back(s.WorldPosition); });
    auto* mark = Prop("Mark", {1, 2, 0});
    Run("fire_camera_win_point", mark, "");
    Frames(4);
    EXPECT_THAT(points, IsEmpty());
    // Moving the mark while the row waits shows when the position is read: the signal must carry
    // (3, 4), the place at the moment of firing, and not (1, 2), the place when the row started.
    mark->GetTransform()->SetPosition({3, 4, 0});
    Frames(2);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_FLOAT_EQ(points[0].x, 3);
    EXPECT_FLOAT_EQ(points[0].y, 4);
    Run("fire_camera_win_point", nullptr, "");
    EXPECT_EQ(Failures("fire_camera_win_point"), 1u);
}

// Records what init_signal and inject_object hand to a component. Both pointers start out null, so
// a null pointer after a row means that the row did not reach this element.
class Element : public Platform::Component, public GP::IElement, public GP::IInjectable {
public:
    void SubSignal(std::shared_ptr<Platform::SignalBus> bus) override { signalBus = bus; }
    void InjectFrom(Platform::DiContainer& c) override {
        state = c.Resolve<GP::GamePlayDataState>();
    }
    std::shared_ptr<Platform::SignalBus> signalBus;
    std::shared_ptr<GP::GamePlayDataState> state;
};

TEST_F(BehaviourCatalogueTest, InitSignalAndInjectObjectReachEveryNamedObjectStrictly) {
    auto* a = Prop("A", {0, 0, 0})->AddComponent<Element>();
    auto* b = Prop("B", {2, 0, 0});
    // B has no element of its own, only its child does, so inject_object has to search below the
    // named object to fill this one.
    auto* inner = GameObject::Create("Inner", b->GetTransform())->AddComponent<Element>();
    Run("init_signal", nullptr, "A");
    EXPECT_EQ(a->signalBus.get(), &Bus());
    Run("inject_object", nullptr, "A;B");
    EXPECT_EQ(a->state, PlayState());
    EXPECT_EQ(inner->state, PlayState());

    // An unregistered id fails at that id; the earlier ones are done.
    auto* c = Prop("C", {4, 0, 0})->AddComponent<Element>();
    // Names are separated by ';' and handled from left to right. C comes first, so it already has
    // its bus when Ghost stops the row.
    Run("init_signal", nullptr, "C;Ghost");
    EXPECT_NE(c->signalBus, nullptr);
    EXPECT_EQ(Failures("init_signal"), 1u);
    Run("inject_object", nullptr, "Ghost");
    EXPECT_EQ(Failures("inject_object"), 1u);
    ExpectGameGoesOn();
}

TEST_F(BehaviourCatalogueTest, PingPongWalksBetweenWaypointsAndTurnsAround) {
    auto* walker = Prop("Walker", {0, 0, 0});
    // The waypoints lie at y 5 and the walker at y 0. The check of y at the end of the walk shows
    // that only their x is followed.
    Prop("Left", {-3, 5, 0});
    Prop("Right", {3, 5, 0});
    // The list gives the order of the walk: the first leg ends at x 3 (Right), the second at x -3
    // (Left).
    Run("move_ping_pong", walker, "Right,Left");
    auto ping = Event<GP::Behaviour::MovePingPong>();
    // Steps one frame at a time, 400 at most, until the counter reaches the wanted leg. It returns
    // false when the frames run out or the counter has gone past that leg, so a stuck walk ends
    // the test instead of hanging it.
    auto legEnds = [&](int move) {
        for (int i = 0; i < 400 && ping->CurrentMove < move; ++i) Frames(1);
        return ping->CurrentMove == move;
    };
    // The earliest end of the first leg is 0.2 s + 2 s = 2.2 s, so at 2.1 s the counter must still
    // be 0.
    Seconds(2.1f);
    EXPECT_EQ(ping->CurrentMove, 0);  // a leg takes 2 to 3 s after a 0.2 s start
    ASSERT_TRUE(legEnds(1));
    EXPECT_NEAR(walker->GetTransform()->Position().x, 3.0f, 0.1);
    // The x scale is mirrored once the leg is over: -1 after arriving at the right, back to 1
    // after arriving at the left.
    EXPECT_FLOAT_EQ(walker->GetTransform()->LocalScale().x, -1.0f);
    ASSERT_TRUE(legEnds(2));
    EXPECT_NEAR(walker->GetTransform()->Position().x, -3.0f, 0.1);
    EXPECT_FLOAT_EQ(walker->GetTransform()->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(walker->GetTransform()->Position().y, 0.0f);
    // A second row restarts the one counter every row shares.
    Run("move_ping_pong", Prop("Other", {0, 0, 0}), "Left");
    // The counter stood at 2 from the first walker. It reads 0 at once although the new row moves
    // another object.
    EXPECT_EQ(ping->CurrentMove, 0);
}

class SkeletonBehaviourTest : public BehaviourCatalogueTest {
protected:
    // Builds a prop with the stick figure's skeleton data. Every call creates a new object under
    // the same name, "Stickman", so tests tell figures apart by the returned pointer, which must
    // not be used once its object is destroyed.
    Platform::SkeletonAnimation* Figure() {
        std::ifstream file(std::filesystem::path(RP_TEST_DATA_DIR) / ".." / ".." / "content" /
                           "Skeletons" / "StickFigure.json");
        // ordered_json keeps object keys in file order, where the plain json type would sort them.
        // A file that cannot be opened ends in a parse exception here.
        auto doc = nlohmann::ordered_json::parse(file);
        auto* go = Prop("Stickman", {0, 0, 0});
        auto* anim = go->AddComponent<Platform::SkeletonAnimation>();
        anim->SetSkeletonData(Platform::SkeletonData::FromJson(doc, "StickFigure"));
        return anim;
    }
    // Turns each entry into "prefix=path" and keeps the order, so ElementsAre checks the order of
    // the skins as well as their paths.
    static std::vector<std::string> Paths(const GP::Skin::SkinEntries& entries) {
        std::vector<std::string> paths;
        for (auto& [prefix, path] : entries) paths.push_back(prefix + "=" + path);
        return paths;
    }
};

TEST_F(SkeletonBehaviourTest, AnimationsPlayOnTrackZeroLoopingAsAsked) {
    auto* figure = Figure();
    Run("animation", figure->GetGameObject(), "wave");
    ASSERT_NE(figure->GetAnimationState()->GetCurrent(0), nullptr);
    EXPECT_FALSE(figure->GetAnimationState()->GetCurrent(0)->loop);
    // Loops, so that the next row, whose second part is not a boolean, has to switch looping off
    // visibly.
    Run("animation", figure->GetGameObject(), "idle,True");
    EXPECT_TRUE(figure->GetAnimationState()->GetCurrent(0)->loop);
    Run("animation", figure->GetGameObject(), "jump,often");
    EXPECT_FALSE(figure->GetAnimationState()->GetCurrent(0)->loop);
    // This key takes only a name and loops without being asked, unlike "animation", where a
    // missing second part means no loop.
    Run("set_skeleton_animation", figure->GetGameObject(), "wave");
    EXPECT_TRUE(figure->GetAnimationState()->GetCurrent(0)->loop);
    Run("animation", Prop("Plain", {3, 0, 0}), "idle");
    EXPECT_EQ(Failures("animation"), 1u);
    ExpectGameGoesOn();
}

TEST_F(SkeletonBehaviourTest, RowSkinsAndWornSkinsCombineOnePerPrefix) {
    auto* figure = Figure();
    // The worn skins are a comma-separated list like the row's value. They are merged after the
    // row's skins, so their head wins, and body, which the row lacks, goes to the end.
    progressData->PlayerCurrentBodySkin = "body/normal,head/head2";
    Run("set_skin_skeleton", figure->GetGameObject(), "head/head,face/face3,mouth/mouth22");
    // The worn head replaces the row's head in its place.
    EXPECT_THAT(Paths(skins->GetCurrentSkins(figure)),
                ElementsAre("head=head/head2", "face=face/face3", "mouth=mouth/mouth22",
                            "body=body/normal"));
    EXPECT_EQ(figure->GetSkeleton()->GetSkin()->Name(), "combined");

    // A second row adds to what the skeleton has; the remove row keeps only its list.
    Run("set_skin_skeleton", figure->GetGameObject(), "face/face12");
    EXPECT_THAT(Paths(skins->GetCurrentSkins(figure)),
                ElementsAre("head=head/head2", "face=face/face12", "mouth=mouth/mouth22",
                            "body=body/normal"));
    // Face and mouth from the earlier rows disappear. The row's own entry comes first, then the
    // worn skins in their own order. "head_burning" has no '/', so it is its own prefix and stays
    // beside "head".
    Run("remove_and_update_skin_skeleton", figure->GetGameObject(), "head_burning");
    EXPECT_THAT(Paths(skins->GetCurrentSkins(figure)),
                ElementsAre("head_burning=head_burning", "body=body/normal", "head=head/head2"));

    Run("set_skin_skeleton", Prop("Plain", {3, 0, 0}), "head/head");
    EXPECT_EQ(Failures("set_skin_skeleton"), 1u);
    ExpectGameGoesOn();
}

TEST_F(SkeletonBehaviourTest, SkinServiceKeepsOnePathPerPrefix) {
    using Service = GP::Skin::SkeletonSkinService;
    // The prefix is everything before the last '/', or the whole path when there is none: "a/b/c"
    // gives "a/b".
    EXPECT_EQ(Service::GetPrefixes("body/normal"), "body");
    EXPECT_EQ(Service::GetPrefixes("face/face12"), "face");
    EXPECT_EQ(Service::GetPrefixes("head_burning"), "head_burning");
    EXPECT_EQ(Service::GetPrefixes("a/b/c"), "a/b");

    auto* figure = Figure();
    skins->SetupSkins(figure, {"body/normal", "head/head"});
    // The second call merges into the first: head/head2 takes over the place of head/head, while
    // the two new prefixes are appended. A path unknown to the data is still listed as an entry.
    skins->SetupSkins(figure, {"head/head2", "head_burning", "face/none"});
    EXPECT_THAT(Paths(skins->GetCurrentSkins(figure)),
                ElementsAre("body=body/normal", "head=head/head2", "head_burning=head_burning",
                            "face=face/none"));
    // The combined skin holds what the data has; "face/none" is left out silently.
    auto combined = figure->GetSkeleton()->GetSkin();
    // The same three skins are added in the same order as the service holds them. Equal sizes
    // together with a match on each expected slot also rule out surplus attachments.
    auto expected = std::make_shared<Platform::Skin>("expected");
    for (const char* name : {"body/normal", "head/head2", "head_burning"})
        expected->AddSkin(*figure->GetSkeletonData()->FindSkin(name));
    EXPECT_EQ(combined->Attachments().size(), expected->Attachments().size());
    for (const auto& [slot, attachment] : expected->Attachments())
        EXPECT_EQ(combined->GetAttachment(slot), attachment) << "slot " << slot;

    // Entry "head_burning" goes along with "head", so the argument is not matched against the
    // exact prefix alone.
    skins->RemoveSkinByPath(figure, "head");
    EXPECT_THAT(Paths(skins->GetCurrentSkins(figure)),
                ElementsAre("body=body/normal", "face=face/none"));
    skins->SetSkin(figure, "body/normal");
    // The path was replaced by head/head2 and then removed, so it is no longer held and cannot be
    // selected.
    EXPECT_THROW(skins->SetSkin(figure, "head/head"), Platform::KeyNotFoundError);

    auto* fresh = Figure();
    // A figure that was never set up gives another error here than an unknown path on a registered
    // figure does; the next two calls report it as a missing key.
    EXPECT_THROW(skins->SetSkin(fresh, "head/head"), Platform::InvalidOperationError);
    EXPECT_THROW(skins->RemoveSkinByPath(fresh, "head"), Platform::KeyNotFoundError);
    EXPECT_THROW(skins->GetCurrentSkins(fresh), Platform::KeyNotFoundError);
    // Works on an unregistered figure too and leaves it with an empty skin named "default".
    skins->RemoveAllSkin(fresh);
    EXPECT_EQ(fresh->GetSkeleton()->GetSkin()->Name(), "default");
    EXPECT_TRUE(fresh->GetSkeleton()->GetSkin()->Empty());
    skins->RemoveAllSkin(figure);
    // A registered figure stays known after its skins are cleared: the answer is an empty list and
    // not an exception.
    EXPECT_THAT(skins->GetCurrentSkins(figure), IsEmpty());

    // A destroyed skeleton is never taken for a new one, and is dropped once another registers:
    // a figure set up in every play leaves the count at the figures alive.
    Platform::Object::DestroyImmediate(figure->GetGameObject());
    // A new skeleton may be given the memory address of the destroyed one, so an address alone
    // does not identify a figure.
    auto* next = Figure();
    EXPECT_THROW(skins->GetCurrentSkins(next), Platform::KeyNotFoundError);
    for (int play = 0; play < 5; ++play) {
        auto* played = Figure();
        skins->SetupSkins(played, {"body/normal"});
        Platform::Object::DestroyImmediate(played->GetGameObject());
    }
    skins->SetupSkins(next, {"head/head"});
    // Only `next` is counted: the destroyed figures are gone, and `fresh`, though alive, was never
    // registered, since RemoveAllSkin does not add a figure.
    EXPECT_EQ(skins->RegisteredCount(), 1u);
    EXPECT_THAT(Paths(skins->GetCurrentSkins(next)), ElementsAre("head=head/head"));
}

// The audio calls the sound service makes.
class CountingAudio : public GameplayStage::QuietAudio {
public:
    // Filled by both PlaySound overloads. The first writes the bare name, the second adds once or
    // loop and the volume, so an entry tells which overload was called.
    std::vector<std::string> calls;
    void PlaySound(const std::string& name, Platform::AudioSource*) override {
        calls.push_back(name);
    }
    void PlaySound(const std::string& name, bool isLoop, float volume, float, bool) override {
        calls.push_back(name + (isLoop ? ":loop:" : ":once:") + Platform::FormatNumber(volume));
    }
};

TEST_F(BehaviourCatalogueTest, PlaySoundReadsIdVolumeAndLoopWithFallbacks) {
    auto sounds = std::make_shared<G::Blueprints::SoundBlueprint>();
    sounds->Deserialize("Id,Value\n8,Sounds/Win\n");
    auto audio = std::make_shared<CountingAudio>();
    auto service = std::make_shared<GP::Services::SoundServices>(
        sounds, audio, std::make_shared<Platform::SignalBus>(),
        std::make_shared<Tovarin::Scripts::Models::SoundSetting>());
    // The behaviour is built by hand around its own service and called directly, because the scene
    // has no sound service bound, as the row at the end of the test shows.
    GP::Behaviour::PlaySoundBehaviour play(gameDataState, levels, PlayState(), service);
    // "abc" falls back to volume 1 and "yes" to no loop, which gives "Sounds/Win:once:1".
    auto a = play.Execute(nullptr, "8,abc,yes");
    auto b = play.Execute(nullptr, "8,0.5,TRUE");
    EXPECT_THAT(audio->calls, ElementsAre("Sounds/Win:once:1", "Sounds/Win:loop:0.5"));
    // A missing third part throws instead of falling back, and does so before anything is played:
    // the list stays at two calls.
    EXPECT_THROW((void)play.Execute(nullptr, "8,0.5"), Platform::FormatError);
    EXPECT_EQ(audio->calls.size(), 2u);
    // Without the sound service bound the row fails and the game goes on.
    Run("play_sound", nullptr, "8,1,false");
    EXPECT_EQ(Failures("play_sound"), 1u);
    ExpectGameGoesOn();
}

TEST_F(BehaviourCatalogueTest, ChangeSpriteAnimFlipsTwoSpritesEvery200Ms) {
    auto* sign = Prop("Sign", {0, 0, 0});
    auto* renderer = sign->AddComponent<Platform::SpriteRenderer>();
    Run("change_sprite_anim", sign, "Sprites/Open,Sprites/Shut");
    // Both sprites load on the content worker before the first one is shown.
    ASSERT_TRUE(RunUntil([&] { return renderer->GetSprite() != nullptr; }));
    // Takes a sprite only when it differs from the last one taken, so every entry after the first
    // stands for one flip, and entries 0 and 2 must be the same sprite.
    std::vector<const Platform::Sprite*> seen;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        auto* sprite = renderer->GetSprite().get();
        if (sprite && (seen.empty() || seen.back() != sprite)) seen.push_back(sprite);
    }
    // An assertion and not an expectation, because the lines below index into the list.
    ASSERT_GE(seen.size(), 4u);  // about one second: five flips
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_EQ(seen[0], seen[2]);
    // Once the game has ended the flipping stops.
    PlayState()->IsGameEnd = true;
    // Leaves time for a flip that was already waiting when the game ended; the sprite is taken as
    // final only after that.
    Seconds(0.5f);
    auto* last = renderer->GetSprite().get();
    Seconds(0.5f);
    EXPECT_EQ(renderer->GetSprite().get(), last);

    Run("change_sprite_anim", Prop("Plain", {3, 0, 0}), "Sprites/Open,Sprites/Shut");
    // The sign does have a renderer, so this failure comes from the missing second path, while the
    // one before it comes from the missing renderer.
    Run("change_sprite_anim", sign, "Sprites/Open");
    EXPECT_EQ(Failures("change_sprite_anim"), 2u);
    ExpectGameGoesOn();
}

}  // namespace
}  // namespace CatalogueTest

namespace CatalogueTest {
namespace {

// The figure, joint and rope rows, each key with good and malformed values, in one table. A
// plain object stands in for the figure: its rag-doll never becomes active, so the good rows
// wait (no failure) while the malformed ones fail at once and bind or attach nothing.
class FigureRowCatalogueTest : public BehaviourCatalogueTest {
protected:
    // Binds the figure handler for these tests only. AsCached keeps one instance per binding, so
    // the handler resolved at the end of the test is the one the rows worked with.
    void InstallSceneExtra(Platform::DiContainer& c) override {
        c.BindInterfacesAndSelfTo<GP::AgentHandler>().AsCached();
    }
};

TEST_F(FigureRowCatalogueTest, EveryFigureRowKeyWithGoodAndMalformedValues) {
    auto* figure = Prop("Fig", {0, 0, 0});
    figure->AddComponent<GP::StickManController>();
    auto* rope = Prop("Rope", {3, 0, 0});
    rope->AddComponent<Platform::Rope>();
    rope->AddComponent<GP::Level::RopeCutterView>();
    auto* plain = Prop("Plain", {6, 0, 0});
    auto* hook = Prop("Hook", {9, 0, 0});
    // One row to run; `fails` tells whether it must add exactly one failure line under its key.
    struct Case {
        std::string key;
        GameObject* source;
        std::string value;
        bool fails;
    };
    // Order matters: the valid set_stickman_2 row comes last, so the bound figure checked
    // afterwards is its work, and "ten" follows the valid "5", so the node count also shows that
    // the bad value changed nothing.
    const std::vector<Case> cases = {
        {"set_stickman", nullptr, "Fig:60", false},
        {"set_stickman", nullptr, "Fig", true},
        {"set_stickman", nullptr, "Fig:strong", true},
        {"set_stickman", nullptr, "Nobody:60", true},
        {"set_stickman_2", nullptr, "Nobody", true},
        {"set_rope", nullptr, "Rope:Fig:hip", false},
        {"set_rope", nullptr, "Rope:Fig", true},
        {"set_rope", nullptr, "Nobody:Fig:hip", true},
        {"set_rope", nullptr, "Rope:Nobody:hip", true},
        {"create_rope_tack_stickman", nullptr, "Rope:Fig:hip:0.5", false},
        {"create_rope_tack_stickman", nullptr, "Rope:Fig:hip", true},
        {"create_rope_tack_stickman", nullptr, "Rope:Fig:hip:half", true},
        {"set_stickman_tack_rope", nullptr, "Rope:Fig:hip:1,2,0", false},
        {"set_stickman_tack_rope", nullptr, "Rope:Fig:hip:1,2", true},
        {"set_stickman_tack_rope", nullptr, "Rope:Fig:hip:1,2,z", true},
        {"stickman_distance_joint", hook, "Fig:calf_L:0,0:0,0.5", false},
        {"stickman_distance_joint", nullptr, "Fig:calf_L:0,0:0,0.5", true},
        {"stickman_distance_joint", hook, "Fig:calf_L:0,0", true},
        {"stickman_distance_joint", hook, "Fig:calf_L:0,a:0,0.5", true},
        {"stickman_fixed_joint", hook, "Fig:calf_L:0,0", false},
        {"stickman_fixed_joint", nullptr, "Fig:calf_L:0,0", true},
        {"stickman_fixed_joint", hook, "Fig:calf_L:1", true},
        {"create_rope_presenter", nullptr, "Rope", false},
        {"create_rope_presenter", nullptr, "Plain", true},
        {"create_rope_presenter", nullptr, "Nobody", true},
        {"rope_node_amount", rope, "5", false},
        {"rope_node_amount", rope, "ten", true},
        {"rope_node_amount", plain, "5", true},
        {"rope_node_amount", nullptr, "5", true},
        {"set_shock_shader", nullptr, "", false},
        {"set_stickman_2", nullptr, "Fig", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " '" + c.value + "'");
        // Several cases share a key and the lines add up, so each case is judged by the difference
        // it makes.
        const size_t before = Failures(c.key);
        Run(c.key, c.source, c.value);
        // One frame gives a failure that is not raised inside Run itself the chance to be logged.
        Frames(1);
        EXPECT_EQ(Failures(c.key), before + (c.fails ? 1 : 0));
    }
    // Only the last row bound the figure; the waiting rows attached nothing.
    auto agent = Scene().Resolve<GP::AgentHandler>();
    EXPECT_EQ(agent->Agent(), figure);
    // The valid joint rows are still waiting for the rag-doll, so the hook has not been given a
    // body.
    EXPECT_EQ(hook->GetComponent<Platform::Rigidbody2D>(), nullptr);
    EXPECT_EQ(rope->GetComponent<Platform::Rope>()->NodeCount(), 5);
    ExpectGameGoesOn();
}

// Runs on the base fixture, without the handler binding. Both rows pass in the table above with
// the same values, so the failures here come from the missing handler.
TEST_F(BehaviourCatalogueTest, FigureRowsFailWithoutTheFigureHandler) {
    Prop("Fig", {0, 0, 0});
    Run("set_stickman_2", nullptr, "Fig");
    Run("set_shock_shader", nullptr, "");
    EXPECT_EQ(Failures("set_stickman_2"), 1u);
    EXPECT_EQ(Failures("set_shock_shader"), 1u);
    ExpectGameGoesOn();
}

}  // namespace
}  // namespace CatalogueTest
