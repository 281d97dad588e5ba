/*
 * Reads table text into the feature blueprints and checks the typed records that come out. Small
 * tables from the fixture or written inline pin down the parsing rules, while the last test reads
 * the real content files from the source tree and checks what the game relies on. Each test builds
 * its own blueprint objects, so no parsed data passes from one to another.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/Blueprints/FeatureBlueprints.h"
#include "platform/core/Errors.h"
#include "tests/features/data/FeatureDataFixture.h"

namespace B = Vesperin::Scripts::Blueprints;

namespace {

// Takes the table name without folder or extension and returns the file's bytes unchanged, as
// binary mode does no line ending conversion. A file that cannot be opened yields empty text, so
// the problem shows up later, in the parse or in the checks.
std::string Shipped(const std::string& table) {
    std::ifstream in(
        std::string(RP_SOURCE_DIR) + "/content/Resources/BlueprintData/" + table + ".csv",
        std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class FeatureBlueprintsTest : public FeatureDataTest::FeatureDataFixture {};

TEST_F(FeatureBlueprintsTest, RowsReadIntoTheirRecords) {
    FeatureDataTest::Tables t;
    B::FeatureLevelBlueprint levels;
    levels.Deserialize(t.level);
    ASSERT_EQ(levels.size(), 10u);
    EXPECT_EQ(levels.GetDataById(5)->Rewards, (std::vector<std::string>{"skin_red", "skin_blue"}));
    EXPECT_EQ(levels.GetDataById(5)->AltReward.at("Coin"), 100);
    EXPECT_TRUE(levels.GetDataById(4)->Rewards.empty());
    // ADD_FAILURE is reached only if the lookup of the absent id returns. The message is compared
    // whole, so both the blueprint's name and the id have to appear in it.
    try {
        levels.GetDataById(11);
        ADD_FAILURE();
    } catch (const Platform::KeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "Blueprint FeatureLevelBlueprint doesn't contain Id 11");
    }

    B::FeatureShopBlueprint shop;
    shop.Deserialize(t.shop);
    EXPECT_EQ(shop.GetDataById("skin_red")->UnlockType,
              Vesperin::Scripts::Models::FeatureItemData::UnlockType::SoftCurrency);

    B::FeatureShopPackBlueprint packs;
    packs.Deserialize(t.pack);
    const auto pack = packs.GetDataById("remove_ads_pack");
    EXPECT_EQ(pack->ProductType, ServiceImplementation::IAPServices::ProductType::NonConsumable);
    // The count is asserted, not just expected, because the lines below index the second reward.
    ASSERT_EQ(pack->RewardIdToRewardDatas.size(), 2u);
    EXPECT_EQ(pack->RewardIdToRewardDatas[1]->RewardType, "add_currency");
    EXPECT_EQ(pack->RewardIdToRewardDatas[1]->RewardValue, 100);
    EXPECT_EQ(pack->RewardIdToRewardDatas[1]->Repeat, 1);
}

// Row a passes because Android is one entry of its quoted list, and e passes although it is a
// subscription. Row b names no platform, c names another, and d differs only in case, so matching
// is exact. The result also has to keep the table's order.
TEST_F(FeatureBlueprintsTest, OnlyPacksOfferedOnThisPlatformAreListed) {
    B::FeatureShopPackBlueprint packs;
    packs.Deserialize(
        "Id,Platforms,ProductType,ImageAddress,Name,Description,DefaultPrice\n"
        "a,\"IOS,Android\",Consumable,,,,\n"
        "b,,Consumable,,,,\n"
        "c,IOS,Consumable,,,,\n"
        "d,android,Consumable,,,,\n"
        "e,Android,Subscription,,,,\n");
    std::vector<std::string> ids;
    for (const auto& pack : packs.GetPack()) ids.push_back(pack->Id);
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "e"}));
}

// Only the word true counts, in any case and with surrounding blanks removed; "1" and "yes" read
// as false. Both flags get the same text so that their accessors are held to the same rule.
TEST(FeaturePreloadRecordTest, FlagTextsReadAsBooleans) {
    struct Case {
        const char* text;
        bool value;
    };
    for (const Case& c :
         {Case{"true", true}, Case{"True", true}, Case{" TRUE\t", true}, Case{"false", false},
          Case{"1", false}, Case{"yes", false}, Case{"", false}}) {
        B::FeaturePreloadRecord record;
        record.IsStartLoad = c.text;
        record.IsManuallyLoadOnly = c.text;
        EXPECT_EQ(record.IsStartLoadBool(), c.value) << '"' << c.text << '"';
        EXPECT_EQ(record.IsManuallyLoadOnlyBool(), c.value) << '"' << c.text << '"';
    }
}

TEST_F(FeatureBlueprintsTest, TheShippedTablesReadAndHoldWhatTheGameNeeds) {
    B::FeatureCurrencyBlueprint currencies;
    currencies.Deserialize(Shipped("VesperinCurrency"));
    EXPECT_GT(currencies.GetDataById("Coin")->Max, 0);

    B::FeatureItemBlueprint items;
    items.Deserialize(Shipped("VesperinItem"));
    int unlockLevelDefaults = 0, dailyRewards = 0;
    for (const auto& [id, row] : items) {
        // Each condition adds 0 or 1, so the totals are row counts: exactly one default item of
        // category UnlockLevel, and at least one daily reward.
        unlockLevelDefaults += row->Category == "UnlockLevel" && row->IsDefaultItem;
        dailyRewards += row->Category == "DailyReward";
    }
    EXPECT_EQ(unlockLevelDefaults, 1);
    EXPECT_GE(dailyRewards, 1);
    // This id contains a comma, so finding it also shows that the field was not split into two
    // columns.
    EXPECT_TRUE(items.GetDataById("body/normal,head/head")->IsDefaultItem);

    B::FeatureLevelBlueprint levels;
    levels.Deserialize(Shipped("VesperinLevel"));
    ASSERT_EQ(levels.size(), 60u);
    // With the count fixed at 60, finding each id from 1 to 60 rules out gaps and extra rows. A
    // missing id throws and fails the test.
    for (int n = 1; n <= 60; ++n) EXPECT_EQ(levels.GetDataById(n)->Level, n);

    // The shop and preload tables are only parsed: an exception from Deserialize is what would
    // fail the test here.
    B::FeatureShopBlueprint shop;
    shop.Deserialize(Shipped("VesperinShop"));
    B::FeaturePreloadBlueprint preload;
    preload.Deserialize(Shipped("FeaturePreload"));
    B::FeatureShopPackBlueprint packs;
    packs.Deserialize(Shipped("VesperinShopIAP"));
    ASSERT_EQ(packs.GetPack().size(), 1u);
    EXPECT_EQ(packs.GetPack()[0]->RewardIdToRewardDatas[0]->RewardType, "remove_ads");
}

}  // namespace
