// The framework's track kinds and the player helpers, on the fixture timelines under
// tests/data/timeline: counters and their rounding, slider, time scale, markers and jumps, the
// time machine, group muting, range plays, once-listeners and the event track's handlers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Scripts/Utilities/FoundationClasses.h"
#include "framework/Scripts/Utilities/TimelineUtils/CustomTimeline/TextCounterTracks.h"
#include "framework/Scripts/Utilities/TimelineUtils/CustomTimeline/TimeMachineTrack.h"
#include "framework/Scripts/Utilities/TimelineUtils/CustomTimeline/TimelineEventHandlers.h"
#include "framework/Scripts/Utilities/TimelineUtils/CustomTimeline/TimelineEventTrack.h"
#include "framework/Scripts/Utilities/TimelineUtils/CustomTimeline/ValueTracks.h"
#include "framework/Scripts/Utilities/TimelineUtils/Extensions/TimelineDirectorExtensions.h"
#include "framework/Scripts/Utilities/TimelineUtils/Extensions/TimelineDirectorHelper.h"
#include "platform/anim/AnimClasses.h"
#include "platform/anim/LegacyAnimation.h"
#include "platform/content/ContentRoot.h"
#include "platform/core/Console.h"
#include "platform/core/Registry.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineClasses.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/RenderClasses.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiClasses.h"

namespace FoundationTest {
namespace {

using namespace Tovarin::Scripts::Utilities::TimelineUtils::CustomTimeline;
using Tovarin::Scripts::Utilities::TimelineUtils::Extensions::TimelineDirectorExtensions;
using Tovarin::Scripts::Utilities::TimelineUtils::Extensions::TimelineDirectorHelper;
using X = TimelineDirectorExtensions;
using ::testing::ElementsAre;

// Registered by the fixture under its value names, which lets the event track turn a name in the
// timeline into a value: "Happy" becomes 1.
enum class Mood { Calm = 0, Happy = 1 };

// Logs each call with its argument as text, so a single comparison checks which handlers ran, in
// which order and with what converted values.
class EventTarget : public Platform::Component {
public:
    void Add(int amount) { calls.push_back("add " + std::to_string(amount)); }
    void SetMood(Mood m) { calls.push_back("mood " + std::to_string(static_cast<int>(m))); }
    void Reset() { calls.push_back("reset"); }
    std::vector<std::string> calls;
};

// Raises the cap on a single frame's length to 10 seconds. The tests step by up to 1.5 seconds at
// once and count on the whole step reaching the timeline.
Platform::ApplicationOptions LongFrames() {
    Platform::ApplicationOptions options;
    options.maximumDeltaTime = 10;
    return options;
}

// The application and the console capture are members, so they exist before the constructor body
// registers classes, and they are still alive while the destructor body clears the shared state.
class TimelineTracksTest : public ::testing::Test {
protected:
    TimelineTracksTest() {
        Platform::ContentRoot::Set(std::filesystem::path(RP_TEST_DATA_DIR) / "timeline");
        auto& reg = Platform::Registry::Instance();
        // The registry is one object for the whole process, so it is emptied first; each test then
        // starts from the same set of classes whatever ran before it.
        reg.Clear();
        Platform::RegisterEngineClasses(reg);
        Platform::RegisterRenderClasses(reg);
        Platform::RegisterUiClasses(reg);
        Platform::RegisterAnimClasses(reg);
        Tovarin::Scripts::Utilities::RegisterFoundationClasses(reg);
        reg.AddEnum<Mood>("Mood", "Test.Mood")
            .Value("Calm", Mood::Calm)
            .Value("Happy", Mood::Happy);
    }
    ~TimelineTracksTest() override {
        // Listeners, handlers, the registry and the content root are all static state; whatever
        // stayed in them would be seen by the next test.
        TimelineDirectorExtensions::ResetStatics();
        TimelineEventHandlers::Clear();
        Platform::Registry::Instance().Clear();
        Platform::ContentRoot::ResetToDefault();
    }
    Platform::TimelinePlayer* Player(const std::string& key) {
        auto* player =
            Platform::GameObject::Create("Director")->AddComponent<Platform::TimelinePlayer>();
        player->SetPlayableAsset(Platform::TimelineAsset::Load(key));
        // Unscaled time keeps the player's clock equal to the seconds passed to RunFrame, even
        // while a clip on the timeline changes the time scale.
        player->timeUpdateMode = Platform::DirectorUpdateMode::UnscaledGameTime;
        return player;
    }
    // Puts a new component on an object named after the track and binds it there. The object owns
    // the component; the pointer is for looking at it.
    template <class T>
    T* Bound(Platform::TimelinePlayer* player, const std::string& track) {
        auto* component = Platform::GameObject::Create(track)->AddComponent<T>();
        X::Bind(*player, track, component);
        return component;
    }
    // Shows the timeline at a given time without playing it: the time is set first, then one
    // evaluation applies the clips found there.
    static void At(Platform::TimelinePlayer* player, double time) {
        player->SetTime(time);
        player->Evaluate();
    }

