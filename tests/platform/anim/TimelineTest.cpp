// The timeline runtime: assets from JSON, the clip and mixer protocol during playback, the end
// of a timeline in each wrap mode, muting, bindings, behaviours that stop or move the player,
// and the legacy animation component the tracks drive.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimClasses.h"
#include "platform/anim/LegacyAnimation.h"
#include "platform/anim/TimelineAsset.h"
#include "platform/anim/TimelinePlayer.h"
#include "platform/content/ContentRoot.h"
#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "platform/core/Numbers.h"
#include "platform/core/Registry.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineClasses.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/RenderClasses.h"

namespace Platform::AnimTest {
namespace {

using ::testing::ElementsAre;

// Behaviours are created inside the player, out of a test's reach, so they report through this
// pointer. It is null while no fixture is alive, and Note then drops the line.
std::vector<std::string>* gJournal = nullptr;
// Lets a test act on the player from inside a clip's frame. The lambdas stored here capture test
// locals by reference, so the hook must be cleared before those locals are used again by a later
// test.
std::function<void(TimelinePlayable&)> gOnProcess;

// Long frames are not cut to the default maximum delta.
ApplicationOptions LongFrames() {
    ApplicationOptions options;
    // The longest frame in these tests is 1.5 s, so with a limit of 10 each step counts in full
    // and expected times can be added up by hand.
    options.maximumDeltaTime = 10;
    return options;
}

void Note(std::string line) {
    if (gJournal) gJournal->push_back(std::move(line));
}

class RecordBehaviour : public TimelineBehaviour {
public:
    explicit RecordBehaviour(std::string label) : label_(std::move(label)) {}
    void OnBehaviourPlay(TimelinePlayable&, const TimelineFrameInfo&) override {
        Note("play " + label_);
    }
    void OnBehaviourPause(TimelinePlayable&, const TimelineFrameInfo&) override {
        Note("pause " + label_);
    }
    void ProcessFrame(TimelinePlayable& playable, const TimelineFrameInfo&,
                      Object* playerData) override {
        // The bound object arrives as playerData. Without a binding, or once the bound object is
        // destroyed, it is null and the line carries no "on" part.
        std::string on = playerData ? " on " + playerData->Name() : "";
        // The time is local to the clip, not the player's: b1 begins at 0.5, so a player at 0.75
        // gives "b1 0.25".
        Note(label_ + " " + FormatNumber(playable.Time()) + on);
        // The hook runs after the line is written, so a clip that stops or moves the player still
        // shows its own frame in the journal.
        if (gOnProcess) gOnProcess(playable);
    }

private:
    std::string label_;
};

class RecordClip : public TimelineClipAsset {
public:
    std::unique_ptr<TimelineBehaviour> CreateBehaviour(TimelinePlayer&, GameObject*) override {
        // The behaviour takes a copy of the label, so it does not depend on the clip asset staying
        // alive.
        return std::make_unique<RecordBehaviour>(label);
    }
    std::string label;
};

class RecordMixer : public TimelineBehaviour {
public:
    void ProcessFrame(TimelinePlayable& playable, const TimelineFrameInfo&, Object*) override {
        int active = 0;
        // The comparison adds 0 or 1, so this counts the inputs with a weight above zero, whatever
        // those weights are.
        for (int i = 0; i < playable.InputCount(); ++i) active += playable.InputWeight(i) > 0;
        Note("mix " + playable.Track()->Name() + " " + std::to_string(active));
    }
    // Clip behaviours do not record this event, so a stopping graph leaves one line for each track
    // that has a mixer.
    void OnGraphStop(TimelinePlayable& playable) override {
        Note("graph stop " + playable.Track()->Name());
    }
};

class RecordTrack : public TimelineTrack {
public:
    std::unique_ptr<TimelineBehaviour> CreateTrackMixer(TimelinePlayer&, GameObject*,
                                                        Object*) override {
        return std::make_unique<RecordMixer>();
    }
};

class TimelineTest : public ::testing::Test {
protected:
    TimelineTest() {
        // The content root and the class registry are process-wide. They are set before a test
        // asks for an asset, and the registry is emptied first so that registrations left by
        // another test cannot mix with these.
        ContentRoot::Set(std::filesystem::path(RP_TEST_DATA_DIR) / "timeline");
        auto& reg = Registry::Instance();
        reg.Clear();
        RegisterEngineClasses(reg);
        RegisterRenderClasses(reg);
        RegisterAnimClasses(reg);
        // The recording classes are registered beside the real ones so that the JSON assets can
        // create them. Each field name ties a value in the asset to a member.
        reg.Add<RecordClip>("RecordClip", "Test.RecordClip")
            .Base<TimelineClipAsset>()
            .Field("label", &RecordClip::label);
        reg.Add<RecordTrack>("RecordTrack", "Test.RecordTrack")
            .Base<TimelineTrack>()
            .Field("name", &TimelineTrack::name)
            .Field("muted", &TimelineTrack::muted)
            .Field("clips", &TimelineTrack::clips);
        gJournal = &journal;
    }
    ~TimelineTest() override {
        // Members die in reverse order after this body: console, journal, then app. Players still
        // alive are torn down with the app, when the journal is already gone, so the pointer has
        // to be null by then or Note would write into a destroyed vector.
        gJournal = nullptr;
        gOnProcess = nullptr;
        Registry::Instance().Clear();
        ContentRoot::ResetToDefault();
    }
    TimelinePlayer* Player(const std::string& key = "Timelines/Recorded") {
        auto* go = GameObject::Create("Director");
        // The object stays inactive until the component has its key, so activation happens with
        // the asset key already in place.
        go->SetActive(false);
        auto* player = go->AddComponent<TimelinePlayer>();
        player->playableAsset = key;
        go->SetActive(true);
        return player;
    }
    void Frame(double seconds) { app.RunFrame(seconds); }

