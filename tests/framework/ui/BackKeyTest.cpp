// The back key on the screen manager: off by default; with two or more presenters stacked it
// closes the top one; with one or none it asks, through the notice popup, whether to quit.
#include "ContentUiFixture.h"
#include "ManagerFixture.h"
#include "framework/Scripts/UIModule/CommonScreen/NotificationPopupPresenter.h"
#include "platform/input/KeyInput.h"

namespace UiTest {
namespace {

using ::testing::ElementsAre;
using Tovarin::Scripts::UIModule::CommonScreen::NotificationPopupPresenter;
using Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::ScreenStatus;

class BackKeyTest : public ManagerFixture {
protected:
    void PressBack() {
        Platform::KeyInput::Install(app).PressBack();
        Frame();
    }
};

TEST_F(BackKeyTest, DisabledByDefaultTheKeyDoesNothing) {
    Open<ScreenA>();
    Open<ScreenB>();
    EXPECT_FALSE(manager->IsBackToCloseEnabled());
    PressBack();
    EXPECT_THAT(Stack(), ElementsAre("/MainScreenView", "/OtherScreenView"));
    EXPECT_FALSE(console.Contains("Close last screen"));
}

TEST_F(BackKeyTest, WithTwoOrMoreTheTopClosesOncePerPress) {
    manager->EnableBackToClose(true);
    auto a = Open<ScreenA>();
    auto b = Open<ScreenB>();
    auto p = Open<PopupP>();
    PressBack();
    EXPECT_THAT(Stack(), ElementsAre("/MainScreenView", "/OtherScreenView")) << "the popup first";
    EXPECT_EQ(p->GetViewParent(), hidden);
    EXPECT_TRUE(console.Contains("Close last screen"));
    Frame(3);
    EXPECT_THAT(Stack(), ElementsAre("/MainScreenView", "/OtherScreenView"))
        << "one close per press";
    PressBack();
    EXPECT_THAT(Stack(), ElementsAre("/MainScreenView"));
    EXPECT_EQ(Current(), "/MainScreenView");
    EXPECT_EQ(a->ScreenStatus(), ScreenStatus::Opened);
    EXPECT_EQ(b->GetViewParent(), hidden);

    // The last screen is never closed by the key: it asks to quit instead.
    EXPECT_FALSE(console.Contains("Show popup confirm quit app"));
    PressBack();
    EXPECT_TRUE(console.Contains("Show popup confirm quit app"));
    EXPECT_EQ(a->ScreenStatus(), ScreenStatus::Opened);
    EXPECT_EQ(Current(), "/MainScreenView");

    manager->EnableBackToClose(false);
    Open<ScreenB>();
    PressBack();
    EXPECT_THAT(Stack(), ElementsAre("/MainScreenView", "/OtherScreenView"));
}

// The quit question needs the real notice popup and its view prefab.
class BackKeyQuitTest : public ContentUiFixture {
protected:
    std::shared_ptr<NotificationPopupPresenter> PressBackForQuestion() {
        Platform::KeyInput::Install(*app).PressBack();
        std::shared_ptr<NotificationPopupPresenter> popup;
        EXPECT_TRUE(RunUntil([&] {
            auto& c = manager->CurrentActiveScreen().Value();
            popup = std::dynamic_pointer_cast<NotificationPopupPresenter>(c);
            return popup && popup->ScreenStatus() == ScreenStatus::Opened;
        }));
        return popup;
    }
};

TEST_F(BackKeyQuitTest, WithNoScreenTheKeyAsksCancelKeepsRunningAndConfirmingQuits) {
    manager->EnableBackToClose(true);
    auto popup = PressBackForQuestion();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(console.Contains("Show popup confirm quit app"));
    EXPECT_FALSE(console.Contains("Close last screen"));
    auto* view = popup->View();
    EXPECT_EQ(view->TxtTitle()->GetText(), "Are you sure?");
    EXPECT_EQ(view->TxtContent()->GetText(), "Do you really want to quit?");
    EXPECT_TRUE(view->NoticeObj()->ActiveSelf()) << "the option pair";

    // Cancelling leaves the game running; the next press on no screen asks again.
    view->BtnCancel()->Press();
    ASSERT_TRUE(RunUntil([&] { return popup->GetViewParent() == hidden; }));
    EXPECT_FALSE(app->IsQuitting());
    EXPECT_TRUE(manager->ActiveScreens().empty());

    popup = PressBackForQuestion();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(manager->ActiveScreens().size(), 1u);
    popup->View()->BtnOkNotice()->Press();
    ASSERT_TRUE(RunUntil([&] { return app->IsQuitting(); }, 100));
}

}  // namespace
}  // namespace UiTest
