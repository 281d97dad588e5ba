// Status lifecycle of screen and popup presenters: signals, their order against the view's
// steps, Dispose calls, failures, screen ids, model binding and late-ready views.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestPresenters.h"

namespace UiTest {
namespace {

using P::ScreenStatus;
using ::testing::ElementsAre;

class PresenterLifecycleTest : public UiFixture {
protected:
    // The journal and tag are set before SetView, so anything the presenter does on receiving its
    // view is already recorded under the right name. Tests that don't care about those entries
    // clear the journal afterwards.
    template <class T>
    std::shared_ptr<T> Make(ScriptedView* view, std::string tag) {
        auto p = std::make_shared<T>(bus);
        p->journal = &journal;
        p->tag = std::move(tag);
        p->SetView(view);
        return p;
    }
};

TEST_F(PresenterLifecycleTest, ScreenWalksItsStatusTableWithSignalsAndDispose) {
    JournalSignals();
    auto* view = MakeView<MainScreenView>("A");
    auto a = Make<ScreenA>(view, "A");
    journal.clear();

    EXPECT_EQ(a->ScreenStatus(), ScreenStatus::Closed);
    auto close0 = a->CloseViewAsync();
    EXPECT_TRUE(close0.IsCompletedSuccessfully());
    EXPECT_TRUE(journal.empty()) << "closing a closed presenter does nothing";

    // The status is already Opened when the show signal is heard, the view not yet opening.
    ScreenStatus seen = ScreenStatus::Destroyed;
    int opensAtSignal = -1;
    bus->Subscribe<Tovarin::Scripts::UIModule::ScreenFlow::Signals::ScreenShowSignal>(
        [&](const auto&) {
            seen = a->ScreenStatus();
            opensAtSignal = view->opens;
        });
    EXPECT_TRUE(a->OpenViewAsync().IsCompletedSuccessfully());
    EXPECT_THAT(journal, ElementsAre("A.BindData", "Show:/MainScreenView", "A:view.Open"));
    EXPECT_EQ(seen, ScreenStatus::Opened);
    EXPECT_EQ(opensAtSignal, 0);

    journal.clear();
    a->OpenViewAsync().GetResult();
    EXPECT_THAT(journal, ElementsAre("A.BindData")) << "an opened presenter only binds again";

    journal.clear();
    // The second call finds the presenter already hidden and does nothing, so the view is hidden
    // and Dispose runs only once.
    a->HideView();
    a->HideView();
    EXPECT_EQ(a->ScreenStatus(), ScreenStatus::Hide);
    EXPECT_THAT(journal, ElementsAre("A:view.Hide", "A.Dispose"));

    journal.clear();
    // A hidden presenter can still be closed, and it is disposed again although hiding already did
    // so.
    a->CloseViewAsync().GetResult();
    EXPECT_EQ(a->ScreenStatus(), ScreenStatus::Closed);
    EXPECT_THAT(journal, ElementsAre("A:view.Close", "CloseSignal:/MainScreenView", "A.Dispose"));

    journal.clear();
    a->HideView();  // closed -> hidden
    a->DestroyView();
    a->DestroyView();
    EXPECT_EQ(a->ScreenStatus(), ScreenStatus::Destroyed);
    // Destroying disposes the presenter before its view destroys itself, and the second
    // DestroyView adds nothing.
    EXPECT_THAT(journal,
                ElementsAre("A:view.Hide", "A.Dispose", "A.Dispose", "A:view.DestroySelf"));
    // One Dispose for each real change: hide, close, hide from closed, destroy. The repeated calls
    // and the first close, made while already closed, add none.
    EXPECT_EQ(a->disposes, 4);
}

TEST_F(PresenterLifecycleTest, FailuresStopAtTheirStep) {
    JournalSignals();
    auto a = Make<ScreenA>(MakeView<MainScreenView>("A"), "A");
    journal.clear();

    // Binding comes first in an open, so a failure there leaves the presenter Closed and ready for
    // another try.
    a->failBind = true;
    auto failedBind = a->OpenViewAsync();
    EXPECT_TRUE(failedBind.IsFaulted());
    EXPECT_EQ(a->ScreenStatus(), ScreenStatus::Closed);
    EXPECT_THAT(journal, ElementsAre("A.BindData")) << "no status change, no signal";
    (void)failedBind.Exception();

    a->failBind = false;
    auto* view = dynamic_cast<ScriptedView*>(a->View());
    view->failOpen = true;
    journal.clear();
    auto failedOpen = a->OpenViewAsync();
    EXPECT_TRUE(failedOpen.IsFaulted());
    // The status changes and the signal goes out before the view opens, so a view that fails
    // leaves the presenter Opened. That is also why the close below has something to do.
    EXPECT_EQ(a->ScreenStatus(), ScreenStatus::Opened);
    EXPECT_THAT(journal, ElementsAre("A.BindData", "Show:/MainScreenView", "A:view.Open"));
    (void)failedOpen.Exception();

    view->failClose = true;
    journal.clear();
    auto failedClose = a->CloseViewAsync();
    EXPECT_TRUE(failedClose.IsFaulted());
    // Closing follows the same pattern: the status is set before the view's step, while the signal
    // and Dispose come after it and are skipped when it fails.
    EXPECT_EQ(a->ScreenStatus(), ScreenStatus::Closed);
    EXPECT_THAT(journal, ElementsAre("A:view.Close")) << "no close signal, no Dispose";
    (void)failedClose.Exception();
}

TEST_F(PresenterLifecycleTest, PopupAnnouncesItselfAndOpensItsViewAfterTheFrameEnds) {
    JournalSignals();
    auto p = Make<PopupP>(MakeView<PopupView>("P"), "P");
    journal.clear();

    auto open = p->OpenViewAsync();
    // A popup sends both signals during the call, before its view opens; a plain screen completes
    // its whole open without a frame.
    EXPECT_THAT(journal, ElementsAre("P.BindData", "Show:/PopupView", "PopupShowed:/PopupView"));
    EXPECT_FALSE(open.IsCompleted());
    Frame();
    EXPECT_TRUE(open.IsCompletedSuccessfully());
    EXPECT_EQ(journal.back(), "P:view.Open");

    journal.clear();
    p->CloseViewAsync().GetResult();
    // The popup's own hidden signal goes out between the view's close and the general close
    // signal, with Dispose last.
    EXPECT_THAT(journal, ElementsAre("P:view.Close", "PopupHidden:/PopupView",
                                     "CloseSignal:/PopupView", "P.Dispose"));

    journal.clear();
    // Hiding straight from Closed still hides the view and announces it; only the repeated call is
    // ignored.
    p->HideView();
    p->HideView();
    EXPECT_THAT(journal, ElementsAre("P:view.Hide", "PopupHidden:/PopupView", "P.Dispose"))
        << "a hidden popup is not hidden again";
}

TEST_F(PresenterLifecycleTest, ScreenIdIsTheCurrentSceneAndTheViewClassName) {
    using Tovarin::Scripts::UIModule::ScreenFlow::Managers::SceneDirector;
    auto a = Make<ScreenA>(MakeView<MainScreenView>("A"), "A");
    // With no current scene the id is just the slash and the view's class name. The signal entries
    // expected by the other tests have this form, so they rely on no scene name being set.
    EXPECT_EQ(a->ScreenId(), "/MainScreenView");
    SceneDirector::CurrentSceneName = "1.MainScene";
    // The id is checked after a new view is set under the new scene name; the first check used the
    // earlier name.
    a->SetView(MakeView<MainScreenView>("A2"));
    EXPECT_EQ(a->ScreenId(), "1.MainScene/MainScreenView");
}

TEST_F(PresenterLifecycleTest, ViewOfAnotherClassIsRefused) {
    // The presenter is built by hand because Make calls SetView itself, and the exception has to
    // be caught around that call.
    auto a = std::make_shared<ScreenA>(bus);
    auto* wrong = Platform::GameObject::Create("W")->AddComponent<OtherScreenView>();
    EXPECT_THROW(a->SetView(wrong), Platform::InvalidCastError);
}

TEST_F(PresenterLifecycleTest, LateReadyViewGetsOnViewReadyOnItsFirstReadyFrame) {
    auto* view = MakeView<MainScreenView>("A");
    // The view must be marked unready before Make, since Make hands it to the presenter straight
    // away.
    view->ready = false;
    auto a = Make<ScreenA>(view, "A");
    Frame(3);
    EXPECT_TRUE(journal.empty());
    view->ready = true;
    EXPECT_TRUE(journal.empty()) << "never inside the frame it became ready without a check";
    // One frame is enough for the presenter to notice the change, and the two frames after it show
    // that the call is not repeated.
    Frame();
    EXPECT_THAT(journal, ElementsAre("A.OnViewReady"));
    Frame(2);
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(PresenterLifecycleTest, DestroyedViewReportsWithoutChangingTheStatus) {
    JournalSignals();
    auto* view = MakeView<MainScreenView>("A");
    auto a = Make<ScreenA>(view, "A");
    a->OpenViewAsync().GetResult();
    journal.clear();
    // DestroyImmediate takes effect within the call, so the report can be checked without running
    // a frame.
    Platform::Object::DestroyImmediate(view->GetGameObject());
    EXPECT_THAT(journal, ElementsAre("SelfDestroyed:/MainScreenView"));
    EXPECT_EQ(a->ScreenStatus(), ScreenStatus::Opened);
    // The presenter drops its reference, so callers see null rather than a pointer to a destroyed
    // view.
    EXPECT_EQ(a->View(), nullptr);
    // With the view gone, a destroy only changes the status.
    journal.clear();
    a->DestroyView();
    EXPECT_EQ(a->ScreenStatus(), ScreenStatus::Destroyed);
    // The empty journal shows that neither Dispose nor a view step runs once the view is gone,
    // unlike a normal destroy, which records both.
    EXPECT_TRUE(journal.empty());
}

TEST_F(PresenterLifecycleTest, ModelFormBindsTheLastModelOnEveryOpen) {
    auto screen = std::make_shared<ModelScreen>(bus, nullptr);
    screen->SetView(MakeView<MainScreenView>("M"));
    screen->OpenView(std::make_shared<Card>(Card{"first"})).GetResult();
    // A null model doesn't replace the stored one, so "first" is bound twice. The second open also
    // finds the presenter already Opened and still binds.
    screen->OpenView(nullptr).GetResult();
    EXPECT_EQ(screen->bound, (std::vector<std::string>{"first", "first"}));
    EXPECT_EQ(screen->ScreenStatus(), ScreenStatus::Opened);
}

}  // namespace
}  // namespace UiTest