    // Declared first, so it exists before a test creates objects and outlives the journal and the
    // console capture.
    Application app{LongFrames()};
    std::vector<std::string> journal;
    ConsoleCapture console;
};

TEST_F(TimelineTest, AnAssetReadsItsTracksInOutputOrderAndABrokenOneIsNamed) {
    auto asset = TimelineAsset::Load("Timelines/Recorded");
    ASSERT_NE(asset, nullptr);
    auto outputs = asset->GetOutputTracks();
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0]->Name(), "A") << "inside the group, depth first";
    EXPECT_EQ(outputs[1]->Name(), "B");
    EXPECT_EQ(asset->Duration(), 2.0);
    // Parents are looked up through the asset: A lies in one group, so its list has one entry.
    ASSERT_EQ(asset->ParentsOf(outputs[0]).size(), 1u);
    EXPECT_EQ(asset->ParentsOf(outputs[0])[0]->Name(), "Group");
    EXPECT_EQ(outputs[0]->GetClips()[1]->displayName, "a2");

    EXPECT_THROW(TimelineAsset::Load("Timelines/Broken"), FormatError);
    EXPECT_THROW(TimelineAsset::Load("Timelines/Missing"), KeyNotFoundError);
    // The same broken key that makes a direct Load throw does not throw through the player. It
    // ends with a null asset and a console line instead.
    auto* player = Player("Timelines/Broken");
    EXPECT_EQ(player->PlayableAsset(), nullptr);
    EXPECT_TRUE(console.Contains("Timelines/Broken")) << "the player names the broken asset";
    player->Play();
    EXPECT_FALSE(player->IsPlaying()) << "nothing to play";
}

TEST_F(TimelineTest, PlaybackActivatesClipsInRangeAndStopsAtTheEnd) {
    auto* player = Player();
    int stops = 0;
    player->stopped.Add([&](TimelinePlayer*) { ++stops; });
    player->Play();
    EXPECT_TRUE(journal.empty()) << "the first evaluation is the next update";
    Frame(0.25);
    // Within a track the clips run before the mixer, and tracks follow output order. A mixer also
    // runs with no active clip, hence "mix B 0".
    EXPECT_THAT(journal, ElementsAre("play a1", "a1 0.25", "mix A 1", "mix B 0"));
    journal.clear();
    Frame(0.5);  // 0.75
    EXPECT_THAT(journal, ElementsAre("a1 0.75", "mix A 1", "play b1", "b1 0.25", "mix B 1"));
    journal.clear();
    // a1 covers 0 to 1 and a2 starts at 1. At 1.25 the old clip is paused before the new one
    // plays, and a2 reads 1.25 - 1 = 0.25.
    Frame(0.5);  // 1.25
    EXPECT_THAT(journal,
                ElementsAre("pause a1", "play a2", "a2 0.25", "mix A 1", "b1 0.75", "mix B 1"));
    journal.clear();
    // 1.25 + 1.0 would be 2.25, but the evaluation is held to the duration of 2: a2 reads 2 - 1 =
    // 1 and b1 reads 2 - 0.5 = 1.5. Clips are paused before the mixers hear that the graph stops.
    Frame(1.0);  // past the end: the end is evaluated, then the player stops
    EXPECT_THAT(journal, ElementsAre("a2 1", "mix A 1", "b1 1.5", "mix B 1", "pause a2", "pause b1",
                                     "graph stop A", "graph stop B"));
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Time(), 2.0) << "stopping keeps the time";
    journal.clear();
    Frame(0.5);
    EXPECT_TRUE(journal.empty());
    player->Stop();
    EXPECT_EQ(stops, 1) << "a stopped player does not report again";
}