    Platform::Application app{LongFrames()};
    Platform::ConsoleCapture console;
};

TEST_F(TimelineTracksTest, CountersRoundTiesToEvenAndACustomCurveShowsItsPoint) {
    auto* player = Player("Timelines/Counters");
    auto* score = Bound<Platform::Text>(player, "Score");
    auto* midpoint = Bound<Platform::Text>(player, "Midpoint");
    auto* half = Bound<Platform::TextMesh>(player, "Half");
    auto* threeAndAHalf = Bound<Platform::TextMesh>(player, "ThreeAndAHalf");
    auto* bar = Bound<Platform::Slider>(player, "Bar");
    std::vector<float> updates;
    auto* counter = X::GetOutputTrack<UITextCounterTrack>(*player, "Score");
    ASSERT_NE(counter, nullptr);
    // Hooked up before the first evaluation so that its value is recorded as well. The cast to a
    // reference throws if the clip is of another kind, instead of going on with a null.
    dynamic_cast<UITextCounterClip&>(*counter->GetClips()[0]->asset)
        .template_.onUpdate.Add([&](float v) { updates.push_back(v); });

    // The score runs from 0 to 10 and the bar from 0 to 1, both over two seconds, so a quarter of
    // the way gives 2.5 and 0.25.
    At(player, 0.5);
    EXPECT_EQ(half->GetText(), "2") << "2.5 rounds to even";
    EXPECT_EQ(threeAndAHalf->GetText(), "x4") << "3.5 rounds to even";
    EXPECT_EQ(midpoint->GetText(), "7.0") << "curve 0.5: half way from 4 to 10";
    EXPECT_EQ(score->GetText(), "2.5 pts") << "no frame time in an evaluation";
    EXPECT_FLOAT_EQ(bar->Value(), 0.25f);

    player->Play();
    app.RunFrame(0.5);  // 1.0, plus half of the frame for the counter
    // The counter looks half a frame ahead: 1.0 + 0.25 = 1.25 of 2 seconds, and 10 * 0.625 = 6.25.
    EXPECT_EQ(score->GetText(), "6.25 pts");
    EXPECT_FLOAT_EQ(bar->Value(), 0.5f) << "the slider has no half-frame offset";
    EXPECT_THAT(updates, ElementsAre(2.5f, 6.25f));

    // New ranges take effect on the running graph. The counter is read at 1.25 + 0.125 = 1.375, so
    // 100 + 100 * 0.6875 = 168.75, shown as 169. The bar now runs downwards and has no offset: 1 -
    // 0.625 = 0.375.
    X::SetUITextCounter(*player, "Score", 100, 200, "{0:N0}!");
    X::SetSlider(*player, "Bar", 1, 0);
    app.RunFrame(0.25);  // 1.25
    EXPECT_EQ(score->GetText(), "169!");
    EXPECT_FLOAT_EQ(bar->Value(), 0.375f);
    // "Score" exists but is a text counter track, so the search for a slider track of that name
    // fails and is logged.
    X::SetSlider(*player, "Score", 0, 1);
    EXPECT_TRUE(console.Contains("Can not get output track Score"));
    // Doubled braces come out as single literal ones, a placeholder with no value such as {1}
    // stays as written, and the grouped form rounds 12345.678 to 12,346.
    EXPECT_EQ(FormatValue("{0:0.00}|{{{0:F1}}}|{1}|{0:#,##0}", 12345.678, false),
              "12345.68|{12345.7}|{1}|12,346");
}

TEST_F(TimelineTracksTest, TheTimeScaleIsBackToOneAfterItsClipWhateverItWasBefore) {
    auto* player = Player("Timelines/Counters");
    Platform::Time::SetTimeScale(3);
    player->Play();
    // The three frames put the player at 0.25, 0.75 and 1.25. Had it followed the scale of 3, the
    // first frame alone would have reached 0.75, which is inside the clip.
    app.RunFrame(0.25);
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 3) << "before the clip";
    app.RunFrame(0.5);
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 0.25f) << "during it";
    app.RunFrame(0.5);
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1) << "after it";

    // 2 is neither the clip's 0.25 nor the final 1, so the checks below cannot pass on a value
    // that was simply left over.
    Platform::Time::SetTimeScale(2);
    player->SetTime(0.75);
    player->Evaluate();
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 0.25f);
    player->Stop();
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1) << "a stop inside the clip ends it too";
}

