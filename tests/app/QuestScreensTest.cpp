// The quest module's own screens in the program, over the shipped "MainQuest" table: the quest
// card, the quest reward popup and the claim-reward popup it opens through the quest manager.
#include "ShellFixture.h"
#include "features/Vesperin/Scripts/Models/FeatureInventoryDataControllerData.h"
#include "game/Scripts/UserData/GameProgressDataController.h"
#include "modules/QuestModule/Providers/QuestProviders.h"
#include "modules/QuestModule/QuestManager.h"
#include "modules/QuestModule/Screens/QuestScreens.h"
#include "modules/QuestModule/Signals/QuestSignals.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ShellTest {
namespace {

namespace Q = QuestModule;
namespace QS = QuestModule::Screens;
using Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::ScreenStatus;

// Helpers over the program that ShellFixture boots. They resolve services from the same container
// the screens use, so a signal fired here moves the quests that a popup then shows.
class QuestScreensTest : public ShellFixture {
protected:
    // A quest is given first and started second, with the same id, an empty second key and the
    // Main type. The two calls take these arguments in a different order.
    void StartMain(const std::string& id) {
        auto providers = Get<Q::QuestProviderServices>();
        providers->GiveQuestToUser(id, "", Q::QuestProviderType::Main);
        providers->StartQuest(Q::QuestProviderType::Main, id, "");
    }
    // Fires on the project's bus with an empty requirement id. The tests read the quest's status
    // straight after this call without running a frame, so they count on progress being updated by
    // the time Fire returns.
    void Track(const std::string& type, int value) {
        Get<Platform::SignalBus>()->Fire(Q::Signals::TrackingQuestSignal(type, "", value));
    }
    int Coins() {
        return Get<Vesperin::Scripts::Models::FeatureInventoryDataControllerData>()
            ->GetCurrencyValue("Coin");
    }
    // The daily point that a claimed quest pays goes to this counter, which is separate from the
    // coins.
    int Points() {
        return Get<Game::Scripts::UserData::GameProgressDataController>()->DailyQuestCount();
    }
    // Runs frames while the screen loads. A load that failed or did not finish gives null, so the
    // caller's ASSERT stops the test at the open.
    template <class P>
    std::shared_ptr<P> Open() {
        auto open = Screens()->OpenScreen<P>();
        EXPECT_TRUE(RunUntil([&] { return open.IsCompleted(); }));
        return open.IsCompletedSuccessfully() ? open.GetResult() : nullptr;
    }
    // Null when the top screen is of another type. It shares ownership, unlike the fixture's Top,
    // so a presenter can still be asked for its status after it has closed.
    template <class P>
    std::shared_ptr<P> TopPopup() {
        return std::dynamic_pointer_cast<P>(Screens()->CurrentActiveScreen().Value());
    }

