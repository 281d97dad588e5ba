// The game's progress record and its rules: a new install, the next-level rule counted from the
// stored level, locks, the rate-popup test, the weekly reward record, and the repair of a stored
// level the table no longer has.
#include <gmock/gmock.h>

#include "GameFixture.h"
#include "framework/Scripts/Quellspan/Signals/BlueprintSignals.h"
#include "game/Scripts/Blueprints/GameTables.h"
#include "game/Scripts/UserData/GameProgressData.h"
#include "game/Scripts/UserData/GameProgressDataController.h"

namespace GameTest {
namespace {

namespace U = Game::Scripts::UserData;

// Orders 1..6 with ids that differ from their orders, and two rows of order 7 ("7a" first).
const char* kOrdered =
    "1,i,1,p,,,,,,,,,,,,,,,,\n"
    "2,i,2,p,,,,,,,,,,,,,,,,\n"
    "3,i,3,p,,,,,,,,,,,,,,,,\n"
    "4,i,4,p,,,,,,,,,,,,,,,,\n"
    "five,i,5,p,,,,,,,,,,,,,,,,\n"
    "six,i,6,p,,,,,,,,,,,,,,,,\n"
    "7a,i,7,p,,,,,,,,,,,,,,,,\n"
    "7b,i,7,p,,,,,,,,,,,,,,,,\n"
    "8,i,8,p,,,,,,,,,,,,,,,,\n";

// Builds the rules object by hand from the fixture's parts, so a test can edit the record directly
// and see the rules answer to it at once.
class GameProgressTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The rows go into the levels object that the rules object receives below.
        LoadLevels(kOrdered);
        misc = std::make_shared<Game::Scripts::Blueprints::MiscParamBlueprint>();
        misc->RangeShowRate = 3;
        data = std::make_shared<U::GameProgressData>();
        data->Init();
        // Declared before the rules object is built, since that object answers this signal by
        // repairing the stored level.
        bus->DeclareSignal<Quellspan::Signals::LoadBlueprintDataSucceedSignal>();
        log = std::make_shared<Tovarin::Scripts::Utilities::LogService::LogService>();
        rules =
            std::make_shared<U::GameProgressDataController>(data, levels, nullptr, misc, bus, log);
    }
    void TearDown() override {
        // Released first, while the fixture's host is still running.
        rules.reset();
        GameFixture::TearDown();
    }
    std::shared_ptr<Game::Scripts::Blueprints::MiscParamBlueprint> misc;
    std::shared_ptr<U::GameProgressData> data;
    std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> log;
    std::shared_ptr<U::GameProgressDataController> rules;
};

TEST_F(GameProgressTest, ANewInstall) {
    EXPECT_EQ(data->CurrentLevel, "1");
    // A new record holds one unlocked level, the same one it names as current.
    ASSERT_EQ(data->LevelUnlocked.size(), 1u);
    EXPECT_TRUE(data->LevelUnlocked.at("1"));
    EXPECT_EQ(rules->UnlockLevelCount(), 1);
    EXPECT_EQ(rules->PlayerCurrentSkin(), "body/normal,head/head");
    EXPECT_EQ(data->CountWinLevel + data->CountLaterRatePopup + data->DailyQuestCount, 0);
    EXPECT_TRUE(data->WeeklyReward.empty());
    EXPECT_TRUE(data->FirstInit);
    // A loaded record without a skin still wears the default.
    data->PlayerCurrentBodySkin.clear();
    EXPECT_EQ(rules->PlayerCurrentSkin(), "body/normal,head/head");
    EXPECT_EQ(gameDataState->GameProgressTargetSkins(), "");
}

TEST_F(GameProgressTest, TheNextLevelIsCountedFromTheStoredLevel) {
    // The answer is what CheckToSaveNext returns, and after is the current level left in the
    // record.
    struct Case {
        std::string stored, won;
        bool answer;
        std::string after;
    };
    for (const Case& c : {Case{"1", "1", true, "2"},
                          // An early-unlocked level of order 8 won from order 5: one step.
                          Case{"five", "8", true, "six"},
                          // A replayed earlier level changes nothing.
                          Case{"4", "2", false, "4"}, Case{"six", "3", false, "six"},
                          // Two rows one order above: the earlier row in the table.
                          Case{"six", "six", true, "7a"},
                          // The last level stays.
                          Case{"8", "8", true, "8"}}) {
        // Each case sets its own stored level, so the order of the cases does not matter. In all
        // of them the answer is true when the won level's order is at least the stored one's: 8
        // against 5 is true, 2 against 4 is false.
        data->CurrentLevel = c.stored;
        // True does not mean that the level moved: winning "8" from "8" returns true and stays, as
        // no higher order follows.
        EXPECT_EQ(rules->CheckToSaveNext(c.won), c.answer) << c.stored << " " << c.won;
        EXPECT_EQ(data->CurrentLevel, c.after) << c.stored << " " << c.won;
    }
    // An id missing from the table throws when it is the won level, whereas a missing stored level
    // is repaired, as the next test shows.
    EXPECT_THROW(rules->CheckToSaveNext("nope"), Platform::KeyNotFoundError);
}

