// The notice popup from its view prefab: the view binds its children by field name, the mode
// switches the button groups, and every button plays the click, closes the popup and then runs
// the caller's callbacks in their order, once per press however often the popup was shown.
#include "ContentUiFixture.h"
#include "framework/Scripts/UIModule/CommonScreen/NotificationPopupPresenter.h"

namespace UiTest {
namespace {

using namespace Tovarin::Scripts::UIModule::CommonScreen;
using ::testing::ElementsAre;
using Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::ScreenStatus;

class NoticePopupTest : public ContentUiFixture {
protected:
    // Runs frames until the open has finished and reports the exception text if it failed. It then
    // returns null, so callers check the result before using it.
    std::shared_ptr<NotificationPopupPresenter> Open(NotificationPopupModel model) {
        auto task = manager->OpenScreen<NotificationPopupPresenter, NotificationPopupModel>(
            std::move(model));
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        EXPECT_TRUE(task.IsCompletedSuccessfully())
            << Platform::Detail::DescribeException(task.Exception());
        return task.IsCompletedSuccessfully() ? task.GetResult() : nullptr;
    }
    // Each callback appends its own name to calls, so the list shows both which ones ran and in
    // what order. The callbacks capture the fixture.
    NotificationPopupModel Question() {
        NotificationPopupModel m;
        m.Title = "Are you sure?";
        m.Content = "Do you really want to quit?";
        m.Type = NotificationType::Option;
        m.OkNoticeAction = [this] { calls.push_back("okNotice"); };
        m.OkAction = [this] { calls.push_back("ok"); };
        m.CloseAction = [this] { calls.push_back("close"); };
        m.CancelAction = [this] { calls.push_back("cancel"); };
        return m;
    }
    std::vector<std::string> calls;
};

TEST_F(NoticePopupTest, TheViewPrefabBindsItsChildrenAndTheModeSwitchesTheGroups) {
    auto popup = Open(Question());
    ASSERT_NE(popup, nullptr);
    auto* view = popup->View();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->MissingBindings().empty());
    EXPECT_EQ(view->TxtTitle()->GetText(), "Are you sure?");
    EXPECT_EQ(view->TxtContent()->GetText(), "Do you really want to quit?");
    EXPECT_TRUE(view->NoticeObj()->ActiveSelf());
    EXPECT_FALSE(view->CloseObj()->ActiveSelf());
    EXPECT_EQ(popup->GetViewParent(), overlay) << "the notice popup is an overlay";
    EXPECT_EQ(popup->ScreenStatus(), ScreenStatus::Opened);
    EXPECT_EQ(view->ViewRoot()->Alpha(), 1.0f);
    EXPECT_TRUE(console.Contains("open screen view UIPopupNotice"));

    // The press starts a close that takes frames to finish. The test waits for the popup to reach
    // the hidden root before it opens the next one.
    view->BtnCancel()->Press();
    ASSERT_TRUE(RunUntil([&] { return popup->GetViewParent() == hidden; }));
    auto closeOnly = Question();
    closeOnly.Type = NotificationType::Close;
    Open(closeOnly);
    // The view pointer comes from the first popup, so these checks also rely on the second open
    // showing the same view again.
    EXPECT_FALSE(view->NoticeObj()->ActiveSelf());
    EXPECT_TRUE(view->CloseObj()->ActiveSelf());
}

TEST_F(NoticePopupTest, ButtonsCloseFirstThenRunTheCallbacksInOrder) {
    struct Case {
        const char* button;
        std::vector<std::string> calls;
        std::vector<std::string> sounds;
    };
    // The cancel button runs close and then cancel. The two confirm buttons run that same pair
    // first, then their own callback, and the click sound is played twice.
    const std::vector<Case> cases = {
        {"btnCancel", {"close", "cancel"}, {"button_click"}},
        {"btnOkNotice", {"close", "cancel", "okNotice"}, {"button_click", "button_click"}},
        {"btnOk", {"close", "cancel", "ok"}, {"button_click", "button_click"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        auto model = Question();
        // btnOk is tested in Close mode, while the other two buttons are pressed in Option mode.
        if (std::string(c.button) == "btnOk") model.Type = NotificationType::Close;
        auto popup = Open(model);
        ASSERT_NE(popup, nullptr);
        calls.clear();
        audio->played.clear();
        bool closingWhenCalled = false;
        // The table holds object names, so the button is looked up by name in the view's
        // hierarchy.
        popup->View()->GetGameObject()->ForEachInHierarchy([&](Platform::GameObject* go) {
            if (go->Name() == c.button) go->GetComponent<Platform::Button>()->Press();
        });
        // Read right after the press, before any further frame: the status is already Closed,
        // although the move to the hidden root is still to come.
        closingWhenCalled = popup->ScreenStatus() == ScreenStatus::Closed;
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(audio->played, c.sounds);
        EXPECT_TRUE(closingWhenCalled) << "the close has started when the callbacks run";
        // The popup must be fully hidden before the next case opens it again; by then it has also
        // faded to zero.
        ASSERT_TRUE(RunUntil([&] { return popup->GetViewParent() == hidden; }));
        EXPECT_EQ(popup->View()->ViewRoot()->Alpha(), 0.0f);
    }
}

TEST_F(NoticePopupTest, APressRunsItsHandlerOnceHoweverOftenThePopupWasShown) {
    std::shared_ptr<NotificationPopupPresenter> popup;
    for (int i = 0; i < 3; ++i) {
        popup = Open(Question());
        ASSERT_NE(popup, nullptr);
        // The first two rounds close the popup again; the third leaves it open so that its button
        // can be pressed.
        if (i < 2) {
            // The close task is not awaited; the wait on the next line watches for the hidden root
            // instead.
            popup->CloseViewAsync().Forget();
            ASSERT_TRUE(RunUntil([&] { return popup->GetViewParent() == hidden; }));
        }
    }
    calls.clear();
    popup->View()->BtnOkNotice()->Press();
    // With listeners left over from the earlier rounds, three opens could give nine entries
    // instead of three.
    EXPECT_THAT(calls, ElementsAre("close", "cancel", "okNotice"));
    ASSERT_TRUE(RunUntil([&] { return popup->GetViewParent() == hidden; }));
    EXPECT_EQ(popup->View()->BtnOkNotice()->OnClick().ListenerCount(), 0u)
        << "the close's Dispose removed the listeners";
}

}  // namespace
}  // namespace UiTest