    // A card made in code: the children the view binds by name, then the view.
    QS::QuestItemView* MakeCard() {
        auto* root = Platform::GameObject::Create("Card");
        auto child = [&](const char* name) {
            return Platform::GameObject::Create(name, root->GetTransform());
        };
        child("btnSearch")->AddComponent<Platform::Button>();
        child("btnShowAllQuest")->AddComponent<Platform::Button>();
        child("imgTarget")->AddComponent<Platform::Image>();
        child("txtDescription")->AddComponent<Platform::Text>();
        child("txtProgress")->AddComponent<Platform::Text>();
        child("imgProgress")->AddComponent<Platform::Image>();
        auto* badge = child("notificationBagItemView");
        // The same order one level down: the icon exists before the badge's view is added, and the
        // badge before the card's view.
        Platform::GameObject::Create("objIcon", badge->GetTransform());
        badge->AddComponent<QS::NotificationBagItemView>();
        return root->AddComponent<QS::QuestItemView>();
    }
};

TEST_F(QuestScreensTest, TheCardShowsNoQuestThenItsTaskCountersAndTheNoticeOnceCompleted) {
    auto* view = MakeCard();
    auto card = host->Container().Instantiate<QS::QuestItemPresenter>();
    card->SetView(view);
    int shown = 0;
    QS::QuestItemModel none;
    // This model carries no quest log, so the card must fall back to its placeholder text and hide
    // both the target image and the notice.
    none.IsNoQuest = true;
    none.ShowAllQuest = [&](const QS::QuestItemModel&) { ++shown; };
    card->BindData(none);
    EXPECT_EQ(view->txtDescription->GetText(), "No Quest");
    EXPECT_EQ(view->txtProgress->GetText(), "");
    EXPECT_FALSE(view->imgTarget->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(view->notificationBagItemView->objIcon->ActiveSelf());
    view->btnShowAllQuest->Press();
    EXPECT_EQ(shown, 1);

    StartMain("daily_play_level");
    auto manager = Get<Q::QuestManager>();
    // One win of the three asked for. The card then reads "0/1" with an empty bar, not "1/3", so
    // partial progress inside a task does not show.
    Track("play_level", 1);
    QS::QuestItemModel model;
    model.QuestLog = manager->GetQuest("daily_play_level", "");
    card->BindData(model);
    EXPECT_EQ(view->txtDescription->GetText(), "Win 3 levels");
    EXPECT_EQ(view->txtProgress->GetText(), "0/1") << "one counter, below its target";
    EXPECT_FLOAT_EQ(view->imgProgress->FillAmount(), 0);
    EXPECT_TRUE(view->imgTarget->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(view->notificationBagItemView->objIcon->ActiveSelf());

    // 1 + 2 = 3 wins complete the task. The model still holds the log fetched earlier and its
    // status changes in place, so only the card has to be bound again.
    Track("play_level", 2);
    ASSERT_EQ(model.QuestLog->QuestStatus, Q::QuestStatus::Completed);
    card->BindData(model);
    EXPECT_EQ(view->txtProgress->GetText(), "1/1") << "the last completed task";
    EXPECT_FLOAT_EQ(view->imgProgress->FillAmount(), 1);
    EXPECT_TRUE(view->notificationBagItemView->objIcon->ActiveSelf());
}

TEST_F(QuestScreensTest, TheRewardPopupShowsNoQuestWithoutMainQuests) {
    auto popup = Open<QS::QuestRewardPopupPresenter>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->View()->txtCurrentMainQuest->GetText(), "No Quest");
    EXPECT_TRUE(popup->Rows().empty());
}

TEST_F(QuestScreensTest, AClaimFromTheRewardPopupPaysOnceAndItsButtonGoesAfterTheRefresh) {
    StartMain("daily_play_level");
    StartMain("daily_watch_ad");
    // Completes the first quest alone. The ad quest stays at zero, which gives the popup one quest
    // to claim and another in progress to put in its headline.
    Track("play_level", 3);
    // Read after the tracking and just before the popup opens, so the later difference of 50 is
    // the claim's payment whatever the starting balance was.
    const int coins = Coins();
    auto popup = Open<QS::QuestRewardPopupPresenter>();
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->Rows().size(), 1u) << "only the completed quest";
    EXPECT_EQ(popup->View()->txtCurrentMainQuest->GetText(), "Watch 2 videos")
        << "the quest in progress comes first";
    EXPECT_EQ(popup->View()->txtCurrenProgressMainQuest->GetText(), "0 / 1");
    auto* adapter = popup->View()->questListRewardAdapter.Get();
    // The list fills its rows in later frames, and a slot may exist before its presenter or view
    // does, so all three are waited for before the row is read.
    ASSERT_TRUE(RunUntil([&] {
        return !adapter->GetPresenters().empty() && adapter->GetPresenters()[0] &&
               adapter->GetPresenters()[0]->View();
    }));
    auto* row = adapter->GetPresenters()[0]->View();
    EXPECT_EQ(row->txtDes->GetText(), "Win 3 levels");
    ASSERT_TRUE(row->btnClaim->GetGameObject()->ActiveSelf());

    row->btnClaim->Press();
    ASSERT_TRUE(RunUntil([&] { return TopPopup<QS::ClaimRewardPopupPresenter>() != nullptr; }));
    auto claim = TopPopup<QS::ClaimRewardPopupPresenter>();
    // Paid as it opened: the task's 50 coins and the quest's daily point.
    EXPECT_EQ(Coins(), coins + 50);
    EXPECT_EQ(Points(), 1);
    auto* tiles = claim->View()->claimRewardAdapter.Get();
    // One tile for the coins and one for the daily point. They too appear some frames after the
    // popup, with the coins first.
    ASSERT_TRUE(RunUntil([&] { return tiles->GetPresenters().size() == 2; }));
    EXPECT_EQ(tiles->GetPresenters()[0]->View()->assetValue->GetText(), "50");

    auto quest = Get<Q::QuestManager>()->GetQuest("daily_play_level", "");
    EXPECT_EQ(quest->QuestStatus, Q::QuestStatus::Rewarded);
    // The row is looked up again on each frame instead of through `row`, because the refresh may
    // have put another presenter and view in its place.
    ASSERT_TRUE(RunUntil([&] {
        auto& rows = adapter->GetPresenters();
        return !rows.empty() && rows[0] && rows[0]->View() &&
               !rows[0]->View()->btnClaim->GetGameObject()->ActiveSelf();
    })) << "the refreshed row of the claimed quest has no claim button";

    // Claiming again pays nothing.
    Get<Q::QuestManager>()->ShowPopupClaimReward(quest, false, false);
    // Gives the second claim time to act. Without these frames the two checks below could pass
    // merely because nothing had run yet.
    Frames(5);
    EXPECT_EQ(Coins(), coins + 50);
    EXPECT_EQ(Points(), 1);

    // The popup closes within the press itself, with no frame run in between. `claim` keeps the
    // presenter alive so that its status can still be read.
    claim->View()->btnClaim->Press();
    EXPECT_EQ(claim->ScreenStatus(), ScreenStatus::Closed);
}

}  // namespace
}  // namespace ShellTest
