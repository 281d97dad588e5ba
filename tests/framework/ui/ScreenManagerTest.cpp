// The screen manager's stack rules, presenter creation (shared, retried after a failure) and its
// reaction to scene changes and hand-placed views.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ManagerFixture.h"

namespace UiTest {
namespace {

using P::ScreenStatus;
using ::testing::ElementsAre;
using namespace Tovarin::Scripts::UIModule::ScreenFlow::Signals;

// Opens and closes presenters through a ScreenManager and checks three records of what happened:
// the journal of view and presenter calls in order, the stack of active screen ids from bottom to
// top, and the parent each view ends up under. Views come from a scripted asset source: a key in
// assets->held keeps its load waiting until Complete is called, and a key in failing makes that
// load fail. Tests often clear the journal after their setup, so that it lists only the calls of
// the step being checked.
class ScreenManagerTest : public ManagerFixture {};

TEST_F(ScreenManagerTest, ScreenOverScreenHidesItAndClosingTheTopReopensItWithAFreshBind) {
    auto a = Open<ScreenA>();
    journal.clear();
    auto b = Open<ScreenB>();
    // The new screen is bound before the old one is told of the overlap and hidden, and its view
    // opens last.
    EXPECT_THAT(journal, ElementsAre("B.OnViewReady", "B.BindData", "A.OnOverlap",
                                     "UIScreenA:view.Hide", "A.Dispose", "UIScreenB:view.Open"));
    EXPECT_EQ(a->ScreenStatus(), ScreenStatus::Hide);
    EXPECT_THAT(Stack(), ElementsAre("/MainScreenView", "/OtherScreenView"));
    EXPECT_EQ(Current(), "/OtherScreenView");
    EXPECT_EQ(manager->PreviousActiveScreen(), a);

    journal.clear();
    b->CloseViewAsync().GetResult();
    // The closing view goes first, then the screen below is bound again because hiding had
    // disposed of it; the closed presenter is disposed of at the end.
    EXPECT_THAT(journal, ElementsAre("UIScreenB:view.Close", "A.BindData", "UIScreenA:view.Open",
                                     "B.Dispose"));
    EXPECT_THAT(Stack(), ElementsAre("/MainScreenView"));
    EXPECT_EQ(Current(), "/MainScreenView");
    EXPECT_EQ(a->ScreenStatus(), ScreenStatus::Opened);
    // A closed view is parked under the hidden root, not destroyed, so it is there for the next
    // opening.
    EXPECT_EQ(b->GetViewParent(), hidden);
}

TEST_F(ScreenManagerTest, PopupNeverHidesWhatIsBelowAndItsCloseReshowsWithoutBinding) {
    auto a = Open<ScreenA>();
    journal.clear();
    auto p = Open<PopupP>();
    // The screen below is told of the overlap but is neither hidden nor disposed of, which is why
    // its close needs no new bind.
    EXPECT_THAT(journal,
                ElementsAre("P.OnViewReady", "P.BindData", "A.OnOverlap", "UIPopupP:view.Open"));
    EXPECT_EQ(a->ScreenStatus(), ScreenStatus::Opened);
    EXPECT_TRUE(dynamic_cast<ScriptedView*>(a->View())->visible);
    EXPECT_EQ(p->GetViewParent(), show);
    auto q = Open<OverlayQ>();
    EXPECT_EQ(q->GetViewParent(), overlay) << "an overlay popup goes under the overlay root";
    EXPECT_THAT(Stack(), ElementsAre("/MainScreenView", "/PopupView", "/OverlayView"));

    // The upper popup is closed before the journal is cleared, so the list below holds only the
    // calls made by closing the lower one.
    q->CloseViewAsync().GetResult();
    journal.clear();
    p->CloseViewAsync().GetResult();
    EXPECT_THAT(journal, ElementsAre("UIPopupP:view.Close", "P.Dispose"))
        << "the screen below becomes current again without a bind or an animation";
    EXPECT_EQ(Current(), "/MainScreenView");
    EXPECT_EQ(p->GetViewParent(), hidden);
}

TEST_F(ScreenManagerTest, ReopeningAndClosingPresentersBelowTheTop) {
    auto a = Open<ScreenA>();
    auto b = Open<ScreenB>();
    // A lies hidden under B: opening it moves it to the top and hides B.
    Open<ScreenA>();
    // The stack was [A, B]. A is moved, not added a second time, so its id appears only once.
    EXPECT_THAT(Stack(), ElementsAre("/OtherScreenView", "/MainScreenView"));
    EXPECT_EQ(b->ScreenStatus(), ScreenStatus::Hide);

    // Closing a presenter that is not the top only removes it.
    b->CloseViewAsync().GetResult();
    EXPECT_THAT(Stack(), ElementsAre("/MainScreenView"));
    EXPECT_EQ(Current(), "/MainScreenView");

    // A lies Opened under a popup: opening it again only binds.
    auto p = Open<PopupP>();
    journal.clear();
    Open<ScreenA>();
    // A is still open under the popup, so it gets fresh data but no animation, and it does not
    // rise above the popup.
    EXPECT_THAT(journal, ElementsAre("A.BindData"));
    EXPECT_THAT(Stack(), ElementsAre("/MainScreenView", "/PopupView"));
}

TEST_F(ScreenManagerTest, ConcurrentRequestsWhileTheViewLoadsShareOnePresenterAndOneView) {
    JournalSignals();
    // Holding the load keeps the first request unfinished, so the second arrives while the
    // presenter is still being made.
    assets->held.insert("UIScreenA");
    auto first = manager->OpenScreen<ScreenA>();
    auto second = manager->OpenScreen<ScreenA>();
    EXPECT_TRUE(manager->IsPending(typeid(ScreenA)));
    assets->Complete("UIScreenA");
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(first.GetResult(), second.GetResult());
    EXPECT_EQ(assets->loads.size(), 1u);
    EXPECT_EQ(show->ChildCount(), 1);
    // Each request still performs its own opening, so the shared presenter is bound twice, but the
    // view is shown and signalled once.
    EXPECT_EQ(first.GetResult()->binds, 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Show:/MainScreenView"), 1);
    EXPECT_FALSE(manager->IsPending(typeid(ScreenA)));
}

TEST_F(ScreenManagerTest, FailedCreationFailsItsRequestsAndIsTriedAgainNextTime) {
    assets->held.insert("UIScreenA");
    assets->failing.insert("UIScreenA");
    auto first = manager->OpenScreen<ScreenA>();
    auto second = manager->OpenScreen<ScreenA>();
    assets->Complete("UIScreenA");
    EXPECT_TRUE(first.IsFaulted());
    // The second request shares the first one's creation, and so it shares the failure too.
    EXPECT_TRUE(second.IsFaulted());
    (void)first.Exception();
    (void)second.Exception();
    EXPECT_FALSE(manager->IsPending(typeid(ScreenA))) << "a failed creation must not stay pending";

    assets->held.clear();
    assets->failing.clear();
    auto retry = manager->OpenScreen<ScreenA>();
    ASSERT_TRUE(retry.IsCompletedSuccessfully());
    EXPECT_EQ(retry.GetResult()->ScreenStatus(), ScreenStatus::Opened);
    // Two loads for three requests: one shared by the first pair and one for the retry, which
    // proves that the failure was not remembered.
    EXPECT_EQ(assets->loads.size(), 2u);
}

// A view load that ends after the manager is gone (at shutdown the application's drain resumes
// it) cancels the requests and touches nothing of the manager: no view, no pending entry.
TEST_F(ScreenManagerTest, AViewLoadEndingAfterTheManagerIsGoneCancelsItsRequests) {
    enum class End { Completes, Fails, CompletesInTheShutdownDrain };
    // Each round needs a live manager at its start, so the end of the loop builds a new one after
    // the old one was destroyed.
    for (End end : {End::Completes, End::Fails, End::CompletesInTheShutdownDrain}) {
        SCOPED_TRACE(static_cast<int>(end));
        assets->held = {"UIScreenA"};
        assets->failing.clear();
        if (end == End::Fails) assets->failing.insert("UIScreenA");
        auto open = manager->OpenScreen<ScreenA>();
        // A plain get waits for the same load as the open above, so both kinds of request are
        // checked for cancellation.
        auto plain = manager->GetScreen<ScreenA>();
        ASSERT_FALSE(open.IsCompleted());
        Platform::Object::DestroyImmediate(manager->GetGameObject());
        // The component died with its object; the fixture's pointer is cleared so that nothing
        // reaches it.
        manager = nullptr;

        if (end == End::CompletesInTheShutdownDrain) {
            // As a worker's completion: posted, then run by the scheduler's stop.
            app.GetScheduler().Post([this] { assets->Complete("UIScreenA"); });
            // Stop() runs the completion that was posted above, so the load ends during shutdown
            // and not in a normal frame.
            app.GetScheduler().Stop();
        } else {
            assets->Complete("UIScreenA");
        }
        // The result is a cancellation even when the load itself failed: without a manager the
        // outcome of the load no longer counts.
        EXPECT_TRUE(open.IsCanceled());
        EXPECT_TRUE(plain.IsCanceled());
        EXPECT_EQ(show->ChildCount(), 0);
        // The scheduler is stopped by now, so this case must stay last in the list and no new
        // manager is built after it.
        if (end == End::CompletesInTheShutdownDrain) break;

        manager =
            Platform::GameObject::Create("ScreenManager")
                ->AddComponent<ScreenManager>(
                    bus, std::make_shared<Tovarin::Scripts::Utilities::LogService::LogService>(),
                    assets);
        // A new manager knows no roots, so they are set again before the next round.
        manager->SetCurrentRootScreen(show);
        manager->SetCurrentHiddenRoot(hidden);
        manager->SetCurrentOverlayRoot(overlay);
    }
}

TEST_F(ScreenManagerTest, PresenterWithoutViewKeyRecordFailsWithItsName) {
    // A local class with no view key record of its own, although its view type is one that ScreenA
    // uses.
    class Unregistered : public Journaling<P::BaseScreenPresenter<MainScreenView>> {
    public:
        using Journaling::Journaling;
    };
    auto task = manager->OpenScreen<Unregistered>();
    // The missing record shows up as a failed task, not as an exception thrown by OpenScreen
    // itself; GetResult() below then rethrows it.
    ASSERT_TRUE(task.IsFaulted());
    try {
        task.GetResult();
    } catch (const Platform::KeyNotFoundError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("Unregistered has no ScreenInfoAttribute"));
    }
}

TEST_F(ScreenManagerTest, SceneChangeForgetsEverythingAndTheNextRequestMakesANewPresenter) {
    auto a = Open<ScreenA>();
    auto p = Open<PopupP>();
    std::vector<std::string> seen;
    // Subscribing reports the present value at once, which is why "/PopupView" comes first in
    // seen.
    auto sub = manager->CurrentActiveScreen().Subscribe(
        [&](const auto& c) { seen.push_back(c ? c->ScreenId() : "-"); });
    journal.clear();
    bus->Fire(StartLoadingNewSceneSignal{{""}, {"2.Gameplay"}, "2.Gameplay"});
    EXPECT_TRUE(manager->ActiveScreens().empty());
    EXPECT_EQ(Current(), "-");
    // There is a single step from the popup to nothing: the screen below does not become current
    // for a moment while the stack is emptied.
    EXPECT_THAT(seen, ElementsAre("/PopupView", "-"));
    // Both presenters must be disposed of, but their order is left open.
    EXPECT_THAT(journal, ::testing::UnorderedElementsAre("A.Dispose", "P.Dispose"));
    EXPECT_FALSE(manager->IsLoaded(typeid(ScreenA)));
    auto again = Open<ScreenA>();
    EXPECT_NE(again, a);
    sub->Dispose();
}

TEST_F(ScreenManagerTest, ClosePreviousClosesInsteadOfHiding) {
    auto a = Open<ScreenA>();
    // Getting the presenter creates it without opening it, which leaves room to set the flag
    // before the opening that reads it.
    auto get = manager->GetScreen<ScreenB>();
    auto b = get.GetResult();
    b->SetIsClosePrevious(true);
    b->OpenViewAsync().GetResult();
    EXPECT_EQ(a->ScreenStatus(), ScreenStatus::Closed);
    EXPECT_THAT(Stack(), ElementsAre("/OtherScreenView"));
    // The screen below was closed and left the stack, so there is none to return to.
    EXPECT_EQ(manager->PreviousActiveScreen(), nullptr);
}

TEST_F(ScreenManagerTest, HandPlacedViewIsAttachedByItsViewKey) {
    // The view is placed by hand under the name that serves as ScreenA's view key; the manager has
    // to find it there instead of loading it.
    MakeView<MainScreenView>("UIScreenA", show);
    auto a = std::make_shared<ScreenA>(bus);
    bus->Fire(ManualInitScreenSignal{a, true});
    EXPECT_NE(a->View(), nullptr);
    EXPECT_EQ(a->binds, 1);
    // The presenter from the signal is registered under its type, so a later request returns it
    // and makes no second one.
    EXPECT_EQ(manager->GetScreen<ScreenA>().GetResult(), a);

    auto b = std::make_shared<ScreenB>(bus);
    bus->Fire(ManualInitScreenSignal{b, false});
    EXPECT_EQ(b->View(), nullptr);
    // No view was placed for this presenter. It is registered all the same, and the missing view
    // is only reported in the log.
    EXPECT_TRUE(manager->IsLoaded(typeid(ScreenB)));
    bool logged = false;
    for (auto& line : console.Lines())
        logged |=
            line.text == "The UIScreenB object may be not instantiated in the RootUICanvas!!!";
    EXPECT_TRUE(logged);
}

TEST_F(ScreenManagerTest, SelfDestroyedViewDropsThePresenter) {
    auto a = Open<ScreenA>();
    auto b = Open<ScreenB>();
    // The view is destroyed directly, without a close, while its screen lies hidden under B. The
    // manager must notice and drop the presenter, or B's close would try to reopen a dead view.
    Platform::Object::DestroyImmediate(a->View()->GetGameObject());
    EXPECT_THAT(Stack(), ElementsAre("/OtherScreenView"));
    EXPECT_EQ(manager->PreviousActiveScreen(), nullptr);
    EXPECT_FALSE(manager->IsLoaded(typeid(ScreenA)));
    EXPECT_EQ(Current(), "/OtherScreenView");
}

}  // namespace
}  // namespace UiTest
