/*
 * Checks how the level controller moves through levels, what it signals and saves on the way, and
 * how the level table's milestones become rewards. The main fixture launches in SetUp and writes a
 * line for each level signal, including the current level at delivery, so the order of signal and
 * move can be read from seen. A second fixture does not launch by itself, because its test must
 * put stored text in place before the load. Level records keep the order they were created in, and
 * some of the results depend on that order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/Models/FeatureLevelDataControllerData.h"
#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "platform/core/Json.h"
#include "tests/features/data/FeatureDataFixture.h"

using namespace Vesperin::Scripts::Models;
using namespace Vesperin::Scripts::Signals;
using LevelStatus = FeatureLevelItemData::Status;

namespace {

class FeatureLevelProgressTest : public FeatureDataTest::FeatureDataFixture {
protected:
    void SetUp() override {
        Launch();
        level = Get<FeatureLevelDataControllerData>();
        // Each listener notes what the controller says while the signal is delivered.
        Bus().Subscribe<FeatureLevelEndedSignal>([this](const FeatureLevelEndedSignal& s) {
            // Reads the current level during delivery: "won 5 at 5" means the signal came before
            // the move to 6. "with map" is added only if the signal carries a value map.
            seen.push_back((s.IsWin ? "won " : "lost ") + std::to_string(s.Level) + " at " +
                           std::to_string(level->CurrentLevel()) +
                           (s.CurrentIdToValue ? " with map" : ""));
        });
        Bus().Subscribe<FeatureLevelSkippedSignal>([this](const FeatureLevelSkippedSignal& s) {
            seen.push_back("skipped " + std::to_string(s.Level) + " at " +
                           std::to_string(level->CurrentLevel()) + " after " +
                           std::to_string(s.Time));
        });
        Bus().Subscribe<FeatureLevelStartedSignal>([this](const FeatureLevelStartedSignal& s) {
            seen.push_back("started " + std::to_string(s.Level));
        });
    }
    // Counts from the start of the test, so callers compare it with an earlier reading.
    int Saves() const { return Count("Saved all data"); }

    std::shared_ptr<FeatureLevelDataControllerData> level;
    std::vector<std::string> seen;
};

TEST_F(FeatureLevelProgressTest, AFreshRecordStartsAtLevelOneAndReadingCreatesRecords) {
    // These totals are read before anything that creates a record. The save that follows shows
    // they left the record map empty; moving a creating call such as GetCurrentLevelData above it
    // would break this check.
    EXPECT_EQ(level->MaxLevel(), 0);
    EXPECT_EQ(level->TotalLevelSurpassed(), 0);
    EXPECT_EQ(level->TotalWin(), 0);
    SaveAll();
    EXPECT_EQ(
        Platform::ParseJson(memory_->GetString("LD-FeatureUserLevelData"), "l")["LevelToLevelData"],
        Platform::Json::object());
    EXPECT_EQ(level->CurrentLevel(), 1);
    auto record = level->GetCurrentLevelData();
    EXPECT_EQ(record->LevelStatus, LevelStatus::Locked);
    // Ten levels come from the table, although hardly any has been touched.
    EXPECT_EQ(level->GetAllLevels().size(), 10u);
    EXPECT_TRUE(level->CheckLevelIsUnlockedStatus(1));
    EXPECT_FALSE(level->CheckLevelIsUnlockedStatus(2));
    EXPECT_TRUE(level->IsFeatureUnlocked(FeatureItemData::UnlockType::SoftCurrency));
    EXPECT_FALSE(level->IsFeatureUnlocked(FeatureItemData::UnlockType::DailyReward));
    level->UnlockFeature(FeatureItemData::UnlockType::DailyReward);
    EXPECT_TRUE(level->IsFeatureUnlocked(FeatureItemData::UnlockType::DailyReward));
}

TEST_F(FeatureLevelProgressTest, PassSkipAndLoseSignalBeforeTheLevelMovesAndSave) {
    const int before = Saves();
    level->SelectLevel(5);
    level->PlayCurrentLevel();
    level->PassCurrentLevel(0);
    // Passing moves from 5 to 6, and skipping 6 moves to 7. Losing adds to the count of 7 and
    // stays there.
    EXPECT_EQ(level->CurrentLevel(), 6);
    EXPECT_EQ(level->GetLevelData(5)->LevelStatus, LevelStatus::Passed);
    EXPECT_EQ(level->GetLevelData(5)->WinCount, 1);

    level->SkipCurrentLevel(12);
    level->LoseCurrentLevel(3);  // on 7: counts, stays
    EXPECT_EQ(level->CurrentLevel(), 7);
    EXPECT_EQ(level->GetLevelData(7)->LoseCount, 1);
    EXPECT_EQ(level->GetLevelData(6)->LevelStatus, LevelStatus::Skipped);
    EXPECT_EQ(seen, (std::vector<std::string>{"started 5", "won 5 at 5", "skipped 6 at 6 after 12",
                                              "lost 7 at 7"}));
    // Selecting, passing, skipping and losing save once each; playing adds none.
    EXPECT_EQ(Saves() - before, 4);

    // The highest passed level is 5, while the surpassed total also takes in the skipped 6.
    EXPECT_EQ(level->MaxLevel(), 5);
    EXPECT_EQ(level->TotalLevelSurpassed(), 6);
    EXPECT_EQ(level->TotalWin(), 1);
    EXPECT_EQ(level->TotalLose(), 1);

    // Passing a skipped level turns it Passed; skipping a passed level keeps it Passed.
    level->SelectLevel(6);
    level->PassCurrentLevel(0);
    EXPECT_EQ(level->GetLevelData(6)->LevelStatus, LevelStatus::Passed);
    level->SelectLevel(5);
    level->SkipCurrentLevel(0);
    EXPECT_EQ(level->GetLevelData(5)->LevelStatus, LevelStatus::Passed);
    // Skipping 5 moved on to 6 all the same; only the status of the passed level was left alone.
    EXPECT_EQ(level->CurrentLevel(), 6);
}

TEST_F(FeatureLevelProgressTest, TheUnlockedTestFollowsTheLastSkippedRecordAndTheBestPass) {
    level->SelectLevel(1);
    level->PassCurrentLevel(0);
    level->SkipCurrentLevel(0);  // level 2 skipped, at position 1 of the records
    // The best pass is 1, which opens level 2. Level 3 stays closed although level 2 was skipped,
    // because the skipped record counts by its position, 1, and not by its level number.
    EXPECT_TRUE(level->CheckLevelIsUnlockedStatus(2));
    EXPECT_FALSE(level->CheckLevelIsUnlockedStatus(3));
}

TEST_F(FeatureLevelProgressTest, RewardMilestonesGiveProgressTheNextItemAndTheAlternative) {
    // Progress runs from the previous milestone to the next: level 7 lies between 5 and 10, so (7
    // - 5) / 5 = 0.4. Before the first milestone it counts from 0, so level 3 gives 3 / 5 = 0.6. A
    // milestone level is itself complete, and past the last one there is nothing to reach, hence
    // 0.
    EXPECT_FLOAT_EQ(level->GetRewardProgress(7), 0.4f);
    EXPECT_FLOAT_EQ(level->GetRewardProgress(10), 1.0f);
    EXPECT_FLOAT_EQ(level->GetRewardProgress(3), 0.6f);
    EXPECT_FLOAT_EQ(level->GetRewardProgress(11), 0.0f);

    // The next milestone after 2 is 5, which lists skin_red, then skin_blue; the first one not
    // owned is offered.
    EXPECT_EQ(level->GetRewardId(2), "skin_red");
    auto inventory = Get<FeatureInventoryDataControllerData>();
    // Changes the shared record in place, so the level controller sees the new status on its next
    // question.
    inventory->GetItemData("skin_red", FeatureItemData::Status::Locked)->CurrentStatus =
        FeatureItemData::Status::Owned;
    EXPECT_EQ(level->GetRewardId(2), "skin_blue");
    inventory->GetItemData("skin_blue", FeatureItemData::Status::Locked)->CurrentStatus =
        FeatureItemData::Status::Owned;
    // Level 5 is its own milestone. With both of its skins owned there is no reward, and the
    // search does not go on to daily_1 at level 10.
    EXPECT_EQ(level->GetRewardId(5), std::nullopt);
    EXPECT_EQ(level->GetRewardId(11), std::nullopt);

    const auto* alt = level->GetAltReward(4);
    ASSERT_NE(alt, nullptr);
    EXPECT_EQ(alt->at("Coin"), 100);
    EXPECT_EQ(level->GetAltReward(11), nullptr);
}

TEST_F(FeatureLevelProgressTest, LevelRecordsAreStoredUnderTextKeysInTheOrderMet) {
    level->SelectLevel(3);
    level->PassCurrentLevel(0);
    // Creates the record of level 1 after that of level 3. Passing has already saved, so a further
    // SaveAll() is needed to store it. Level 4 is now current but has no record, as moving there
    // creates none.
    level->GetLevelData(1);
    SaveAll();
    const auto stored = Platform::ParseJson(memory_->GetString("LD-FeatureUserLevelData"), "l");
    std::vector<std::string> keys;
    for (const auto& [key, value] : stored["LevelToLevelData"].items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"3", "1"}));
    // The status is stored as a number, and 1 is Passed.
    EXPECT_EQ(stored["LevelToLevelData"]["3"]["LevelStatus"], 1);
    EXPECT_EQ(stored["UnlockedFeature"], 318);
    EXPECT_EQ(stored["CurrentLevel"], 4);
}

class FeatureLevelOrderTest : public FeatureDataTest::FeatureDataFixture {};

TEST_F(FeatureLevelOrderTest, StoredLevelRecordsComeBackInTheirStoredOrder) {
    // Written before Launch(), which loads it. The keys are out of numeric order on purpose: level
    // 9 is skipped (2), level 1 passed (1) and level 4 locked (0).
    memory_->SetString("LD-FeatureUserLevelData",
                       R"({"CurrentLevel":2,"LevelToLevelData":{"9":{"Level":9,"LevelStatus":2},)"
                       R"("1":{"Level":1,"LevelStatus":1},"4":{"Level":4,"LevelStatus":0}}})");
    Launch();
    auto level = Get<FeatureLevelDataControllerData>();
    // The best pass is 1, and the skipped 9 counts only toward the surpassed total.
    EXPECT_EQ(level->MaxLevel(), 1);
    EXPECT_EQ(level->TotalLevelSurpassed(), 9);
    // The last skipped record sits at position 0 of the stored order.
    EXPECT_TRUE(level->CheckLevelIsUnlockedStatus(2));
    SaveAll();
    const auto stored = Platform::ParseJson(memory_->GetString("LD-FeatureUserLevelData"), "l");
    std::vector<std::string> keys;
    for (const auto& [key, value] : stored["LevelToLevelData"].items()) keys.push_back(key);
    // Sorting the keys on load or save would give 1, 4, 9 here.
    EXPECT_EQ(keys, (std::vector<std::string>{"9", "1", "4"}));
}

}  // namespace
