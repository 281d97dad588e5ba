// Queued UI actions: they start one at a time, in order, only while their screen is current,
// passing over those with pending dependencies and holding back behind a delay.
#include "ManagerFixture.h"
#include "framework/Scripts/UIModule/Utilities/GameQueueAction/GameQueueActionContext.h"
#include "platform/tween/TweenModule.h"

namespace UiTest {
namespace {

using namespace Tovarin::Scripts::UIModule::Utilities::GameQueueAction;
using ::testing::ElementsAre;

// Queues actions through a GameQueueActionContext and reads back the order in which they began. A
// test opens a screen to make its location current, queues actions with Callback or the context's
// other calls, steps frames so the queue can run, then compares started or services->Waiting with
// the order it expects. The locations are screen ids, so "/MainScreenView" belongs to ScreenA and
// "/OtherScreenView" to ScreenB.
class QueueActionTest : public ManagerFixture {
protected:
    // The aliasing shared_ptr has an empty owner: it points at the manager but never deletes it,
    // because the manager is a component that lives with its game object. It must not be used
    // after that object is destroyed.
    QueueActionTest()
        : managerPtr(std::shared_ptr<void>(),
                     static_cast<Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager*>(
                         manager)),
          services(std::make_shared<GameQueueActionServices>(managerPtr)),
          context(services, managerPtr) {}

    // A callback action that writes its id when it starts and completes when `auto_` says.
    std::shared_ptr<IGameQueueAction> Callback(const std::string& id, const std::string& location,
                                               bool autoComplete = true) {
        // The returned action can still be given a delay or dependencies, since nothing starts
        // before the next frame. With autoComplete false it stays running, and holds back what
        // follows, until the test calls Complete().
        return context.AddCommonActionToQueueAction(
            [this, id](IGameQueueAction&) { started.push_back(id); }, id, location, autoComplete);
    }

