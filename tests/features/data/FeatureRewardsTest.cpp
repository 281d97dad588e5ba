/*
 * Sends reward rows through the handler and checks what reaches the inventory, the remove-ads
 * service and the saved JSON. The fixture binds three executors and the handler, so a row travels
 * from the handler to the executor of its type and from there to the data controllers. Rows
 * granted with a pack id also leave a repeat record. Whether such a record is due is tested twice:
 * with fixed dates passed in directly, and through the controller, which takes today's date from
 * the replaceable device clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/Models/FeatureInventoryDataControllerData.h"
#include "features/Vesperin/Scripts/Models/FeatureRewardDataControllerData.h"
#include "features/Vesperin/Scripts/Rewards/FeatureRewardHandler.h"
#include "platform/core/Errors.h"
#include "platform/core/Json.h"
#include "platform/device/DeviceClock.h"
#include "tests/features/data/FeatureDataFixture.h"

using namespace Vesperin::Scripts::Models;
using namespace Vesperin::Scripts::Rewards;
using DateTime = Tovarin::Scripts::Utilities::Extension::DateTime;

namespace {

// Stands in for the ads service; the count shows whether the remove_ads executor reached it and
// how often.
struct CountingRemoveAds : Vesperin::Scripts::Services::IFeatureRemoveAds {
    void RemoveAds() override { ++calls; }
    int calls = 0;
};

class FeatureRewardsTest : public FeatureDataTest::FeatureDataFixture {
protected:
    void AfterDataInstall(Platform::DiContainer& c) override {
        // Bound as an existing instance, so the container and the test hold the same object and
        // the test can read calls afterwards.
        c.Bind<Vesperin::Scripts::Services::IFeatureRemoveAds>().FromInstance(removeAds).AsCached();
        // The executors are bound under their interfaces as well, because the handler takes them
        // as a list of IFeatureRewardExecutorBase and not by class.
        c.BindInterfacesAndSelfTo<FeatureAddCurrencyExecutor>().AsCached();
        c.BindInterfacesAndSelfTo<FeatureAddItemExecutor>().AsCached();
        c.BindInterfacesAndSelfTo<FeatureRemoveAdsRewardExecutor>().AsCached();
        c.Bind<FeatureRewardHandler>().AsCached();
    }
    void SetUp() override { Launch(); }
    static std::shared_ptr<IRewardRecord> Row(std::string id, std::string type, int value) {
        return std::make_shared<RewardRecord>(std::move(id), std::move(type), value);
    }
    // The reward id is Coin for each row, whatever the type, so rows of one pack differ just in
    // type, value and repeat.
    static std::shared_ptr<FeatureDataTest::B::FeatureRewardBlueprintData> PackRow(std::string type,
                                                                                   int value,
                                                                                   int repeat) {
        auto row = std::make_shared<FeatureDataTest::B::FeatureRewardBlueprintData>();
        row->RewardId = "Coin";
        row->RewardType = std::move(type);
        row->RewardValue = value;
        row->Repeat = repeat;
        row->AddressableFlyingItem = "fly/coin";
        return row;
    }

    std::shared_ptr<CountingRemoveAds> removeAds = std::make_shared<CountingRemoveAds>();
};

TEST_F(FeatureRewardsTest, RowsAreGrantedByTheirExecutorAndUnknownTypesSkipped) {
    auto handler = Get<FeatureRewardHandler>();
    // The unknown type stands second on purpose: the item and ads rows after it must still be
    // granted, which shows that a skipped row does not end the batch.
    handler->AddRewards({Row("Coin", "add_currency", 40), Row("x", "add_point_to_daily_quest", 1),
                         Row("skin_red", "add_item", 0), Row("", "remove_ads", 0)},
                        nullptr);
    auto inventory = Get<FeatureInventoryDataControllerData>();
    EXPECT_EQ(inventory->GetCurrencyValue("Coin"), 40);
    // Locked is passed in, so Owned cannot be the argument coming back; it has to come from the
    // add_item row.
    EXPECT_EQ(inventory->GetItemData("skin_red", FeatureItemData::Status::Locked)->CurrentStatus,
              FeatureItemData::Status::Owned);
    EXPECT_EQ(removeAds->calls, 1);

    // A row the tables do not know stops the rest and reaches the caller.
    EXPECT_THROW(handler->AddRewards(
                     {Row("Ruby", "add_currency", 1), Row("Coin", "add_currency", 1)}, nullptr),
                 Platform::KeyNotFoundError);
    // Still 40 and not 41: Ruby threw first, so the valid Coin row behind it was not granted.
    EXPECT_EQ(inventory->GetCurrencyValue("Coin"), 40);
}

TEST_F(FeatureRewardsTest, PacksRecordTheirRepeatingRewardsAndGrantEveryRow) {
    auto handler = Get<FeatureRewardHandler>();
    handler->AddRewardsWithPackId("pack",
                                  {PackRow("add_currency", 100, 1), PackRow("add_currency", 50, 3),
                                   PackRow("add_item_once", 1, 0)},
                                  nullptr);
    // Both currency rows are paid out, 100 + 50, whatever their repeat values are.
    EXPECT_EQ(Get<FeatureInventoryDataControllerData>()->GetCurrencyValue("Coin"), 150);
    // The JSON is read from the store, so the controllers have to be saved before it is parsed.
    SaveAll();
    const auto stored = Platform::ParseJson(memory_->GetString("LD-FeatureRewardData"), "r");
    const auto& pack = stored["PackIdToIdToRewardData"]["pack"];
    // Records are keyed by pack id and then by reward type, so the two currency rows merge into
    // one entry. The add_item_once row has repeat 0 and leaves no record.
    ASSERT_EQ(pack.size(), 1u);
    // The values of merged rows add up to 150, but the repeats do not: the entry keeps 1, neither
    // the last row's 3 nor the sum 4.
    EXPECT_EQ(pack["add_currency"]["RewardValue"], 150);
    EXPECT_EQ(pack["add_currency"]["Repeat"], 1);
    // Granting the pack leaves the receive time at the minimum date, which is why the reward
    // counts as available straight away in the check below.
    EXPECT_EQ(pack["add_currency"]["LastTimeReceive"], "0001-01-01T00:00:00.000000");
    EXPECT_TRUE(handler->featureRewardDataControllerData->IsExistAvailableRepeatedReward());
}

TEST(FeatureRewardDueTest, DueCountsWholeDaysBetweenCalendarDates) {
    FeatureRewardItemData reward(10, 7, "");
    // No receive time has been set yet, and such a reward is due at once.
    EXPECT_TRUE(FeatureRewardDataControllerData::IsDue(reward, DateTime::FromCivil(2027, 1, 1)));
    // Received late in the evening, while the cases ask at 00:05. On 4 January just 6 days and 35
    // minutes have passed, yet the dates are 7 days apart, so a 7-day reward is due. Counting
    // elapsed hours would fail that case.
    reward.LastTimeReceive = DateTime::FromCivil(
        2026, 12, 28, 23, 30, 0, Tovarin::Scripts::Utilities::Extension::DateTimeKind::Local);
    struct Case {
        int y;
        unsigned m, d;
        bool due;
    };
    // The dates cross a new year, where comparing days of the year breaks: 28 December is day 362
    // and 4 January is day 4. 3 January is 6 days on and not due.
    for (const Case& c : {Case{2027, 1, 3, false}, Case{2027, 1, 4, true},
                          Case{2026, 12, 31, false}, Case{2027, 4, 10, true}}) {
        EXPECT_EQ(FeatureRewardDataControllerData::IsDue(reward,
                                                         DateTime::FromCivil(c.y, c.m, c.d, 0, 5)),
                  c.due)
            << c.y << "-" << c.m << "-" << c.d;
    }
    reward.LastTimeReceive = DateTime::FromCivil(2026, 4, 10);  // day 100
    // Within one year the limit is inclusive: 6 days after day 100 is too early, 7 days is due.
    EXPECT_FALSE(FeatureRewardDataControllerData::IsDue(reward, DateTime::FromCivil(2026, 4, 16)));
    EXPECT_TRUE(FeatureRewardDataControllerData::IsDue(reward, DateTime::FromCivil(2026, 4, 17)));
}

TEST_F(FeatureRewardsTest, TheDueListUsesTheDeviceClock) {
    auto clock = std::make_shared<Platform::FakeDeviceClock>(
        std::chrono::sys_days(std::chrono::year(2027) / 1 / 4) + std::chrono::hours(9));
    // The clock is global, so it is put back at the end of the test to keep the fake date from
    // later tests.
    Platform::DeviceClock::Set(clock);
    auto controller = Get<FeatureRewardDataControllerData>();
    controller->AddOwnerPack("pack", {PackRow("add_currency", 5, 7)});
    auto due = controller->GetAvailableRepeatedReward();
    ASSERT_EQ(due.size(), 1u);
    // The list hands out the controller's own records, so this write changes what the next two
    // checks see.
    due[0].second->LastTimeReceive = DateTime::FromCivil(2026, 12, 28);
    EXPECT_TRUE(controller->IsExistAvailableRepeatedReward());
    // Going back one day leaves 6 days since 28 December. The answer changes without a new
    // controller, so the clock is read again on each check.
    clock->SetUtc(std::chrono::sys_days(std::chrono::year(2027) / 1 / 3) + std::chrono::hours(9));
    EXPECT_FALSE(controller->IsExistAvailableRepeatedReward());
    Platform::DeviceClock::Set(nullptr);
}

TEST(FeatureRewardHandlerTest, TwoExecutorsOfOneTypeFailTheHandler) {
    std::vector<std::shared_ptr<IFeatureRewardExecutorBase>> executors{
        std::make_shared<FeatureRemoveAdsRewardExecutor>(nullptr),
        std::make_shared<FeatureRemoveAdsRewardExecutor>(nullptr)};
    // Executors are looked up by type, so two for one type are refused on construction and neither
    // silently replaces the other.
    EXPECT_THROW(FeatureRewardHandler(executors, nullptr), Platform::DuplicateKeyError);
}

}  // namespace
