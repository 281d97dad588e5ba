/*
 * Follows a tracking signal through its two effects: it adds to a cache kept per requirement type
 * and id, and it moves the counters of the tasks in progress. Counting runs only for quests in
 * progress, and a signal also opens the next task that has not started. The tests fix how a
 * counter is chosen by type and id, when a task completes or fails, and how a Total requirement
 * differs from one that counts from its own start.
 */
#include <gtest/gtest.h>

#include "tests/modules/quests/QuestFixture.h"

namespace QuestTest {
namespace {

using Q::QuestStatus;
using Cache = Platform::OrderedMap<std::string, int>;

class TrackingQuestServicesTest : public QuestFixture {
protected:
    void SetUp() override { Start(); }
    // Searches by type and id because tracking can append counters that the row does not have. The
    // task keeps ownership of the result; null means there is no such counter.
    const Q::Data::RequirementProgress* Counter(const Q::Data::TaskLog& task,
                                                const std::string& type, const std::string& id) {
        for (const auto& p : task.Progress) {
            if (p->RequirementType == type && p->RequirementId == id) return p.get();
        }
        return nullptr;
    }
};

TEST_F(TrackingQuestServicesTest, CacheSumsPerIdAndUnderTheEmptyId) {
    Track("kill_enemy", "goblin", 2);
    // A signal with an id is added twice, under its id and under the empty id, which holds the sum
    // for the type: 2 goblins and 1 orc give 3. A signal that already has the empty id is added
    // once.
    EXPECT_EQ(Manager().TrackingCached().at("kill_enemy"), (Cache{{"goblin", 2}, {"", 2}}));
    Track("kill_enemy", "orc", 1);
    EXPECT_EQ(Manager().TrackingCached().at("kill_enemy"),
              (Cache{{"goblin", 2}, {"", 3}, {"orc", 1}}));
    Track("play_level", "", 1);
    EXPECT_EQ(Manager().TrackingCached().at("play_level"), (Cache{{"", 1}}));
}

// One run of the counting test. The expected signal is numbered from 1, counted after the quest
// starts.
struct CountCase {
    const char* quest;
    int earlierSignals;  // fired before the quest starts
    int completesOnSignal;
};

class TrackingCountTest : public TrackingQuestServicesTest,
                          public ::testing::WithParamInterface<CountCase> {};

TEST_P(TrackingCountTest, PlayLevelCompletesOnTheExpectedSignal) {
    const auto& c = GetParam();
    // These reach just the cache, since the quest is not in the journal yet.
    for (int i = 0; i < c.earlierSignals; ++i) Track("play_level", "", 1);
    auto quest = StartMain(c.quest);
    ASSERT_TRUE(quest);
    for (int signal = 1; signal <= c.completesOnSignal; ++signal) {
        Track("play_level", "", 1);
        const auto& task = *quest->TaskProgress[0];
        if (signal < c.completesOnSignal) {
            EXPECT_EQ(task.TaskStatus, QuestStatus::InProgress) << "signal " << signal;
            // One signal before the end the counter must match the signals since the start, which
            // rules out early completion as well as late.
            EXPECT_EQ(task.Progress[0]->CurrentValue, signal);
        } else {
            EXPECT_EQ(task.TaskStatus, QuestStatus::Completed) << "signal " << signal;
            // Completed until claimed, never Rewarded by tracking.
            EXPECT_EQ(quest->QuestStatus, QuestStatus::Completed);
        }
    }
    // Completion is logged once, however many signals came before.
    EXPECT_EQ(Count("Done Quest " + std::string(c.quest)), 1);
}

// q_levels needs 3 signals after its start whatever came before. q_total counts the cache too:
// after 10 earlier signals the next makes 11, well over 3, but it still takes that one signal to
// complete, as starting does not check.
INSTANTIATE_TEST_SUITE_P(Cases, TrackingCountTest,
                         ::testing::Values(CountCase{"q_levels", 0, 3},
                                           CountCase{"q_levels", 10, 3}, CountCase{"q_total", 0, 3},
                                           CountCase{"q_total", 10, 1}));

TEST_F(TrackingQuestServicesTest, ValueBelowZeroFailsTheTaskAndTheQuestNeverCompletes) {
    auto quest = StartMain("q_score");
    Track("score", "", 2);
    EXPECT_EQ(quest->TaskProgress[0]->Progress[0]->CurrentValue, 2);
    // 2 - 5 = -3, and below zero the task fails. The later 100 leaves the counter at -3, and the
    // quest stays InProgress with a task that can no longer complete.
    Track("score", "", -5);
    EXPECT_EQ(quest->TaskProgress[0]->TaskStatus, QuestStatus::Failed);
    Track("score", "", 100);  // a failed task is no longer counted
    EXPECT_EQ(quest->TaskProgress[0]->Progress[0]->CurrentValue, -3);
    EXPECT_EQ(quest->QuestStatus, QuestStatus::InProgress);
}

TEST_F(TrackingQuestServicesTest, EverySignalStartsTheNextNotStartedTask) {
    auto quest = StartMain("q_chain");
    using S = QuestStatus;
    EXPECT_EQ(TaskStatuses(*quest), (std::vector<S>{S::InProgress, S::NotStarted, S::NotStarted}));
    // The type matches no requirement here, yet the signal opens one more task. Each signal opens
    // a single task, so the third needs a second signal.
    Track("unrelated", "", 1);
    EXPECT_EQ(TaskStatuses(*quest), (std::vector<S>{S::InProgress, S::InProgress, S::NotStarted}));
    Track("unrelated", "", 1);
    EXPECT_EQ(TaskStatuses(*quest), (std::vector<S>{S::InProgress, S::InProgress, S::InProgress}));
    EXPECT_EQ(quest->TaskProgress[0]->Progress[0]->CurrentValue, 0);
}

TEST_F(TrackingQuestServicesTest, OtherIdRaisesTheEmptyIdCounterButNotTheRowsOwn) {
    auto quest = StartMain("q_goblin");
    const auto& task = *quest->TaskProgress[0];
    Track("kill_enemy", "orc", 1);
    Track("kill_enemy", "orc", 1);
    ASSERT_TRUE(Counter(task, "kill_enemy", ""));
    // The appended counter reaches 2, the amount the row asks for, and the task still stays open:
    // completion looks at the goblin counter.
    EXPECT_EQ(Counter(task, "kill_enemy", "")->CurrentValue, 2);
    EXPECT_EQ(Counter(task, "kill_enemy", "goblin")->CurrentValue, 0);
    EXPECT_EQ(task.TaskStatus, QuestStatus::InProgress);
    Track("kill_enemy", "goblin", 2);
    EXPECT_EQ(Counter(task, "kill_enemy", "goblin")->CurrentValue, 2);
    EXPECT_EQ(task.TaskStatus, QuestStatus::Completed);
}

TEST_F(TrackingQuestServicesTest, TwoRowsOfOneTypeRaiseTheEmptyIdCounterTwice) {
    auto quest = StartMain("q_two");
    const auto& task = *quest->TaskProgress[0];
    Track("kill_enemy", "", 1);
    // Both rows look up a counter by type and id and both find the first one, so a signal of 1
    // adds 2. The counter goes 2, 4, 6 and passes the first row's 5 on the third signal.
    EXPECT_EQ(task.Progress[0]->CurrentValue, 2);
    EXPECT_EQ(task.Progress[1]->CurrentValue, 0);  // the second row's counter is never found first
    Track("kill_enemy", "", 1);
    Track("kill_enemy", "", 1);
    EXPECT_EQ(task.TaskStatus, QuestStatus::Completed);  // the first row (6 >= 5) completes it
}

TEST_F(TrackingQuestServicesTest, QuestsNotInProgressAreNotCounted) {
    Providers().GiveQuestToUser("q_levels", "", Q::QuestProviderType::Main);
    // The first task is already InProgress from being given, so it is the quest's NotStarted
    // status that keeps the 5 out.
    Track("play_level", "", 5);
    auto quest = Manager().GetQuest("q_levels", "");
    EXPECT_EQ(quest->TaskProgress[0]->Progress[0]->CurrentValue, 0);
    EXPECT_EQ(quest->QuestStatus, QuestStatus::NotStarted);
}

}  // namespace
}  // namespace QuestTest