    // The constructor's initializers run in this declaration order: services needs managerPtr, and
    // context needs both, so the three must not be reordered.
    std::shared_ptr<Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager> managerPtr;
    std::shared_ptr<GameQueueActionServices> services;
    GameQueueActionContext context;
    // An id is added at the start of an action, not at its end, so an action that is still running
    // is already listed.
    std::vector<std::string> started;
};

TEST_F(QueueActionTest, PopupsQueuedOverAScreenOpenInTurn) {
    auto a = Open<ScreenA>();
    context.AddScreenToQueueAction<PopupP>();
    context.AddScreenToQueueAction<OverlayQ>();
    EXPECT_FALSE(manager->IsLoaded(typeid(PopupP))) << "queueing never starts an action at once";
    Frame(2);
    auto p = manager->GetScreen<PopupP>().GetResult();
    EXPECT_EQ(p->ScreenStatus(), P::ScreenStatus::Opened);
    EXPECT_FALSE(manager->IsLoaded(typeid(OverlayQ)));
    // Idle frames with the first popup still open show that the second is blocked by it and not
    // merely late.
    Frame(3);
    EXPECT_FALSE(manager->IsLoaded(typeid(OverlayQ))) << "the second waits for the first to leave";
    // Closing the popup is what ends its action; the overlay then opens within the next three
    // frames.
    p->CloseViewAsync().GetResult();
    Frame(3);
    auto q = manager->GetScreen<OverlayQ>().GetResult();
    EXPECT_EQ(q->ScreenStatus(), P::ScreenStatus::Opened);
}

TEST_F(QueueActionTest, ActionsWaitForTheirScreenAndTheSameIdReplacesAWaitingAction) {
    // ScreenA makes "/MainScreenView" current, so everything queued below for "/OtherScreenView"
    // has to wait.
    auto a = Open<ScreenA>();
    Callback("x", "/OtherScreenView");
    EXPECT_TRUE(Callback("dup", "/OtherScreenView") != nullptr);
    auto replacement = std::make_shared<BaseQueueAction>("dup", "/OtherScreenView");
    replacement->SubscribeOnStart([this](IGameQueueAction& act) {
        started.push_back("dup2");
        // This action is built by hand and not by the context, so its own handler ends it.
        act.Complete();
    });
    // False reports that the id was already waiting. The new action takes the old one's place,
    // which is why "dup2" is started later and "dup" never is.
    EXPECT_FALSE(services->Insert("/OtherScreenView", replacement));
    Frame(3);
    EXPECT_TRUE(started.empty()) << "the location is not current";
    manager->OpenScreen<ScreenB>().GetResult();
    EXPECT_TRUE(started.empty()) << "a run starts one frame after the screen became current";
    Frame();
    EXPECT_THAT(started, ElementsAre("x", "dup2"));
    std::vector<std::string> left;
    // Ids are collected instead of only a count so that a failure prints which actions were left
    // behind.
    for (auto& w : services->Waiting("/OtherScreenView")) left.push_back(w->actionId());
    EXPECT_TRUE(left.empty()) << ::testing::PrintToString(left);
}

TEST_F(QueueActionTest, DependenciesAreSkippedOverAndPickedUpWhenTheyComplete) {
    Open<ScreenA>();
    auto first = Callback("first", "/MainScreenView", false);
    // The dependency is added after queueing, which is early enough because the first run comes
    // with the next frame.
    Callback("needsFirst", "/MainScreenView")->SetDependActions({"first"});
    Callback("free", "/MainScreenView");
    Frame();
    EXPECT_THAT(started, ElementsAre("first"));
    // No frame is stepped after this call: completing an action starts the ones behind it before
    // Complete() returns.
    first->Complete();
    // needsFirst is passed over while first is pending... first is done now, so it runs, then free.
    EXPECT_THAT(started, ElementsAre("first", "needsFirst", "free"));
}

TEST_F(QueueActionTest, PendingDependencyLetsALaterActionGoFirst) {
    Open<ScreenA>();
    // ScreenB is never opened here, so this action never starts and the dependency on it stays
    // pending for the whole test.
    Callback("elsewhere", "/OtherScreenView");
    Callback("waits", "/MainScreenView")->SetDependActions({"elsewhere"});
    Callback("free", "/MainScreenView");
    Frame();
    EXPECT_THAT(started, ElementsAre("free"));
    // The action that was passed over is still queued and keeps its chance to run; it is not
    // dropped.
    EXPECT_EQ(services->Waiting("/MainScreenView").size(), 1u);
}

TEST_F(QueueActionTest, DelayedActionHoldsItsLocationUntilItStarts) {
    Open<ScreenA>();
    // The delay is in seconds: at 60 frames a second it ends after 120 frames. The first check
    // comes at frame 60 and the second at frame 130. "next" has no delay of its own, yet it must
    // not overtake.
    Callback("slow", "/MainScreenView")->SetDelay(2);
    Callback("next", "/MainScreenView");
    Frame(60);  // one second
    EXPECT_TRUE(started.empty());
    Frame(70);
    EXPECT_THAT(started, ElementsAre("slow", "next"));
}

// No screen is opened, so the list stays put while it is edited: [a, b], then [head, a, b] after
// the insert at 0, then [head, a, b, tail] because 99 lies past the end and appends, then [b,
// head, a, tail] once b moves to 0.
TEST_F(QueueActionTest, InsertAtAnIndexAndSetPriority) {
    auto a = Callback("a", "loc");
    auto b = Callback("b", "loc");
    auto head = std::make_shared<BaseQueueAction>("head", "loc");
    EXPECT_TRUE(services->Insert("loc", head, 0));
    EXPECT_TRUE(services->Insert("loc", std::make_shared<BaseQueueAction>("tail", "loc"), 99));
    context.SetPriority(b, 0);
    std::vector<std::string> ids;
    for (auto& w : services->Waiting("loc")) ids.push_back(w->actionId());
    EXPECT_THAT(ids, ElementsAre("b", "head", "a", "tail"));
}

// Tween and timeline actions wait their turn and hand over to the next action when they end.
class PlayedQueueActionTest : public QueueActionTest {
protected:
    PlayedQueueActionTest() : tweens(Platform::InstallTweens(app)) {}

    // Animates value from whatever it holds to 1. The lambdas capture the fixture, and all tweens
    // made here write the same field.
    Platform::Tween Fill(float seconds) {
        return tweens->To([this] { return value; }, [this](float v) { value = v; }, 1.0f, seconds);
    }
    // The player belongs to its new game object, so destroying that object ends it. A duration of
    // 0 stands for a player with nothing to play.
    Tovarin::Scripts::UIModule::Utilities::UIStuff::ScreenTimelinePlayer* Player(float seconds) {
        auto* p = Platform::GameObject::Create("Clip")
                      ->AddComponent<
                          Tovarin::Scripts::UIModule::Utilities::UIStuff::ScreenTimelinePlayer>();
        p->duration = seconds;
        p->fromScale = {0, 0, 0};
        return p;
    }