TEST_F(TimelineTest, HoldStaysAtTheEndLoopWrapsAndManualWaitsForItsDriver) {
    // The three players share one application and one asset key, so the same two frames show how
    // the modes differ.
    auto* hold = Player();
    hold->extrapolationMode = DirectorWrapMode::Hold;
    auto* loop = Player();
    loop->extrapolationMode = DirectorWrapMode::Loop;
    auto* manual = Player();
    manual->timeUpdateMode = DirectorUpdateMode::Manual;
    hold->Play();
    loop->Play();
    manual->Play();
    Frame(1.5);
    // 1.5 + 1.0 = 2.5 is past the end at 2. Hold keeps 2, Loop carries on with the remainder 0.5,
    // and the manual player has not moved at all.
    Frame(1.0);
    EXPECT_TRUE(hold->IsPlaying());
    EXPECT_EQ(hold->Time(), 2.0);
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_DOUBLE_EQ(loop->Time(), 0.5);
    EXPECT_EQ(manual->Time(), 0.0);
    // The hold and loop players wrote to the shared journal too, so it is emptied before the
    // manual player is driven.
    journal.clear();
    manual->SetTime(1.5);
    // One evaluation at 1.5 starts both clips midway: a2 at 1.5 - 1 = 0.5 and b1 at 1.5 - 0.5 = 1.
    // No frame is run, so the other players add no lines.
    manual->Evaluate();
    EXPECT_THAT(journal, ElementsAre("play a2", "a2 0.5", "mix A 1", "play b1", "b1 1", "mix B 1"));
}

TEST_F(TimelineTest, AMutedTrackOrGroupPausesItsClipsAndSkipsItsFrames) {
    auto* player = Player();
    player->Play();
    Frame(0.25);
    journal.clear();
    // The group is the first top-level track. It is not an output itself, but muting it silences
    // its child A.
    auto group = std::dynamic_pointer_cast<GroupTrack>(player->PlayableAsset()->tracks[0]);
    ASSERT_NE(group, nullptr);
    group->SetMuted(true);
    Frame(0.5);
    // The muted track pauses its running clip and then gets neither a clip frame nor a mixer line.
    EXPECT_THAT(journal, ElementsAre("pause a1", "play b1", "b1 0.25", "mix B 1"));
    journal.clear();
    group->SetMuted(false);
    player->PlayableAsset()->GetOutputTracks()[1]->SetMuted(true);
    // The player's time kept running while A was muted, so a1 resumes at 0.75 + 0.125 = 0.875
    // rather than where it was paused.
    Frame(0.125);
    EXPECT_THAT(journal, ElementsAre("play a1", "a1 0.875", "mix A 1", "pause b1"));
}

TEST_F(TimelineTest, BindingsComeByCallOrByPrefabIndexAndOfferTheirObjectsComponents) {
    auto* player = Player();
    auto* byIndex = GameObject::Create("ByIndex");
    auto* byCall = GameObject::Create("ByCall");
    // Entries match output tracks by position: the null belongs to A and the transform to B. A is
    // then bound by call, so both routes are used in one evaluation.
    player->bindings = {nullptr, byIndex->GetTransform()};
    auto outputs = player->PlayableAsset()->GetOutputTracks();
    player->SetGenericBinding(outputs[0], byCall);
    EXPECT_EQ(player->GetGenericBinding(outputs[0]), byCall);
    EXPECT_EQ(player->GetGenericBinding(outputs[1]), byIndex->GetTransform());
    player->SetTime(0.75);
    // Evaluate works here without a call to Play, and the clips still get their play event first.
    player->Evaluate();
    EXPECT_THAT(journal, ElementsAre("play a1", "a1 0.75 on ByCall", "mix A 1", "play b1",
                                     "b1 0.25 on ByIndex", "mix B 1"));

    // BindingAs moves between an object and its components: from the transform to a sibling
    // component, from a component to its object, and to null when the object has no such
    // component.
    auto* animation = byIndex->AddComponent<LegacyAnimation>();
    EXPECT_EQ(TimelinePlayer::BindingAs<LegacyAnimation>(byIndex->GetTransform()), animation);
    EXPECT_EQ(TimelinePlayer::BindingAs<GameObject>(animation), byIndex);
    EXPECT_EQ(TimelinePlayer::BindingAs<LegacyAnimation>(byCall), nullptr);
    Object::DestroyImmediate(byCall);
    journal.clear();
    // The time is unchanged and a1 is already playing, so the first line is its frame and not
    // another "play a1".
    player->Evaluate();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal[0], "a1 0.75") << "a destroyed binding reads as none";
}

