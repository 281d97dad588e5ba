// The standard view with its transition (visibility, input lock, an overlapping close, missing
// child bindings) and the cooldown timer's cycles, ticks and return from the background.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/Scripts/UIModule/CommonScreen/NotificationPopupUIView.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/View/BaseView.h"
#include "framework/Scripts/UIModule/Utilities/UIStuff/AutoCooldownTimer.h"
#include "framework/Scripts/Utilities/ApplicationServices/ApplicationSignals.h"
#include "platform/anim/TimelineAsset.h"
#include "platform/core/Console.h"
#include "platform/engine/Application.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenModule.h"
#include "platform/ui/EventSystem.h"

namespace UiTest {
namespace {

using ::testing::ElementsAre;
using Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View::BaseView;
using Tovarin::Scripts::UIModule::Utilities::UIStuff::AutoCooldownTimer;
using Tovarin::Scripts::UIModule::Utilities::UIStuff::ScreenTimelinePlayer;
using Tovarin::Scripts::UIModule::Utilities::UIStuff::UIScreenTransition;

// Builds views on a bare Application instead of the full host. The event system is real, and its
// enabled state shows whether input is locked.
class ViewTest : public ::testing::Test {
protected:
    ViewTest() { Platform::InstallTweens(app); }
    // A view with a transition whose intro and outro last `seconds` (0: no clip).
    BaseView* MakeView(float seconds, bool lockInput = true) {
        auto* go = Platform::GameObject::Create("MainScreenView");
        // Inactive while it is put together, so that the view finds its transition, and the
        // transition its player, when the object is switched on.
        go->SetActive(false);
        auto* player = go->AddComponent<ScreenTimelinePlayer>();
        player->duration = seconds;
        auto* transition = go->AddComponent<UIScreenTransition>();
        // One player serves both directions, so intro and outro have the same length.
        transition->introAnimation = player;
        transition->outroAnimation = player;
        transition->lockInput = lockInput;
        auto* view = go->AddComponent<BaseView>();
        go->SetActive(true);
        return view;
    }
    // Declared ahead of `events`, whose initializer creates an object and needs an application to
    // exist.
    Platform::Application app;
    Platform::EventSystem* events =
        Platform::GameObject::Create("EventSystem")->AddComponent<Platform::EventSystem>();
    Platform::ConsoleCapture console;
};

TEST_F(ViewTest, AViewStartsInvisibleAndOpensAndClosesThroughItsGroup) {
    BaseView* view = MakeView(0.5f);
    auto* group = view->ViewRoot();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(view->IsReadyToUse());
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(group->BlocksRaycasts());
    std::vector<std::string> seen;
    view->AddViewDidOpen([&] { seen.push_back("opened"); });
    view->AddViewDidClose([&] { seen.push_back("closed"); });

    auto open = view->Open();
    // Checked before a frame has run: the group turns opaque as part of the call, not at the end
    // of the intro.
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_FALSE(events->Enabled()) << "input is off while the intro plays";
    // At 60 frames a second 20 frames are 0.33 s, short of the 0.5 s intro; the 20 after them
    // bring it to 0.67 s, past its end.
    app.RunFrames(20);
    EXPECT_FALSE(open.IsCompleted());
    app.RunFrames(20);
    ASSERT_TRUE(open.IsCompletedSuccessfully());
    EXPECT_TRUE(events->Enabled());
    EXPECT_TRUE(group->BlocksRaycasts());
    EXPECT_TRUE(console.Contains("open screen view MainScreenView"));

    auto close = view->Close();
    app.RunFrames(40);
    ASSERT_TRUE(close.IsCompletedSuccessfully());
    EXPECT_EQ(group->Alpha(), 0.0f);
    // One entry each, so neither callback ran twice, and the close callback did not fire with the
    // opening.
    EXPECT_THAT(seen, ElementsAre("opened", "closed"));
    EXPECT_TRUE(console.Contains("Close screen view MainScreenView"));
}

// Two operations overlap here. The close hides the view without waiting for the clip, while the
// input lock belongs to the intro that is still running and is released when that ends.
TEST_F(ViewTest, ACloseDuringTheIntroCompletesAtOnceAndInputWaitsForTheIntro) {
    BaseView* view = MakeView(0.5f);
    auto open = view->Open();
    // About 0.08 s, well inside the 0.5 s intro.
    app.RunFrames(5);
    auto close = view->Close();
    EXPECT_TRUE(close.IsCompletedSuccessfully());
    EXPECT_EQ(view->ViewRoot()->Alpha(), 0.0f);
    EXPECT_FALSE(events->Enabled()) << "the intro still plays";
    app.RunFrames(40);
    // Asks for completion and not for success, so the test leaves open how an interrupted open
    // ends.
    EXPECT_TRUE(open.IsCompleted());
    EXPECT_TRUE(events->Enabled());
}

TEST_F(ViewTest, WithoutInputLockTheEventSystemIsNeverSwitched) {
    BaseView* view = MakeView(0.5f, false);
    auto open = view->Open();
    // Read while the intro is running, the time at which a locking transition would have switched
    // the event system off.
    EXPECT_TRUE(events->Enabled());
    app.RunFrames(40);
    EXPECT_TRUE(open.IsCompletedSuccessfully());
}

// Fields are matched to children by name. One child with a Text is supplied, so that field is
// bound and the other six are listed as missing. The gaps are reported, but the view still counts
// as ready and can open.
TEST_F(ViewTest, MissingTransitionAndMissingChildrenAreNamedAtCreation) {
    auto* go = Platform::GameObject::Create("UIPopupNotice");
    Platform::GameObject::Create("txtTitle", go->GetTransform())->AddComponent<Platform::Text>();
    auto* view =
        go->AddComponent<Tovarin::Scripts::UIModule::CommonScreen::NotificationPopupUIView>();
    EXPECT_TRUE(view->IsReadyToUse());
    EXPECT_NE(view->TxtTitle(), nullptr) << "bound by its child's name";
    EXPECT_THAT(view->MissingBindings(), ElementsAre("txtContent", "btnOk", "btnOkNotice",
                                                     "btnCancel", "noticeObj", "closeObj"));
    EXPECT_TRUE(
        console.Contains("Can not find UIScreenTransition component in UIPopupNotice screen"));
    bool named = false;
    // Looks for one line that has both the error level and the text. The result is accumulated, so
    // later lines cannot undo a match.
    for (const auto& line : console.Lines())
        named |= line.level == Platform::ConsoleLevel::Error &&
                 line.text.find("no child for field btnOkNotice (Button)") != std::string::npos;
    EXPECT_TRUE(named);
    auto open = view->Open();
    EXPECT_TRUE(open.IsCompletedSuccessfully()) << "no transition: instant";
}

// An authored timeline on the transition's player: the view opens when its last clip ends, and
// the built-in scale clip left unused does not play.
TEST_F(ViewTest, AnAuthoredTimelineDrivesTheTransition) {
    // The clip begins at 0.25 s and runs for 0.5 s, so the timeline ends at 0.75 s, or 45 frames.
    // The check after 40 frames falls before that end, and the one after 50 frames, at 0.83 s,
    // behind it.
    auto* go = Platform::GameObject::Create("AuthoredView");
    go->SetActive(false);
    auto* player = go->AddComponent<ScreenTimelinePlayer>();
    auto clip = std::make_shared<Platform::TimelineClip>();
    clip->start = 0.25;
    clip->duration = 0.5;
    auto track = std::make_shared<Platform::TimelineTrack>();
    track->name = "Intro";
    track->clips.push_back(clip);
    auto asset = std::make_shared<Platform::TimelineAsset>();
    asset->tracks.push_back(track);
    player->SetPlayableAsset(asset);
    // A scale of zero would be visible if the built-in clip took part; the scale of 1 at the end
    // of the test shows that it did not.
    player->fromScale = {0, 0, 0};  // no duration: the built-in clip stays off
    auto* transition = go->AddComponent<UIScreenTransition>();
    transition->introAnimation = player;
    transition->outroAnimation = player;
    auto* view = go->AddComponent<BaseView>();
    go->SetActive(true);
    ASSERT_TRUE(player->HasTimeline());

    auto open = view->Open();
    EXPECT_FALSE(events->Enabled());
    app.RunFrames(40);  // 0.67 s
    EXPECT_FALSE(open.IsCompleted()) << "the timeline lasts 0.75 s";
    EXPECT_EQ(player->PlayableAsset(), asset);
    app.RunFrames(10);
    EXPECT_TRUE(open.IsCompletedSuccessfully());
    EXPECT_TRUE(events->Enabled());
    EXPECT_EQ(go->GetTransform()->LocalScale(), Platform::Vector3(1, 1, 1));
}

class TimerTest : public ::testing::Test {
protected:
    TimerTest() {
        // The bus is created by its member initializer before this body runs. The signal is
        // declared here, ahead of the timers that the tests build on this bus.
        bus->DeclareSignal<
            Tovarin::Scripts::Utilities::ApplicationServices::UpdateTimeAfterFocusSignal>();
    }
    Platform::Application app;
    std::shared_ptr<Platform::SignalBus> bus = std::make_shared<Platform::SignalBus>();
};

// The step between ticks gets coarser with the time left: a second, a minute, an hour, a day. A
// value exactly on a limit takes the finer step: 3600 gives 1 and 3601 gives 60, 86400 still gives
// 60, and 2592000, which is 30 days, gives 3600 while 31 days give 86400.
TEST_F(TimerTest, CyclesFollowTheTimeLeft) {
    AutoCooldownTimer timer(bus);
    const std::vector<std::pair<std::int64_t, std::int64_t>> cases = {
        {3601, 60},       {3600, 1},       {90000, 3600}, {86400, 60},
        {2678400, 86400}, {2592000, 3600}, {59, 1}};
    for (auto [time, cycle] : cases) EXPECT_EQ(timer.GetCycleByTime(time), cycle) << time;
}

// The first report carries the full 3 and the last one 0, which makes four reports for three
// seconds.
TEST_F(TimerTest, ACountdownReportsEachSecondAndCompletesOnce) {
    auto timer = std::make_shared<AutoCooldownTimer>(bus);
    std::vector<std::int64_t> reports;
    int completions = 0;
    timer->CountDown(
        3, [&](std::int64_t left) { reports.push_back(left); }, [&] { ++completions; });
    // Five seconds of frames, longer than the countdown needs, so a second completion or a report
    // below zero would be caught.
    app.RunFrames(60 * 5);
    EXPECT_THAT(reports, ElementsAre(3, 2, 1, 0));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(timer->IsRunning());
}

// Follows one countdown of 62 minutes from minute ticks over to second ticks, and then ends it
// through the signal instead of letting it run out.
TEST_F(TimerTest, CoarseTicksTurnFineAndABackgroundReturnPastTheEndCompletes) {
    auto timer = std::make_shared<AutoCooldownTimer>(bus);
    std::vector<std::int64_t> reports;
    int completions = 0;
    timer->CountDown(
        62 * 60, [&](std::int64_t left) { reports.push_back(left); }, [&] { ++completions; });
    // 120.5 s in all. The half second keeps the check clear of the frame on which a tick falls.
    app.RunFrames(60 * 60 * 2 + 30);  // two minute ticks
    EXPECT_THAT(reports, ElementsAre(3720, 3660));
    // A report carries the time before the step is subtracted: 3660 was reported last, and the
    // stored time is already 60 lower.
    EXPECT_EQ(timer->CurrentCooldownTime(), 3600);
    app.RunFrames(60 * 60 + 5);  // the third minute tick finds the last hour: seconds from now
    EXPECT_THAT(reports, ElementsAre(3720, 3660, 3600));
    EXPECT_EQ(timer->CurrentCooldownTime(), 3600) << "nothing is subtracted at the switching tick";
    // Just over a second, room for one fine tick. It reports 3600 a second time, since the
    // switching tick left the value alone, and then subtracts 1.
    app.RunFrames(60 + 5);
    EXPECT_THAT(reports, ElementsAre(3720, 3660, 3600, 3600));
    EXPECT_EQ(timer->CurrentCooldownTime(), 3599);

    timer->OnSpawned([](AutoCooldownTimer&) {});
    // The 5000.7 s spent away exceed the 3599 s left, so the timer completes and stops, without a
    // final report of zero.
    bus->Fire(Tovarin::Scripts::Utilities::ApplicationServices::UpdateTimeAfterFocusSignal{5000.7});
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(timer->IsRunning());
    // Two seconds, in which a timer still on second ticks would have added to the reports.
    app.RunFrames(120);
    EXPECT_EQ(reports.size(), 4u) << "stopped for good";
}

}  // namespace
}  // namespace UiTest