    std::shared_ptr<Platform::TweenManager> tweens;
    float value = 0;
};

TEST_F(PlayedQueueActionTest, TweenWaitsPausedForItsTurnAndCompletesTheAction) {
    Open<ScreenA>();
    auto gate = Callback("gate", "/MainScreenView", false);
    auto tween = Fill(0.25f);
    bool callerCallback = false;
    // Set before the tween is queued, so that the last check can show this callback being
    // replaced.
    tween.OnComplete([&] { callerCallback = true; });
    auto action = context.AddTweenToQueueAction(tween, "fill", "/MainScreenView");
    action->SubscribeOnStart([this](IGameQueueAction&) { started.push_back("fill"); });
    Callback("after", "/MainScreenView");
    Frame(10);
    EXPECT_EQ(value, 0.0f) << "paused while an earlier action runs";
    // The tween's action starts inside this call, without a frame in between.
    gate->Complete();
    EXPECT_THAT(started, ElementsAre("gate", "fill"));
    // The tween lasts 0.25 s, or 15 frames: after 5 it must be on its way, and after 20 more it
    // must have ended.
    Frame(5);
    EXPECT_GT(value, 0.0f);
    EXPECT_LT(value, 1.0f);
    EXPECT_THAT(started, ElementsAre("gate", "fill")) << "the next waits for the tween's end";
    Frame(20);
    EXPECT_EQ(value, 1.0f);
    EXPECT_THAT(started, ElementsAre("gate", "fill", "after"));
    EXPECT_FALSE(callerCallback) << "the action owns the tween's completion callback";
}

TEST_F(PlayedQueueActionTest, TweenOrSequenceGoneBeforeItsTurnDoesNotHoldTheQueue) {
    Open<ScreenA>();
    auto killed = Fill(1.0f);
    context.AddTweenToQueueAction(killed, "killed", "/MainScreenView");
    auto seq = tweens->CreateSequence().Append(Fill(0.1f));
    context.AddTweenToQueueAction(seq, "seq", "/MainScreenView");
    Callback("after", "/MainScreenView");
    // Killed while still waiting, so its completion callback can never fire; the action must end
    // without it.
    killed.Kill();
    // In this single frame the killed tween's action is got past and the sequence begins. The
    // sequence needs 6 frames for its 0.1 s, so "after" cannot have started yet.
    Frame();
    EXPECT_TRUE(started.empty()) << "the sequence plays before the next action";
    Frame(10);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_THAT(started, ElementsAre("after"));
}

TEST_F(PlayedQueueActionTest, TimelineCompletesWhenItsPlayerStops) {
    Open<ScreenA>();
    auto* clip = Player(0.5f);
    context.AddTimelineToQueueAction(clip, "clip", "/MainScreenView");
    Callback("after", "/MainScreenView");
    Frame();
    EXPECT_TRUE(clip->IsPlaying());
    Frame(10);
    EXPECT_TRUE(started.empty());
    // About 11 of the clip's 30 frames have passed, so it is this call, not the natural end, that
    // completes the action.
    clip->Stop();
    EXPECT_THAT(started, ElementsAre("after")) << "a stop by anyone ends the action";
    EXPECT_EQ(clip->stopped.Count(), 0u) << "the action stops listening when it is done";
}

TEST_F(PlayedQueueActionTest, TimelineWithoutClipOrDestroyedWhilePlayingDoesNotHoldTheQueue) {
    Open<ScreenA>();
    context.AddTimelineToQueueAction(Player(0), "empty", "/MainScreenView");
    auto* doomed = Player(5);
    context.AddTimelineToQueueAction(doomed, "doomed", "/MainScreenView");
    Callback("after", "/MainScreenView");
    Frame();
    ASSERT_TRUE(doomed->IsPlaying()) << "the clip-less player completed at once";
    // The clip would run for 5 s, or 300 frames. "after" starting within two frames shows that the
    // loss of the player ended the action.
    Platform::Object::Destroy(doomed->GetGameObject());
    Frame(2);
    EXPECT_THAT(started, ElementsAre("after"));
}

}  // namespace
}  // namespace UiTest
