/*
 * Saves a played quest journal, starts a new run and checks what the stored entries look like
 * before and after they are linked to the rows of the quest table. Start(false) stops after the
 * data is loaded, so the journal can be inspected while its entries have no rows; MarkLoaded then
 * does the linking in place, on the same quest objects the test already holds. The later tests
 * swap the table text between two runs, so the saved entries meet rows that have grown, shrunk or
 * gone.
 */
#include <gtest/gtest.h>

#include "tests/modules/quests/QuestFixture.h"

namespace QuestTest {
namespace {

using Q::QuestProviderType;
using Q::QuestStatus;

class QuestJournalTest : public QuestFixture {
protected:
    // q_chain with two tasks advanced, q_goblin with an appended counter, a side quest.
    void PlaySome() {
        // The order of these calls matters. The orc signal raises q_chain's empty-id counter to 3
        // of 5 and starts its second task, while q_goblin asks for a goblin, so its own counter
        // stays put and an empty-id one is appended. The side quest is given after the signal, so
        // the signal cannot touch it. SaveAll comes last, or the next run would not see these
        // changes.
        StartMain("q_chain");
        StartMain("q_goblin");
        Track("kill_enemy", "orc", 3);
        Providers().GiveQuestToUser("s_1", "side", QuestProviderType::Side);
        Manager().SetQuestStatus("side", "s_1", QuestStatus::Failed);
        SaveAll();
    }
    std::vector<std::string> Order() {
        std::vector<std::string> out;
        for (const auto& [id, quest] : Manager().QuestJournal().Quests) out.push_back(id);
        return out;
    }
};

TEST_F(QuestJournalTest, RoundTripKeepsOrderStatusesCountersAndCache) {
    Start();
    PlaySome();
    const auto order = Order();
    Start(false);  // a new run: data loaded, rows not linked yet

    EXPECT_EQ(Order(), order);
    auto chain = Manager().GetQuest("q_chain", "");
    ASSERT_TRUE(chain);
    EXPECT_FALSE(chain->QuestRecord);
    // Statuses and counters come from the save alone, so they have to be right even while the
    // record pointers are still empty.
    EXPECT_FALSE(chain->TaskProgress[0]->TaskRecord);
    using S = QuestStatus;
    EXPECT_EQ(chain->QuestStatus, S::InProgress);
    EXPECT_EQ(TaskStatuses(*chain), (std::vector<S>{S::InProgress, S::InProgress, S::NotStarted}));
    EXPECT_EQ(chain->TaskProgress[0]->Progress[0]->CurrentValue, 3);
    EXPECT_EQ(chain->QuestType, "Story");

    auto goblin = Manager().GetQuest("q_goblin", "");
    ASSERT_EQ(goblin->TaskProgress[0]->Progress.size(), 2u);  // the appended empty-id counter
    EXPECT_EQ(goblin->TaskProgress[0]->Progress[1]->RequirementId, "");
    EXPECT_EQ(goblin->TaskProgress[0]->Progress[1]->CurrentValue, 3);
    // The appended counter takes over the row's required 2. It stands at 3 of 2 and the quest is
    // still not completed, because the row asks for goblins.
    EXPECT_EQ(goblin->TaskProgress[0]->Progress[1]->RequiredValue, 2);
    EXPECT_EQ(Manager().GetQuest("s_1", "side")->QuestStatus, S::Failed);
    EXPECT_EQ(Manager().GetQuest("s_1", "side")->QuestProviderType, QuestProviderType::Side);
    EXPECT_EQ(Manager().TrackingCached().at("kill_enemy"),
              (Platform::OrderedMap<std::string, int>{{"orc", 3}, {"", 3}}));

    MarkLoaded();
    ASSERT_TRUE(chain->QuestRecord);
    EXPECT_EQ(chain->QuestRecord->Id, "q_chain");
    EXPECT_EQ(chain->TaskProgress[2]->TaskRecord->TaskId, "C");
    EXPECT_EQ(Manager().GetQuest("s_1", "side")->QuestRecord->Id, "s_1");
}

TEST_F(QuestJournalTest, SignalBeforeRelinkingChangesOnlyTheCache) {
    Start();
    PlaySome();
    Start(false);
    auto chain = Manager().GetQuest("q_chain", "");
    // Linked, this would bring task A to 3 + 2 = 5 and complete it, and the unrelated signal after
    // it would start task C. Without rows neither happens, yet the cache goes from 3 to 5.
    Track("kill_enemy", "", 2);
    Track("anything", "", 1);
    using S = QuestStatus;
    EXPECT_EQ(TaskStatuses(*chain), (std::vector<S>{S::InProgress, S::InProgress, S::NotStarted}));
    EXPECT_EQ(chain->TaskProgress[0]->Progress[0]->CurrentValue, 3);
    EXPECT_EQ(Manager().TrackingCached().at("kill_enemy").at(""), 5);

    MarkLoaded();
    // The stored 3 plus this 2 reaches the required 5, so counting goes on from the saved value
    // once the rows are back.
    Track("kill_enemy", "", 2);
    EXPECT_EQ(chain->TaskProgress[0]->TaskStatus, S::Completed);
}

TEST_F(QuestJournalTest, StoredEntryWithMoreTasksThanItsRowLinksTheFirstOnesAndIsStillTracked) {
    Start();
    PlaySome();
    // Task C is dropped from the row while the save still holds three tasks. The text must be
    // replaced before Start, which loads it.
    quests.main = kHeader +
                  "q_chain,Chain,icons/q,Story,,,,A,First,A,,,,5,kill_enemy,,,,\n"
                  ",,,,,,,B,Second,B,,,,1,never,,,,\n"
                  "q_goblin,Goblins,icons/q,Story,,,,t1,Two goblins,G,,,goblin,2,kill_enemy,,,,\n";
    Start();
    auto chain = Manager().GetQuest("q_chain", "");
    ASSERT_EQ(chain->TaskProgress.size(), 3u);
    EXPECT_TRUE(chain->TaskProgress[0]->TaskRecord);
    EXPECT_TRUE(chain->TaskProgress[1]->TaskRecord);
    EXPECT_FALSE(chain->TaskProgress[2]->TaskRecord);
    EXPECT_EQ(Count("Quest q_chain has 3 stored task(s) but its row has 2"), 1);

    Track("never", "", 1);  // task C has no row: skipped, never completed
    EXPECT_EQ(chain->TaskProgress[1]->TaskStatus, QuestStatus::Completed);
    // The signal that completed B also moved C from NotStarted to InProgress, although C has no
    // record. With A at 3 of 5 and C open, the quest cannot complete.
    EXPECT_EQ(chain->TaskProgress[2]->TaskStatus, QuestStatus::InProgress);
    EXPECT_EQ(chain->QuestStatus, QuestStatus::InProgress);
}

TEST_F(QuestJournalTest, StoredEntryWithFewerTasksThanItsRowKeepsItsTasks) {
    Start();
    StartMain("q_goblin");
    SaveAll();
    quests.main = kHeader +
                  "q_goblin,Goblins,icons/q,Story,,,,t1,Two goblins,G,,,goblin,2,kill_enemy,,,,\n"
                  ",,,,,,,t2,Later,L,,,,1,never,,,,\n";
    Start();
    auto goblin = Manager().GetQuest("q_goblin", "");
    // Linking does not add the row's new task t2 to a stored entry: the entry stays at one task
    // while its record lists two.
    ASSERT_EQ(goblin->TaskProgress.size(), 1u);
    EXPECT_EQ(goblin->TaskProgress[0]->TaskRecord->TaskId, "t1");
    EXPECT_EQ(goblin->QuestRecord->Tasks.size(), 2u);
}

TEST_F(QuestJournalTest, EntryWhoseRowLeftTheTableStaysUnlinkedAndLosesNothing) {
    Start();
    PlaySome();
    quests.main =
        kHeader + "q_goblin,Goblins,icons/q,Story,,,,t1,Two goblins,G,,,goblin,2,kill_enemy,,,,\n";
    Start();
    auto chain = Manager().GetQuest("q_chain", "");
    ASSERT_TRUE(chain);
    EXPECT_FALSE(chain->QuestRecord);
    EXPECT_EQ(chain->TaskProgress[0]->Progress[0]->CurrentValue, 3);
    EXPECT_TRUE(Manager().GetQuest("q_goblin", "")->QuestRecord);
    EXPECT_EQ(Count("Quest q_chain cannot be linked"), 1);
    // A linked task A would now stand at 3 + 5 = 8. The unlinked one keeps its saved 3.
    Track("kill_enemy", "", 5);
    EXPECT_EQ(chain->TaskProgress[0]->Progress[0]->CurrentValue, 3);
}

}  // namespace
}  // namespace QuestTest