TEST_F(TimelineTracksTest, AnimationClipsStartTheirStateOnceAndStopTheOthers) {
    auto* player = Player("Timelines/Animation");
    auto* animation = Bound<Platform::LegacyAnimation>(player, "Figure");
    animation->AddClip("idle", 1);
    animation->AddClip("wave", 0.5f);
    animation->AddClip("bow", 1);
    // The worst starting point for the track: another state is playing and the component is
    // switched off. One evaluation has to enable it, stop "idle" and start "wave".
    animation->Play("idle");
    animation->SetEnabled(false);

    At(player, 0.5);
    EXPECT_TRUE(animation->Enabled());
    EXPECT_FALSE(animation->IsPlaying("idle"));
    auto* wave = animation->GetState("wave");
    ASSERT_TRUE(wave->IsPlaying());
    EXPECT_EQ(wave->time, 0.25f);
    EXPECT_EQ(wave->wrapMode, Platform::WrapMode::Loop);
    EXPECT_EQ(wave->speed, 2.0f);
    // Moves the state by hand so that a restart would show: if the next evaluation inside the same
    // clip started or re-timed it, 0.4 would be lost.
    wave->time = 0.4f;
    At(player, 0.75);
    EXPECT_EQ(wave->time, 0.4f) << "a playing state is left alone";

    At(player, 1.5);
    auto* bow = animation->GetState("bow");
    EXPECT_TRUE(bow->IsPlaying());
    EXPECT_LT(bow->weight, 1.0f) << "a cross-fade starts low";
    // The player itself was never played, so it is the animation component that uses this half
    // second to finish its cross-fade.
    app.RunFrame(0.5);
    EXPECT_FALSE(animation->IsPlaying("wave")) << "faded out over half a second";
    EXPECT_EQ(bow->weight, 1.0f);
}

TEST_F(TimelineTracksTest, TheTimeMachineNamesItsClipsJumpsToMarkersAndNeverMeansNever) {
    auto* player = Player("Timelines/Markers");
    player->Play();
    app.RunFrame(0.25);
    auto clips = X::GetOutputTrack(*player, "Machine")->GetClips();
    EXPECT_EQ(clips[0]->displayName, "● loop");
    EXPECT_EQ(clips[1]->displayName, "↩ 0.5");
    // The names are compared byte for byte. This arrow is followed by an invisible variation
    // selector and two spaces, unlike the one above, so copy the text and do not retype it.
    EXPECT_EQ(clips[2]->displayName, "↩︎  loop");
    EXPECT_EQ(clips[3]->displayName, "||");

    app.RunFrame(1.125);  // 1.375: inside the Never jump
    EXPECT_DOUBLE_EQ(player->Time(), 1.375) << "a Never jump leaves the player alone";
    // 1.375 + 1.125 = 2.5 lands in the jump clip, and the time read after the same frame is
    // already the marker's 1.0, so the jump does not wait for another frame.
    app.RunFrame(1.125);  // 2.5: the jump back to the marker
    EXPECT_DOUBLE_EQ(player->Time(), 1.0);
    // From the marker at 1.0 this frame arrives at 2.5 once more; a clip that remembered having
    // fired would leave the player there.
    app.RunFrame(1.5);  // 2.5 again: it jumps each time the clip is reached
    EXPECT_DOUBLE_EQ(player->Time(), 1.0);
    EXPECT_TRUE(player->IsPlaying());
}

