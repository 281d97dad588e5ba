/*
 * Checks how the quest tables are read from CSV text. A row with a quest id opens a quest, and the
 * rows below it with a blank id add tasks, requirements, rewards or task states to the quest or
 * task last opened. Small tables written in the tests cover the nesting and the inputs that must
 * be refused, and the last test loads the tables shipped with the game.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/modules/quests/QuestFixture.h"

namespace QuestTest {
namespace {

using Q::QuestStatus;

class QuestTablesTest : public QuestFixture {};

TEST_F(QuestTablesTest, NestedContinuationRowsFillTasksRequirementsRewardsAndStates) {
    QB::MainQuestBlueprint table;
    table.Deserialize(quests.main);
    // Counts quests, not lines: continuation rows do not add to the size.
    ASSERT_EQ(table.size(), 7u);

    auto levels = table.GetDataById("q_levels");
    EXPECT_EQ(levels->QuestType, "Daily");
    ASSERT_EQ(levels->QuestRewardRecords.size(), 1u);
    EXPECT_EQ(levels->QuestRewardRecords[0]->QuestRewardValue, 100);
    ASSERT_EQ(levels->Tasks.size(), 1u);
    const auto& task = *levels->Tasks[0];
    EXPECT_EQ(task.Description, "Win three levels");
    // States are looked up by status, and one state can carry several context ids.
    auto state = task.TaskSates.Find(QuestStatus::InProgress);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->QuestContextIds, (std::vector<std::string>{"ctx_a", "ctx_b"}));
    ASSERT_EQ(task.RewardRecords.size(), 1u);
    EXPECT_EQ(task.RewardRecords[0]->TaskRewardValue, 10);

    auto chain = table.GetDataById("q_chain");
    ASSERT_EQ(chain->Tasks.size(), 3u);
    EXPECT_EQ(chain->Tasks[1]->TaskId, "B");
    EXPECT_EQ(chain->Tasks[2]->RequirementRecords[0]->RequirementType, "never");

    auto two = table.GetDataById("q_two");
    ASSERT_EQ(two->Tasks.size(), 1u);
    // Two requirement rows under one task id stay two records in row order; they are not merged.
    ASSERT_EQ(two->Tasks[0]->RequirementRecords.size(), 2u);
    EXPECT_EQ(two->Tasks[0]->RequirementRecords[1]->RequirementValue, 6);

    EXPECT_EQ(table.GetDataById("q_goblin")->Tasks[0]->RequirementRecords[0]->RequirementId,
              "goblin");
    EXPECT_EQ(table.GetDataById("q_total")->Tasks[0]->RequirementRecords[0]->TrackingType, "Total");
}

TEST_F(QuestTablesTest, RepeatedTaskStateInOneTaskFailsTheTable) {
    QB::MainQuestBlueprint table;
    // The second row has no task id, so it still belongs to t1 and brings InProgress a second
    // time. In the table further down, t2 opens a new task, so its Completed does not clash with
    // the one in t1.
    EXPECT_THROW(table.Deserialize(kHeader + "q,d,i,t,,,,t1,d,n,InProgress,ctx_a,,1,x,,,,\n"
                                             ",,,,,,,,,,InProgress,ctx_b,,,,,,,\n"),
                 Platform::DuplicateKeyError);
    // The same status in two tasks is fine.
    QB::MainQuestBlueprint ok;
    ok.Deserialize(
        kHeader +
        "q,d,i,t,,,,t1,d,n,Completed,ctx_a,,1,x,,,,\n,,,,,,,t2,d,n,Completed,ctx_b,,1,x,,,,\n");
    EXPECT_EQ(ok.GetDataById("q")->Tasks.size(), 2u);
}

TEST_F(QuestTablesTest, UnknownTaskStateNameFailsTheTable) {
    QB::MainQuestBlueprint table;
    // State names are case sensitive: inprogress is not InProgress.
    EXPECT_ANY_THROW(table.Deserialize(kHeader + "q,d,i,t,,,,t1,d,n,inprogress,ctx_a,,1,x,,,,\n"));
}

TEST_F(QuestTablesTest, MissingQuestIdNamesTheTable) {
    QB::SideQuestBlueprint table;
    table.Deserialize(quests.side);
    try {
        table.GetDataById("nope");
        // Ends the test as failed if the lookup returns. The catch is written out because the
        // message, which must name both table and id, is checked too.
        FAIL();
    } catch (const Platform::KeyNotFoundError& e) {
        EXPECT_NE(
            std::string(e.what()).find("Blueprint SideQuestBlueprint doesn't contain Id nope"),
            std::string::npos);
    }
}

// Reads a table from the source tree, not from a build folder. A file that cannot be opened gives
// an empty string here, not an error.
std::string ReadShipped(const std::string& name) {
    std::ifstream in(std::filesystem::path(RP_SOURCE_DIR) / "content/Resources/BlueprintData" /
                     (name + ".csv"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(QuestTablesTest, ShippedQuestTablesLoad) {
    QB::MainQuestBlueprint main;
    main.Deserialize(ReadShipped("MainQuest"));
    // Guards the loop below, which would pass without checking anything on an empty table.
    EXPECT_GE(main.size(), 1u);
    for (const auto& [id, row] : main) {
        EXPECT_FALSE(row->Tasks.empty()) << id;
        for (const auto& task : row->Tasks) EXPECT_FALSE(task->RequirementRecords.empty()) << id;
    }
    // For these three tables it is enough that reading them does not throw.
    QB::SideQuestBlueprint side;
    side.Deserialize(ReadShipped("SideQuest"));
    QB::AchievementBlueprint achievement;
    achievement.Deserialize(ReadShipped("Achievement"));
    QB::QuestContextBlueprint context;
    context.Deserialize(ReadShipped("QuestContext"));
    SUCCEED();
}

}  // namespace
}  // namespace QuestTest