TEST_F(TimelineTest, BehavioursMayStopOrMoveThePlayerWhileItEvaluates) {
    auto* player = Player();
    int stops = 0;
    player->stopped.Add([&](TimelinePlayer*) { ++stops; });
    gOnProcess = [&](TimelinePlayable& p) {
        // The threshold makes the jump happen once: 0.75 triggers it, while the following update
        // at 0.125 + 0.25 = 0.375 stays below 0.5.
        if (p.Clip()->displayName == "a1" && p.Time() > 0.5) p.Player().SetTime(0.125);
    };
    player->Play();
    Frame(0.75);
    EXPECT_EQ(player->Time(), 0.125) << "a jump back";
    Frame(0.25);
    EXPECT_EQ(player->Time(), 0.375) << "the next update goes on from the jump";

    gOnProcess = [&](TimelinePlayable& p) { p.Player().Stop(); };
    journal.clear();
    // This frame reaches 0.375 + 0.25 = 0.625, where b1 would be in range. Because a1 stops the
    // player first, neither A's mixer nor any of B's clips gets a frame.
    Frame(0.25);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(player->IsGraphValid());
    EXPECT_THAT(journal, ElementsAre("a1 0.625", "pause a1", "graph stop A", "graph stop B"))
        << "the rest of the frame is dropped";

    // Without this the hook would stop the player again in its next frame, and the last stop could
    // not be put down to the destruction.
    gOnProcess = nullptr;
    player->Play();
    Frame(0.1);
    Object::DestroyImmediate(player->GetGameObject());
    EXPECT_EQ(stops, 2) << "destroying a playing player stops it";
}

TEST(LegacyAnimationTest, PlayStopsTheOthersCrossFadesBlendAndOnceStatesEnd) {
    Application app{LongFrames()};
    auto* animation = GameObject::Create("Anim")->AddComponent<LegacyAnimation>();
    // Clip lengths are in seconds: idle repeats every 1 s and jump lasts 0.5 s, which the times
    // below are built on.
    animation->AddClip("idle", 1).wrapMode = WrapMode::Loop;
    animation->AddClip("jump", 0.5f).wrapMode = WrapMode::Once;
    EXPECT_FALSE(animation->Play("missing"));
    EXPECT_TRUE(animation->Play("idle"));
    app.RunFrame(1.25);
    EXPECT_FLOAT_EQ(animation->GetState("idle")->time, 0.25f) << "a loop wraps";

    EXPECT_TRUE(animation->CrossFade("jump", 0.2f, PlayMode::StopAll));
    // Half of the 0.2 s fade has passed, so the incoming and the outgoing weight meet at 0.5.
    app.RunFrame(0.1);
    EXPECT_NEAR(animation->GetState("jump")->weight, 0.5f, 1e-5);
    EXPECT_NEAR(animation->GetState("idle")->weight, 0.5f, 1e-5);
    app.RunFrame(0.1);
    EXPECT_FALSE(animation->IsPlaying("idle")) << "faded out";
    EXPECT_TRUE(animation->IsPlaying("jump"));
    // jump has now run for 0.1 + 0.1 + 0.4 = 0.6 s, more than its 0.5 s.
    app.RunFrame(0.4);
    EXPECT_FALSE(animation->IsPlaying("jump")) << "a single play ends";
    EXPECT_FALSE(animation->IsPlaying());

    animation->Play("idle");
    // Play, unlike CrossFade, stops the other clip at once and gives the new one its full weight
    // without a frame in between.
    animation->Play("jump");
    EXPECT_FALSE(animation->IsPlaying("idle"));
    EXPECT_EQ(animation->GetState("jump")->weight, 1.0f);
}

}  // namespace
}  // namespace Platform::AnimTest