TEST_F(TimelineTracksTest, MarkerPlaysAndJumpsFindTheLastMatchAndWarnWhenThereIsNone) {
    auto* player = Player("Timelines/Markers");
    X::JumpTo(*player, "Markers", "Loop");
    EXPECT_EQ(player->Time(), 1.0);
    EXPECT_FALSE(player->IsPlaying()) << "a jump does not play";

    X::JumpTo(*player, "Markers", "Nope");
    EXPECT_EQ(player->Time(), 0.0) << "no match: time 0";
    EXPECT_TRUE(console.Contains("Clip Nope of track Markers not found ???"));

    // Without a track name all unmuted tracks are searched. Two clips are called "Twice", at 1.5
    // and 2.0.
    X::JumpTo(*player, "Twice");
    EXPECT_EQ(player->Time(), 2.0) << "the last match wins";
    EXPECT_TRUE(console.Contains("There are multiple 2 tracks & clips Twice to jump to ???"));

    // A time other than 0 tells "left alone" apart from "sent back to 0", which is what a missing
    // clip on an existing track does.
    player->SetTime(0.5);
    X::JumpTo(*player, "Nowhere", "Loop");
    EXPECT_TRUE(console.Contains("No track name Nowhere found !"));
    EXPECT_EQ(player->Time(), 0.5) << "no such track: no move";

    // The match at 2.0 is on this track; with it muted, the one at 1.5 is the only one left.
    X::MuteTrack(*player, "More", true);
    X::JumpTo(*player, "Twice");
    EXPECT_EQ(player->Time(), 1.5) << "muted tracks are not searched";

    X::Play(*player, "Markers", "Loop");
    EXPECT_EQ(player->Time(), 1.0);
    EXPECT_TRUE(player->IsPlaying());
}

TEST_F(TimelineTracksTest, GroupsAndTracksMuteByNameOrIndexAndMissingOnesAreNamed) {
    auto* player = Player("Timelines/Markers");
    X::MuteGroup(*player, "EmptyGroup", true);
    auto* empty = X::GetGroupTrack(*player, "EmptyGroup");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->IsMuted()) << "a group without children still mutes itself";

    // Muting a group reaches the tracks inside it: "Machine" is a child of "Machines" and reports
    // itself muted.
    X::MuteGroup(*player, "Machines", true);
    EXPECT_TRUE(X::GetOutputTrack(*player, "Machine")->IsMuted());
    X::MuteGroup(*player, "Markers", true);
    EXPECT_TRUE(console.Contains("Can't find group track Markers")) << "not a group";

    // The timeline has three output tracks, so the indices run from 0 to 2, and 3 is the first
    // that must give null and a log line.
    X::MuteTrack(*player, 1, true);
    EXPECT_TRUE(X::GetOutputTrack<MarkerTrack>(*player, 1)->IsMuted());
    EXPECT_EQ(X::GetOutputTrack<MarkerTrack>(*player, 3), nullptr);
    X::MuteTrack(*player, 3, true);
    EXPECT_TRUE(console.Contains("Can't get track index 3"));
    X::MuteTrack(*player, "Nope", true);
    EXPECT_TRUE(console.Contains("Can't find track Nope"));

    // A player without a timeline: lookups return null and binds do nothing, each with its own
    // message, and none of them throws.
    auto* bare = Platform::GameObject::Create("Bare")->AddComponent<Platform::TimelinePlayer>();
    EXPECT_EQ(X::GetOutputTrack(*bare, "Markers"), nullptr);
    EXPECT_TRUE(console.Contains("has no timeline asset ???"));
    X::Bind(*bare, 0, bare);
    EXPECT_TRUE(console.Contains("Can't load timeline Bare"));
    X::Bind(*player, 7, bare);
    EXPECT_TRUE(console.Contains("Can't get output track at 7 since there are only 3 tracks"));
    X::Bind(*player, "Nope", bare);
    EXPECT_TRUE(console.Contains("Track Nope not found.."));
    // Two indices but one object. The lengths must match or the whole request is refused, so even
    // index 0, which has an object to go with it, stays unbound.
    std::vector<int> indices{0, 1};
    std::vector<Platform::Object*> objects{bare};
    X::Bind(*player, &indices, &objects);
    EXPECT_TRUE(console.Contains("Input data error, can't bind.."));
    EXPECT_EQ(player->GetGenericBinding(X::GetOutputTrack<Platform::TimelineTrack>(*player, 0)),
              nullptr);
}

