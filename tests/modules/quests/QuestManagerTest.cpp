/*
 * Drives the quest manager and the quest providers through the life of a quest: given, started,
 * completed by signals, claimed, reset. Giving creates the journal entry, starting moves its
 * status to InProgress, tracking signals complete it, and a claim marks it Rewarded so that it
 * pays once. Some calls just return rewards and mark them, others also pass them to the executor,
 * whose granted list shows the difference. Take care with arguments: GetQuest, ResetQuest and the
 * Check queries take the quest id first, while SetQuestStatus, CheckToCompleteQuest and the reward
 * calls take the provider id first. Both are strings, so a swap compiles and simply finds no
 * quest.
 */
#include <gtest/gtest.h>

#include "tests/modules/quests/QuestFixture.h"

namespace QuestTest {
namespace {

using Q::QuestProviderType;
using Q::QuestStatus;

class QuestManagerTest : public QuestFixture {
protected:
    // The tests begin with a running game, so they can give and start quests at once.
    void SetUp() override { Start(); }
    // Writes a reward as id:value, such as Coin:100, so that one comparison covers kind, amount
    // and order.
    static std::vector<std::string> Ids(const Q::RewardList& rewards) {
        std::vector<std::string> out;
        for (const auto& r : rewards)
            out.push_back(r->GetRewardId() + ":" + std::to_string(r->GetRewardValue()));
        return out;
    }
};

// Giving already puts the first task InProgress while the quest itself is still NotStarted.
// Starting later changes the quest status, not the tasks, which the reset test below depends on.
TEST_F(QuestManagerTest, NewEntryHasOneCounterPerRequirementAndItsFirstTaskInProgress) {
    Providers().GiveQuestToUser("q_chain", "", QuestProviderType::Main);
    auto quest = Manager().GetQuest("q_chain", "");
    ASSERT_TRUE(quest);
    EXPECT_EQ(quest->QuestStatus, QuestStatus::NotStarted);
    EXPECT_EQ(quest->QuestType, "Story");
    using S = QuestStatus;
    EXPECT_EQ(TaskStatuses(*quest), (std::vector<S>{S::InProgress, S::NotStarted, S::NotStarted}));
    ASSERT_EQ(quest->TaskProgress[0]->Progress.size(), 1u);
    EXPECT_EQ(quest->TaskProgress[0]->Progress[0]->RequiredValue, 5);
    EXPECT_EQ(quest->TaskProgress[0]->TaskRecord->TaskId, "A");
}

TEST_F(QuestManagerTest, GivingTwiceKeepsProgressAndOnlyResetsTheQuestStatus) {
    auto quest = StartMain("q_levels");
    Track("play_level", "", 2);
    Providers().GiveQuestToUser("q_levels", "", QuestProviderType::Main);
    // The second give returns to the same entry object, so pointers held elsewhere stay valid. The
    // counter keeps its 2; the quest has to be started again before signals count.
    EXPECT_EQ(Manager().GetQuest("q_levels", ""), quest);
    EXPECT_EQ(quest->QuestStatus, QuestStatus::NotStarted);
    EXPECT_EQ(quest->TaskProgress[0]->Progress[0]->CurrentValue, 2);
    EXPECT_EQ(quest->TaskProgress[0]->TaskStatus, QuestStatus::InProgress);
    // A provider asked for another type's quest does not act.
    Get<Q::MainQuestProvider>()->GiveNewQuest("s_1", "", QuestProviderType::Side);
    // The main provider ignored the Side request, so no entry was made for s_1.
    EXPECT_FALSE(Manager().CheckQuestAccepted("s_1", ""));
}

TEST_F(QuestManagerTest, StartingAStartedQuestChangesNothing) {
    for (QuestStatus status :
         {QuestStatus::InProgress, QuestStatus::Completed, QuestStatus::Rewarded}) {
        auto quest = StartMain("q_chain");
        Manager().SetQuestStatus("", "q_chain", status);
        // Taken after the status is forced and before the second start, so a difference could come
        // from that start alone.
        auto before = TaskStatuses(*quest);
        Providers().StartQuest(QuestProviderType::Main, "q_chain", "");
        EXPECT_EQ(quest->QuestStatus, status);
        EXPECT_EQ(TaskStatuses(*quest), before);
    }
}

TEST_F(QuestManagerTest,
       ResetThenStartLeavesEveryTaskNotStartedAndTheNextSignalOnlyStartsTheFirst) {
    auto quest = StartMain("q_levels");
    Track("play_level", "", 3);
    ASSERT_EQ(quest->QuestStatus, QuestStatus::Completed);
    Manager().ResetQuest("q_levels", "");
    Providers().StartQuest(QuestProviderType::Main, "q_levels", "");
    EXPECT_EQ(quest->QuestStatus, QuestStatus::InProgress);
    // A reset puts the tasks back to NotStarted, and starting does not open the first one as
    // giving does.
    EXPECT_EQ(TaskStatuses(*quest), std::vector<QuestStatus>{QuestStatus::NotStarted});
    EXPECT_EQ(quest->TaskProgress[0]->Progress[0]->CurrentValue, 0);
    EXPECT_EQ(Manager().TrackingCached().at("play_level").at(""), 3);  // the cache stays

    // This signal is spent on opening the task and is not added to its counter, which stays at 0.
    // After a reset, three levels therefore take four signals of 1.
    Track("play_level", "", 1);
    EXPECT_EQ(quest->TaskProgress[0]->TaskStatus, QuestStatus::InProgress);
    EXPECT_EQ(quest->TaskProgress[0]->Progress[0]->CurrentValue, 0);
}

TEST_F(QuestManagerTest, GetQuestRewardReturnsTheRewardsOnceAndGrantsNothing) {
    auto quest = StartMain("q_levels");
    EXPECT_TRUE(Manager().GetQuestReward("", "q_levels").empty());  // not completed yet
    Track("play_level", "", 3);
    EXPECT_TRUE(Manager().CheckCompleteNotReceivingRewardQuest("q_levels", ""));
    // The call moves the quest from Completed to Rewarded while it returns the list, which is why
    // the second call below comes back empty. Nothing reaches the executor, so the caller has to
    // hand the rewards out.
    EXPECT_EQ(Ids(Manager().GetQuestReward("", "q_levels")), std::vector<std::string>{"Coin:100"});
    EXPECT_TRUE(Manager().CheckQuestDone("q_levels", ""));
    EXPECT_TRUE(Manager().GetQuestReward("", "q_levels").empty());
    EXPECT_TRUE(executor->granted.empty());
}

TEST_F(QuestManagerTest, ClaimingASideQuestGrantsRefreshesAndCountsTowardCompleteSideQuest) {
    // The watcher has to be in progress before the side quest is claimed, since signals are not
    // counted for quests that are not.
    auto watcher = StartMain("q_side_watch");
    int refreshes = 0;
    Bus().Subscribe<Q::Signals::RefreshQuestViewSignal>([&] { ++refreshes; });
    std::vector<std::string> tracked;
    Bus().Subscribe<Q::Signals::TrackingQuestSignal>([&](const Q::Signals::TrackingQuestSignal& s) {
        tracked.push_back(s.RequirementType + "/" + s.RequirementId);
    });

    Providers().GiveQuestToUser("s_1", "side", QuestProviderType::Side);
    Providers().StartQuest(QuestProviderType::Side, "s_1", "side");
    Track("play_level", "", 1);
    ASSERT_TRUE(Manager().CheckCompleteNotReceivingRewardQuest("s_1", "side"));
    // Drops the play_level signal recorded above, so that the list holds just what the claim
    // itself fires.
    tracked.clear();

    // One claim marks the quest, grants its reward, asks the view to refresh once and fires
    // complete_side_quest with the quest id, and that signal completes the watcher.
    Manager().CheckToCompleteQuest("side", "s_1");
    EXPECT_TRUE(Manager().CheckQuestDone("s_1", "side"));
    EXPECT_EQ(executor->granted, std::vector<std::string>{"Coin:7"});
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(tracked, std::vector<std::string>{"complete_side_quest/s_1"});
    EXPECT_EQ(watcher->QuestStatus, QuestStatus::Completed);

    Manager().CheckToCompleteQuest("side", "s_1");  // already rewarded
    EXPECT_EQ(executor->granted.size(), 1u);
}

TEST_F(QuestManagerTest, TaskRewardsAreMarkedInOrderAndGrantedOnlyByTheGiveCalls) {
    auto quest = StartMain("q_chain");
    // The statuses are set by hand, so no signal runs and the quest status is left alone. The
    // reward calls below look at the tasks.
    for (const auto& task : quest->TaskProgress) task->TaskStatus = QuestStatus::Completed;
    EXPECT_EQ(Ids(Manager().GetCurrentTaskReward("", "q_chain")),
              std::vector<std::string>{"Coin:1"});
    EXPECT_EQ(quest->TaskProgress[0]->TaskStatus, QuestStatus::Rewarded);
    // Task A is already Rewarded, so its Coin:1 is not returned again and the next completed task
    // supplies Coin:2.
    EXPECT_EQ(Ids(Manager().GetTaskReward("", "q_chain")), std::vector<std::string>{"Coin:2"});
    EXPECT_TRUE(executor->granted.empty());

    // Clears the Rewarded marks left by the calls above; the tasks are then completed again so
    // that the granting calls start from the same state.
    Manager().ResetQuest("q_chain", "");
    for (const auto& task : quest->TaskProgress) task->TaskStatus = QuestStatus::Completed;
    Manager().GiveRewardToCurrentTaskQuest("", "q_chain");
    EXPECT_EQ(executor->granted, std::vector<std::string>{"Coin:1"});
    // Here the executor does receive the rewards: Coin:1 came from the current task, and this call
    // adds Coin:2 without repeating it.
    Manager().GiveRewardToQuest("", "q_chain");
    EXPECT_EQ(executor->granted, (std::vector<std::string>{"Coin:1", "Coin:2"}));
}

TEST_F(QuestManagerTest, ShowPopupClaimRewardCollectsTaskAndQuestRewardsOnce) {
    auto quest = StartMain("q_levels");
    Track("play_level", "", 3);
    // A single call pays the task's 10 first and the quest's 100 after it, and marks both
    // Rewarded. The marks are what stops the second call from paying again.
    Manager().ShowPopupClaimReward(quest, false, false);
    EXPECT_EQ(executor->granted, (std::vector<std::string>{"Coin:10", "Coin:100"}));
    EXPECT_EQ(quest->QuestStatus, QuestStatus::Rewarded);
    EXPECT_EQ(quest->TaskProgress[0]->TaskStatus, QuestStatus::Rewarded);
    Manager().ShowPopupClaimReward(quest, false, false);
    EXPECT_EQ(executor->granted.size(), 2u);
}

TEST_F(QuestManagerTest, OperationsOnAQuestNotFoundDoNothing) {
    StartMain("q_levels");
    auto& m = Manager();
    // An entry is found by quest id and provider id together, so the right id under another
    // provider counts as missing.
    EXPECT_FALSE(m.GetQuest("q_levels", "other"));
    EXPECT_FALSE(m.GetQuest("missing", ""));
    m.SetQuestStatus("other", "q_levels", QuestStatus::Rewarded);
    m.UpdateTaskStatus("", "missing", "t1", QuestStatus::Completed);
    m.UpdateTaskStatus("", "q_levels", "no_such_task", QuestStatus::Completed);
    m.ResetQuest("missing", "");
    m.RemoveChallengeQuest("other", "q_levels");
    m.GiveRewardToQuest("", "missing");
    m.GiveRewardToCurrentTaskQuest("", "missing");
    m.CheckToCompleteQuest("", "missing");
    // A null quest is accepted and ignored.
    m.ShowPopupClaimReward(nullptr, false, false);
    EXPECT_TRUE(m.GetQuestReward("", "missing").empty());
    EXPECT_TRUE(m.GetTaskReward("", "missing").empty());
    EXPECT_TRUE(m.GetCurrentTaskReward("", "missing").empty());
    EXPECT_FALSE(m.GetCurrentTaskProgress("missing", ""));
    EXPECT_FALSE(m.CheckQuestAccepted("q_levels", "other"));
    // Fetched after all the failed calls, to show that none of them touched the one real entry.
    auto quest = m.GetQuest("q_levels", "");
    ASSERT_TRUE(quest);
    EXPECT_EQ(quest->QuestStatus, QuestStatus::InProgress);
    EXPECT_EQ(quest->TaskProgress[0]->TaskStatus, QuestStatus::InProgress);
    // A start with another provider id does not start the stored entry.
    m.ResetQuest("q_levels", "");
    Providers().StartQuest(QuestProviderType::Main, "q_levels", "other");
    EXPECT_EQ(quest->QuestStatus, QuestStatus::NotStarted);
}

TEST_F(QuestManagerTest, QueriesFollowJournalOrder) {
    StartMain("q_chain");
    StartMain("q_levels");
    Providers().GiveQuestToUser("q_goblin", "", QuestProviderType::Main);
    // The achievements given at start are in the journal as well, so a size of 3 shows that the
    // provider type filters them out. Story appears once in the categories although q_chain and
    // q_goblin share it, and the list follows first appearance.
    auto mains = Manager().GetAllQuestsType(QuestProviderType::Main);
    ASSERT_EQ(mains.size(), 3u);
    EXPECT_EQ(mains[0]->QuestId, "q_chain");
    EXPECT_EQ(Manager().GetAllQuestsCategoryOfAQuestProvider(QuestProviderType::Main),
              (std::vector<std::string>{"Story", "Daily"}));
    EXPECT_EQ(Manager().GetAllQuests(QuestProviderType::Main, "Story").size(), 2u);
    // A quest in progress wins: q_chain first, then q_levels once q_chain is completed. With none
    // left in progress the answer falls back to q_chain, passing over q_goblin, which was given
    // but not started.
    EXPECT_EQ(Manager().GetCurrentMainQuest()->QuestId, "q_chain");
    Manager().SetQuestStatus("", "q_chain", QuestStatus::Completed);
    EXPECT_EQ(Manager().GetCurrentMainQuest()->QuestId, "q_levels");
    Manager().SetQuestStatus("", "q_levels", QuestStatus::Completed);
    EXPECT_EQ(Manager().GetCurrentMainQuest()->QuestId, "q_chain");
    EXPECT_EQ(Manager().GetCurrentTaskProgress("q_chain", "")->TaskRecord->TaskId, "A");
}

TEST_F(QuestManagerTest, AchievementsAreGivenAndStartedAtEveryStart) {
    auto ads = Manager().GetQuest("ach_ads", "Achievement");
    ASSERT_TRUE(ads);
    EXPECT_EQ(ads->QuestProviderType, QuestProviderType::Achievement);
    EXPECT_EQ(ads->QuestStatus, QuestStatus::InProgress);
    // The saved Rewarded does not survive the next start: giving resets the quest status and
    // starting sets InProgress, so an achievement can be earned again in each run.
    Manager().SetQuestStatus("Achievement", "ach_ads", QuestStatus::Rewarded);
    SaveAll();
    Start();
    EXPECT_EQ(Manager().GetQuest("ach_ads", "Achievement")->QuestStatus, QuestStatus::InProgress);
}

}  // namespace
}  // namespace QuestTest
