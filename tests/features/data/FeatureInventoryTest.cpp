/*
 * Checks how the inventory controller keeps currencies and items in step with the tables. Each
 * test starts from an empty store and a finished load, but the item table is reconciled only when
 * the test calls TablesLoaded(). Tests that skip that call see items being made on demand, the
 * others see them made from the table in one go. Two listeners record the currency signals, so a
 * test can compare what was announced with what was stored.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/Models/FeatureInventoryDataControllerData.h"
#include "features/Vesperin/Scripts/Rewards/RewardRecord.h"
#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "platform/core/Errors.h"
#include "tests/features/data/FeatureDataFixture.h"

using namespace Vesperin::Scripts::Models;
using namespace Vesperin::Scripts::Signals;
using Status = FeatureItemData::Status;

namespace {

class FeatureInventoryTest : public FeatureDataTest::FeatureDataFixture {
protected:
    void SetUp() override {
        Launch();
        inventory = Get<FeatureInventoryDataControllerData>();
        Bus().Subscribe<FeatureOnUpdateCurrencySignal>(
            [this](const FeatureOnUpdateCurrencySignal& s) { updates.push_back(s); });
        Bus().Subscribe<FeatureOnNotEnoughCurrencySignal>(
            [this](const FeatureOnNotEnoughCurrencySignal& s) { notEnough.push_back(s.Id); });
    }
    // Reduces items to their ids for comparing order. It dereferences each pointer, so the list
    // must hold no null.
    std::vector<std::string> Ids(
        const std::vector<FeatureInventoryDataControllerData::ItemPtr>& items) {
        std::vector<std::string> out;
        for (const auto& item : items) out.push_back(item->Id);
        return out;
    }

    std::shared_ptr<FeatureInventoryDataControllerData> inventory;
    std::vector<FeatureOnUpdateCurrencySignal> updates;
    std::vector<std::string> notEnough;
};

TEST_F(FeatureInventoryTest, CurrencyAddsUpToTheCapAndRefusesWholeSpendsBelowZero) {
    EXPECT_EQ(inventory->GetCurrencyValue("Coin"), 0);
    EXPECT_EQ(inventory->GetCurrencyData("Coin")->MaxValue, 999);

    EXPECT_TRUE(inventory->AddCurrency(950, "Coin").GetResult());
    // 950 + 100 would be 1050, so the value stops at 999 and the signal reports the 49 really
    // added, not the 100 asked for.
    EXPECT_TRUE(inventory->AddCurrency(100, "Coin").GetResult());
    EXPECT_EQ(inventory->GetCurrencyValue("Coin"), 999);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[1].Amount, 49);
    EXPECT_EQ(updates[1].FinalValue, 999);
    EXPECT_TRUE(inventory->IsCurrencyFull("Coin"));
    // Adding to a full currency still succeeds and still signals, with an amount of 0.
    EXPECT_TRUE(inventory->AddCurrency(1, "Coin").GetResult());
    EXPECT_EQ(updates.back().Amount, 0);

    // 999 - 949 leaves 50. A spend of 60 is then refused as a whole: the value stays 50, no update
    // is signalled and the shortage is. Spending exactly 50 is allowed and ends at 0.
    EXPECT_TRUE(inventory->AddCurrency(-949, "Coin").GetResult());
    updates.clear();
    EXPECT_FALSE(inventory->AddCurrency(-60, "Coin").GetResult());
    EXPECT_EQ(inventory->GetCurrencyValue("Coin"), 50);
    EXPECT_TRUE(updates.empty());
    EXPECT_EQ(notEnough, std::vector<std::string>{"Coin"});
    EXPECT_TRUE(inventory->AddCurrency(-50, "Coin").GetResult());
    EXPECT_EQ(inventory->GetCurrencyValue("Coin"), 0);

    // Unknown currencies are configuration errors.
    EXPECT_THROW(inventory->GetCurrencyValue("Ruby"), Platform::KeyNotFoundError);
}

TEST_F(FeatureInventoryTest, PriceMapsAreCheckedAndPaidPerEntry) {
    inventory->AddCurrency(30, "Coin").GetResult();
    inventory->AddCurrency(4, "Gem").GetResult();
    Platform::OrderedMap<std::string, int> price{{"Coin", 10}, {"Gem", 2}};
    // The second argument multiplies each price. Twice is 20 Coin of 30 and 4 Gem of 4, which just
    // fits; three times is 30 Coin, still covered, but 6 Gem, and one short entry refuses the
    // whole map.
    EXPECT_TRUE(inventory->IsAffordCurrency(price, 2));
    EXPECT_FALSE(inventory->IsAffordCurrency(price, 3));
    EXPECT_TRUE(inventory->IsAffordCurrency(Platform::OrderedMap<std::string, int>{}, 5));
    inventory->PayCurrency(price, 2);
    EXPECT_EQ(inventory->GetCurrencyValue("Coin"), 10);
    EXPECT_EQ(inventory->GetCurrencyValue("Gem"), 0);
    // Returns the value after the cap: 70 asked for, 50 stored, the Max of Gem.
    EXPECT_EQ(inventory->SetCurrencyWithCap(70, "Gem"), 50);
    EXPECT_THROW(inventory->SetCurrencyWithCap(1, "Never"), Platform::KeyNotFoundError);
}

TEST_F(FeatureInventoryTest, ReconciliationFollowsANonEmptyItemTable) {
    // A stored owned item that the table dropped, one that is no default any more, a stale choice.
    auto& data = *inventory->Data();
    // These records are written straight into the data with a null table row, as they would stand
    // before the tables arrive. They must be in place before TablesLoaded(), which is what
    // reconciles them.
    data.IDToItemData.insert_or_assign(
        "skin_gone", std::make_shared<FeatureItemData>("skin_gone", nullptr, Status::Owned));
    data.IDToItemData.insert_or_assign(
        "skin_blue", std::make_shared<FeatureItemData>("skin_blue", nullptr, Status::Owned));
    data.CategoryToChosenItem.insert_or_assign("UnlockLevel", "skin_gone");
    data.CategoryToChosenItem.insert_or_assign("DailyReward", "skin_gone");
    TablesLoaded();

    EXPECT_FALSE(inventory->HasItem("skin_gone"));
    EXPECT_EQ(inventory->GetItemData("skin_blue", Status::Locked)->CurrentStatus, Status::Owned);
    EXPECT_EQ(inventory->GetItemData("skin_default", Status::Locked)->CurrentStatus, Status::Owned);
    EXPECT_EQ(inventory->GetItemData("skin_red", Status::Locked)->CurrentStatus, Status::Unlocked);
    // The second argument is the status for a record that has to be created. Asking with Owned and
    // getting Locked shows that reconciliation had already made this one.
    EXPECT_EQ(inventory->GetItemData("daily_1", Status::Owned)->CurrentStatus, Status::Locked);
    for (const auto& [id, item] : data.IDToItemData) EXPECT_NE(item->ItemBlueprintRecord, nullptr);
    EXPECT_EQ(inventory->GetCurrentItemSelected("UnlockLevel"), "skin_default");
    // No default item in that category: the invalid choice stays.
    EXPECT_EQ(inventory->GetCurrentItemSelected("DailyReward"), "skin_gone");
}

TEST_F(FeatureInventoryTest, AnEmptyItemTableKeepsEveryStoredItem) {
    TablesLoaded();
    // The first TablesLoaded() created the four records, so this changes an existing one. The
    // table is then emptied to its header, as if its download had brought no rows.
    inventory->UpdateStatusItemData("skin_red", Status::Owned);
    Get<FeatureDataTest::B::FeatureItemBlueprint>()->Deserialize(
        "Id,Name,Description,ImageAddress,Category,IsDefaultItem\n");
    // Drops the earlier lines, so the single error counted below comes from the second pass. The
    // four items stay, and so does the Owned status of skin_red.
    console_.Clear();
    TablesLoaded();
    EXPECT_EQ(inventory->Data()->IDToItemData.size(), 4u);
    ASSERT_TRUE(inventory->HasItem("skin_red"));
    EXPECT_EQ(inventory->Data()->IDToItemData.at("skin_red")->CurrentStatus, Status::Owned);
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("VesperinItem"), std::string::npos);
}

TEST_F(FeatureInventoryTest, ListingFiltersByCategoryAndStatusAndSortsByTheDefaultOrder) {
    TablesLoaded();
    // No category and an empty status list mean no filter on either. With a null comparer the
    // items come in table order.
    EXPECT_EQ(
        Ids(inventory->GetAllItems(std::nullopt, FeatureItemData::UnlockType::All, nullptr, {})),
        (std::vector<std::string>{"skin_default", "skin_red", "skin_blue", "daily_1"}));
    // skin_default is left out because reconciliation made it Owned. Below, daily_1 is Locked, so
    // asking its category for an Owned item finds nothing and gives null.
    EXPECT_EQ(Ids(inventory->GetAllItems("UnlockLevel", FeatureItemData::UnlockType::All, nullptr,
                                         {Status::Unlocked, Status::Locked})),
              (std::vector<std::string>{"skin_red", "skin_blue"}));
    EXPECT_EQ(inventory->GetFirstItem("DailyReward", FeatureItemData::UnlockType::All, nullptr,
                                      {Status::Owned}),
              nullptr);

    auto make = [](std::string id, Status status, int progress) {
        auto item = std::make_shared<FeatureItemData>(std::move(id), nullptr, status);
        item->RemainingAdsProgress = progress;
        return item;
    };
    std::vector<FeatureInventoryDataControllerData::ItemPtr> items{
        make("a2", Status::Locked, 0),  make("a10", Status::Locked, 0), make("z", Status::Owned, 5),
        make("b", Status::Unlocked, 2), make("c", Status::Unlocked, 1), nullptr};
    // Null sorts first, then Owned, Unlocked and Locked. Status outweighs progress, so z leads
    // with 5; among the Unlocked, c with 1 comes before b with 2. Equal progress falls back to
    // comparing ids as text, which puts a10 before a2.
    std::stable_sort(items.begin(), items.end(), FeatureItemData::DefaultComparerInstance);
    ASSERT_EQ(items.front(), nullptr);
    items.erase(items.begin());
    EXPECT_EQ(Ids(items), (std::vector<std::string>{"z", "c", "b", "a10", "a2"}));
}

TEST_F(FeatureInventoryTest, ItemsAreMadeOnFirstUseFromTheirTableRows) {
    // The tables are not announced here, so skin_blue has no record yet and AddItem has to make
    // it, with its table row attached.
    Vesperin::Scripts::Rewards::RewardRecord reward("skin_blue", "add_item", 0);
    inventory->AddItem(reward, Status::Owned).GetResult();
    EXPECT_EQ(inventory->GetItemData("skin_blue", Status::Locked)->CurrentStatus, Status::Owned);
    EXPECT_EQ(inventory->GetItemData("skin_blue", Status::Locked)->ItemBlueprintRecord->Name,
              "Blue");
    // One contained item is enough for true. Coin is a currency and does not count as an item.
    EXPECT_TRUE(inventory->IsAlreadyContainedItem({{"skin_blue", 1}, {"Coin", 5}}));
    EXPECT_FALSE(inventory->IsAlreadyContainedItem({{"Coin", 5}}));
    // Creating through a status update needs the item in the shop too.
    EXPECT_THROW(inventory->UpdateStatusItemData("daily_1", Status::Owned),
                 Platform::KeyNotFoundError);
    EXPECT_THROW(inventory->GetItemData("nope", Status::Locked), Platform::KeyNotFoundError);

    // The second argument also makes the item the chosen one of its category.
    auto red = inventory->GetItemData("skin_red", Status::Locked);
    inventory->SetOwnedItemData(red, true);
    EXPECT_EQ(inventory->GetCurrentItemSelected("UnlockLevel"), "skin_red");
}

TEST_F(FeatureInventoryTest, TheStoredRecordKeepsItsOrderThroughItsText) {
    // Gem is used first although Coin leads the table, so the stored text follows the order of
    // first use.
    inventory->AddCurrency(3, "Gem").GetResult();
    inventory->AddCurrency(7, "Coin").GetResult();
    SaveAll();
    const std::string text = memory_->GetString("LD-FeatureInventoryData");
    EXPECT_LT(text.find("\"Gem\""), text.find("\"Coin\""));
    EXPECT_EQ(text.find("ItemBlueprintRecord"), std::string::npos);
}

}  // namespace