TEST_F(TimelineTracksTest, ANewerRangePlayReplacesTheOlderEndTime) {
    auto* player = Player("Timelines/Markers");
    // The last argument picks what happens at the end time: true pauses the player, false stops
    // it. The second call comes while the first range is still waiting for its end.
    X::Play(*player, 0, 0.5, false, true);
    X::Play(*player, 0, 1.0, false, true);
    // The extensions add this helper to the player's object, and it watches for the end time. A
    // single action after two calls shows that the newer one took the older one's place.
    auto* helper = player->GetComponent<TimelineDirectorHelper>();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->RegisteredActions().size(), 1u);
    // 0.75 lies past the older end of 0.5 but before 1.0; the next frame reaches 1.25, past both.
    app.RunFrame(0.75);
    EXPECT_TRUE(player->IsPlaying()) << "the older end 0.5 no longer applies";
    app.RunFrame(0.5);
    EXPECT_EQ(player->State(), Platform::PlayState::Paused) << "paused at the newer end";
    EXPECT_TRUE(player->IsGraphValid()) << "a pause keeps the graph";
    // Having fired, the action is taken off the list, so it cannot pause a later play.
    EXPECT_TRUE(helper->RegisteredActions().empty());

    // The same kind of range with a stop at its end, which destroys the graph where the pause
    // above kept it.
    X::Play(*player, 0, 0.25, false, false);
    app.RunFrame(0.5);
    EXPECT_FALSE(player->IsGraphValid()) << "stopped";
}

TEST_F(TimelineTracksTest, PlayTimeScaleDrivesThePlayerByHand) {
    auto* player = Player("Timelines/Markers");
    player->SetTime(0.75);
    X::PlayTimeScale(*player, 0.5f);
    // In manual mode the player no longer advances by itself; the helper adds the frame time
    // multiplied by the given scale.
    EXPECT_EQ(player->timeUpdateMode, Platform::DirectorUpdateMode::Manual);
    EXPECT_EQ(player->Time(), 0.75) << "start -1 leaves the time";
    X::PlayTimeScale(*player, 0.5f, 0.25, 2);
    auto* helper = player->GetComponent<TimelineDirectorHelper>();
    EXPECT_EQ(helper->StartTime(), 0.25);
    EXPECT_EQ(helper->EndTime(), 2);
    app.RunFrame(1.0);
    // 0.25 + 1.0 * 0.5 = 0.75, still short of the end at 2.
    EXPECT_DOUBLE_EQ(player->Time(), 0.75) << "a second at half speed";
    EXPECT_FALSE(player->IsPlaying()) << "not played: the helper drives it";
}

TEST_F(TimelineTracksTest, OnceListenersRunInOrderOnTheNextStopOnly) {
    auto* player = Player("Timelines/Markers");
    std::vector<std::string> seen;
    X::AddOnceCompleteListener(*player, [&] { seen.push_back("first"); });
    X::AddOnceCompleteListener(*player, [&] { seen.push_back("second"); });
    player->Play();
    app.RunFrame(0.25);
    player->Stop();
    EXPECT_THAT(seen, ElementsAre("first", "second"));
    // The first stop emptied the list before this round, so nothing may be called a second time.
    player->Play();
    player->Stop();
    EXPECT_EQ(seen.size(), 2u) << "none on the next stop";
    // Adding after the list was used up must work through the subscription that is already there;
    // a second one would call each later listener twice.
    X::AddOnceCompleteListener(*player, [&] { seen.push_back("third"); });
    player->Play();
    // End raises the same stopped event as Stop, so once-listeners hear it too.
    X::End(*player);
    EXPECT_THAT(seen, ElementsAre("first", "second", "third"));
    EXPECT_EQ(player->stopped.Count(), 1u) << "one subscription per player";
}