TEST_F(GameProgressTest, AStoredLevelTheTableLacksIsRepairedBeforeTheRuleApplies) {
    // Level "1" is unlocked from the start, "3" is added as unlocked, and "six" is present but
    // still locked.
    data->LevelUnlocked["3"] = true;
    data->LevelUnlocked["six"] = false;
    data->CurrentLevel = "42";
    EXPECT_TRUE(rules->CheckToSaveNext("3"));
    // The repair lands on "3", the highest level marked true, and the win of "3" then moves it on
    // to "4". Had it fallen back to "1", the result would be "2"; had it counted the locked "six",
    // the win of "3" would have changed nothing.
    EXPECT_EQ(data->CurrentLevel, "4");
    EXPECT_EQ(ConsoleLines(Platform::ConsoleLevel::Error, "current level 42 is not in the Level"),
              1u);

    // Nothing unlocked: the first level by order.
    data->LevelUnlocked.clear();
    data->CurrentLevel = "42";
    // Here the repair is set off by the signal that the tables have loaded, without a win.
    bus->Fire(Quellspan::Signals::LoadBlueprintDataSucceedSignal{});
    EXPECT_EQ(data->CurrentLevel, "1");
    // A level the table has is left alone.
    data->CurrentLevel = "six";
    // False means that there was nothing to repair.
    EXPECT_FALSE(rules->RepairCurrentLevel());
    EXPECT_EQ(data->CurrentLevel, "six");
}

TEST_F(GameProgressTest, UnseenLevelsAreLockedUntilUnlocked) {
    auto seven = (*levels)["7a"];
    // Asking has a side effect: a level the record has not seen is entered as locked.
    EXPECT_TRUE(rules->IsLevelLocked(*seven));
    ASSERT_TRUE(data->LevelUnlocked.count("7a"));
    EXPECT_FALSE(data->LevelUnlocked.at("7a"));
    // The record now has two entries, but the count takes in only those marked true.
    EXPECT_EQ(rules->UnlockLevelCount(), 1);
    EXPECT_TRUE(rules->IsLevelLocked(*seven));
    // The logged word is the stored unlocked flag, so False goes with a locked level. Two calls
    // have been made by now and one such line is expected.
    EXPECT_EQ(ConsoleLines(Platform::ConsoleLevel::Log, "IsLevelLocked 7a - False"), 1u);
    rules->UnlockLevel("7a");
    EXPECT_FALSE(rules->IsLevelLocked(*seven));
    EXPECT_EQ(rules->UnlockLevelCount(), 2);
    EXPECT_EQ(ConsoleLines(Platform::ConsoleLevel::Log, "IsLevelLocked 7a - True"), 1u);
}

// With a range of 3, the popup is due at 7 wins with 4 noted at the last postponement, as 7 - 4 =
// 3, but not with 5 noted, as 7 - 5 = 2. The never flag overrides a difference that would be
// enough.
TEST_F(GameProgressTest, TheRatePopupIsDueEveryRangeOfWins) {
    struct Case {
        int wins, later;
        bool never, due;
    };
    for (const Case& c : {Case{7, 4, false, true}, Case{7, 5, false, false},
                          Case{7, 4, true, false}, Case{3, 0, false, true}}) {
        data->CountWinLevel = c.wins;
        data->CountLaterRatePopup = c.later;
        data->IsNeverRatePopup = c.never;
        // Starts from the opposite of the expected answer, so the check has to write the flag in
        // both directions.
        data->IsRatePopup = !c.due;
        rules->CheckIsRatePopup();
        EXPECT_EQ(rules->GetIsRatePopup(), c.due) << c.wins << " " << c.later << " " << c.never;
    }
    rules->AddCountWinLevel();
    rules->AddCountPopupRate();
    // The last case left 3 wins and 0 noted. One more win makes 4, and postponing copies that win
    // count; adding one to the old number would give 1.
    EXPECT_EQ(data->CountLaterRatePopup, 4);
    rules->NeverPopupRate();
    EXPECT_TRUE(data->IsNeverRatePopup);
}

TEST_F(GameProgressTest, TheWeeklyRewardRecordIsOneListRefilledOnEachRead) {
    // Held as a reference on purpose: a copy would not show whether the next read reuses the same
    // list.
    const auto& first = rules->WeeklyRewardRecord();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->GetRewardId(), "");
    EXPECT_EQ(first[0]->GetRewardType(), "add_item");
    EXPECT_EQ(first[0]->GetRewardValue(), 1);
    rules->SetWeeklyReward("skin_7");
    const auto& second = rules->WeeklyRewardRecord();
    EXPECT_EQ(&first, &second);
    // The size is still 1 after the second read, so the list is cleared before it is filled.
    // Whoever keeps the reference sees the new content as well.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->GetRewardId(), "skin_7");
}

}  // namespace
}  // namespace GameTest