TEST_F(TimelineTracksTest, TheEventTrackCallsOnlyRegisteredHandlersWithConvertedArguments) {
    // A timeline names its handler as text, "EventTarget.Add", and that text is looked up among
    // these entries. A method that is not added here cannot be called from a timeline.
    TimelineEventHandlers::Add<EventTarget>("EventTarget", "Add", &EventTarget::Add);
    TimelineEventHandlers::Add<EventTarget>("EventTarget", "SetMood", &EventTarget::SetMood);
    TimelineEventHandlers::Add<EventTarget>("EventTarget", "Reset", &EventTarget::Reset);
    auto* player = Player("Timelines/Events");
    auto* targetObject = Platform::GameObject::Create("Target");
    auto* target = targetObject->AddComponent<EventTarget>();
    // The track is bound to the game object, not to the component; the handler's class name then
    // picks the component on it.
    X::Bind(*player, "Events", targetObject);
    player->Play();
    app.RunFrame(0.375);
    EXPECT_THAT(target->calls, ElementsAre("add 7")) << "the text converted to an int";
    app.RunFrame(0.25);
    EXPECT_THAT(target->calls, ElementsAre("add 7", "mood 1")) << "an enumeration by name";
    app.RunFrame(0.25);
    EXPECT_TRUE(console.Contains(
        "Unable to find target behaviour: key EventTarget.Explode typename EventTarget"));
    EXPECT_EQ(target->calls.size(), 2u) << "an unknown key calls nothing";
    // This frame goes from 0.875 to 1.375 and passes two events, one of them with the key None, so
    // only "reset" is added.
    app.RunFrame(0.5);
    EXPECT_THAT(target->calls, ElementsAre("add 7", "mood 1", "reset")) << "None calls nothing";

    target->calls.clear();
    // The stop ends the graph, so the next evaluation builds a new one, and the event at its
    // starting point is called again.
    player->Stop();
    At(player, 0.3);
    EXPECT_THAT(target->calls, ElementsAre("add 7")) << "the first evaluation of a graph calls";
    // 0.6 lies on the mood event, but this is a jump on an existing graph that is not playing, so
    // nothing is called.
    At(player, 0.6);
    EXPECT_THAT(target->calls, ElementsAre("add 7")) << "a later scrub does not";

    // A behaviour used alone, without a track or player, so that each way of failing to resolve a
    // handler can be reached directly.
    TimelineEventBehaviour behaviour;
    behaviour.TargetObject = targetObject;
    struct Case {
        const char* key;
        bool withParam;
        const char* arg;
        const char* message;
    };
    // The part before the dot names the class and the part after it the method. The parameter flag
    // has to agree with the registered method, and the argument text must convert to its type.
    const Case failures[] = {
        {"NoDot", false, "", "Unable to parse callback method: NoDot"},
        {"EventTarget.", false, "", "Unable to parse callback method: EventTarget."},
        {"Other.Add", true, "1", "Unable to find target behaviour: key Other.Add typename Other"},
        {"EventTarget.Add", false, "", "typename EventTarget"},  // Add takes an argument
        {"EventTarget.Add", true, "seven", "Cannot convert \"seven\" to int"},
        {"EventTarget.SetMood", true, "Sad", "Cannot convert \"Sad\" to an enumeration"},
    };
    for (const auto& c : failures) {
        behaviour.HandlerKey = c.key;
        behaviour.IsMethodWithParam = c.withParam;
        behaviour.ArgValue = c.arg;
        // Caught by hand because the message matters as well as the type. ADD_FAILURE does not end
        // the test, so the remaining cases still run.
        try {
            behaviour.ResolveHandler();
            ADD_FAILURE() << c.key << " resolved";
        } catch (const Platform::Error& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message)) << c.key;
        }
    }
    behaviour.HandlerKey = "EventTarget.Reset";
    behaviour.IsMethodWithParam = false;
    behaviour.TargetObject = nullptr;
    EXPECT_THROW(behaviour.ResolveHandler(), Platform::NullReferenceError);
    // The target is still null from the check above, so this also shows that "none" is recognised
    // before the target is looked at.
    behaviour.HandlerKey = "nOnE";
    EXPECT_FALSE(behaviour.ResolveHandler()) << "none in any case is no handler";
    // The one entry is the "add 7" left by the scrubbing above.
    EXPECT_TRUE(target->calls.size() == 1u) << "no failure called anything";
}

}  // namespace
}  // namespace FoundationTest
