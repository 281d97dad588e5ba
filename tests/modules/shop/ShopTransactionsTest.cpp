// Buying shop records: the four cost kinds over the feature data, the dummy or a scripted store
// and a rewarded-ad policy whose answer the test picks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "features/Vesperin/Scripts/Models/FeatureInventoryDataControllerData.h"
#include "features/Vesperin/Scripts/Models/FeatureLevelDataControllerData.h"
#include "features/Vesperin/Scripts/Models/FeatureSettingControllers.h"
#include "features/Vesperin/Scripts/Rewards/FeatureRewardHandler.h"
#include "features/Vesperin/Scripts/Services/Ads/FeatureAdsServices.h"
#include "features/Vesperin/Scripts/Services/FeatureDataState.h"
#include "features/Vesperin/Scripts/Services/FeatureToastController.h"
#include "features/Vesperin/Scripts/Services/Iap/FeatureIapServices.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "modules/ModuleClasses.h"
#include "modules/Shop/FeatureTransactionService.h"
#include "modules/Shop/ShopBlueprint.h"
#include "modules/Shop/TransactionInstaller.h"
#include "platform/core/Errors.h"
#include "platform/engine/Application.h"
#include "services/Core/AdsServices/AdsSignals.h"
#include "services/Core/Analytics/IAnalyticServices.h"
#include "services/ServiceImplementation/FireBaseRemoteConfig/RemoteConfigSetting.h"
#include "services/ServiceImplementation/IAPServices/ScriptedIapServices.h"
#include "tests/features/data/FeatureDataFixture.h"

namespace {

using namespace ServiceImplementation::Configs::Ads;
using namespace ServiceImplementation::FireBaseRemoteConfig;
using ServiceImplementation::IAPServices::ScriptedIapServices;
using Vesperin::Scripts::Services::FeatureAdsServices;

// The ad policy with the rewarded answer scripted: watched or failed, called back at once.
class ScriptedRewardedPolicy : public FeatureAdsServices {
public:
    using FeatureAdsServices::FeatureAdsServices;
    // Answers before returning, so a purchase does not have to wait for an ad. The placement is
    // recorded for failed ads too, and an empty callback is skipped.
    void ShowRewardedAd(const std::string& placement, std::function<void()> onComplete,
                        std::function<void()> onFail) override {
        placements.push_back(placement);
        if (watched) {
            if (onComplete) onComplete();
        } else if (onFail) {
            onFail();
        }
    }
    // Read when an ad is shown, so a test can change the answer between two purchases.
    bool watched = true;
    std::vector<std::string> placements;
};

// The rows in the tests follow these twelve columns. A row with a blank Id continues the record
// above it, which is how one item gets two costs.
const char* kHeader =
    "Id,Icon,Title,ConditionId,ConditionType,ConditionParam,CostId,CostType,"
    "CostValue,RewardId,RewardType,RewardValue\n";

class ShopTransactionsTest : public FeatureDataTest::FeatureDataFixture {
protected:
    // Runs in the constructor, so the module classes are registered before SetUp launches the
    // game.
    ShopTransactionsTest() { QuestModule::RegisterModuleClasses(Platform::Registry::Instance()); }
    // Adds to the data fixture's container what a purchase needs: signals, store, remote config,
    // ads, rewards and the transaction service itself.
    void AfterDataInstall(Platform::DiContainer& c) override {
        c.Bind<Vesperin::Scripts::Services::FeatureDataState>().AsCached();  // the quest journal's
        Core::AdsServices::AdSignalInstaller::Install(c);
        ServiceImplementation::IAPServices::IapInstaller::Install(c);
        // With no scripted store the installer's own binding stays. Otherwise that binding has to
        // be removed first, so that the interface leads to the test's store alone. The check runs
        // during launch, so a store set later has no effect.
        if (store) {
            c.Unbind<ServiceImplementation::IAPServices::IIapServices>();
            c.Bind<ServiceImplementation::IAPServices::IIapServices>().FromInstance(store);
        }
        c.Bind<Core::Analytics::IAnalyticServices, Core::Analytics::NoAnalyticServices>()
            .AsSingle();
        Platform::DeclareSignal<RemoteConfigFetchedSucceededSignal>(c);
        auto setting = std::make_shared<RemoteConfigSetting>();
        // The setting is created by hand here, so OnEnable is called by hand too, before anything
        // can resolve it.
        setting->OnEnable();
        c.Bind<RemoteConfigSetting>().FromInstance(setting);
        c.Bind<IRemoteConfig, DummyRemoteConfig>().AsCached();
        c.BindInterfacesAndSelfTo<AdServicesConfig>().AsCached();
        c.Bind<ThirdPartiesConfig>().AsCached();
        c.Bind<ScriptedRewardedPolicy>().AsCached();
        // Leads the base type to the same cached object as the scripted type. With a binding of
        // its own the shop would show ads through a second policy, and setting watched in a test
        // would change nothing.
        c.Bind<FeatureAdsServices>().FromMethod([&c] {
            return std::static_pointer_cast<FeatureAdsServices>(
                c.Resolve<ScriptedRewardedPolicy>());
        });
        c.BindInterfacesAndSelfTo<Vesperin::Scripts::Rewards::FeatureAddCurrencyExecutor>()
            .AsCached();
        c.BindInterfacesAndSelfTo<Vesperin::Scripts::Rewards::FeatureAddItemExecutor>().AsCached();
        c.Bind<Vesperin::Scripts::Rewards::FeatureRewardHandler>().AsCached();
        c.BindInterfacesAndSelfTo<Vesperin::Scripts::Services::FeatureIapServices>()
            .AsCached()
            .NonLazy();
        Shop::TransactionInstaller::Install(c);
    }
    void SetUp() override {
        Launch();
        shop = std::make_shared<Shop::ShopBlueprint>();
    }
    // Returns the first record, so the rows should describe one item. Tests that call it again
    // rely on Deserialize replacing the earlier content; a record already returned stays alive
    // through its shared pointer.
    std::shared_ptr<Shop::ShopRecord> Record(const std::string& rows) {
        shop->Deserialize(std::string(kHeader) + rows);
        return shop->begin()->second;
    }
    // Runs up to 10 frames for purchases that do not finish at once. It uses EXPECT because ASSERT
    // cannot be used in a function that returns a value. GetResult rethrows an error held by the
    // task.
    bool Buy(const std::shared_ptr<Shop::ShopRecord>& record) {
        auto task = Get<Shop::FeatureTransactionService>()->DoPurchase(record);
        for (int i = 0; i < 10 && !task.IsCompleted(); ++i) app.RunFrame(1.0 / 60);
        EXPECT_TRUE(task.IsCompleted());
        return task.GetResult();
    }
    Vesperin::Scripts::Models::FeatureInventoryDataControllerData& Inventory() {
        return *Get<Vesperin::Scripts::Models::FeatureInventoryDataControllerData>();
    }
    // Adds the difference to the present balance, so going from 99 to 150 adds 51 and a lower
    // target adds a negative amount. The assertion leaves this helper only; the calling test goes
    // on.
    void SetCoins(int coins) {
        auto add = Inventory().AddCurrency(coins - Inventory().GetCurrencyValue("Coin"), "Coin");
        ASSERT_TRUE(add.IsCompleted());
    }
    // Uses find so that reading a missing counter gives 0 without creating it, which matters
    // because the tests check when counters get stored.
    int Counter(const std::string& costId) {
        auto& counts =
            Get<Shop::FeatureTransactionDataController>()->Data->TransactionAdsUnlockedTime;
        auto it = counts.find(costId);
        return it == counts.end() ? 0 : it->second;
    }
    // Having data for the item is not enough; its status must be Owned.
    bool Owns(const std::string& item) {
        Vesperin::Scripts::Models::FeatureInventoryDataControllerData::ItemPtr data;
        return Inventory().TryGetItemData(item, data) &&
               data->CurrentStatus == Vesperin::Scripts::Models::FeatureItemData::Status::Owned;
    }

    Platform::Application app;
    // Empty here, which keeps the installed store; the store tests below fill it.
    std::shared_ptr<ScriptedIapServices> store;
    std::shared_ptr<Shop::ShopBlueprint> shop;
};

TEST_F(ShopTransactionsTest, CoinsPayWhenThereAreEnough) {
    auto record = Record("skin,,,,,,c1,Coin,100,skin_red,add_item,1\n");
    // One coin short of the price: the purchase is refused and the balance left whole. With 150
    // the price of 100 leaves 50.
    SetCoins(99);
    EXPECT_FALSE(Buy(record));
    EXPECT_EQ(Inventory().GetCurrencyValue("Coin"), 99);
    EXPECT_FALSE(Owns("skin_red"));
    SetCoins(150);
    EXPECT_TRUE(Buy(record));
    EXPECT_EQ(Inventory().GetCurrencyValue("Coin"), 50);
    EXPECT_TRUE(Owns("skin_red"));
}

TEST_F(ShopTransactionsTest, AFailedAdGivesTheCoinsBackAndCountsTheTry) {
    // Both costs must be met and they are paid in order: the coins go first, 150 to 50, then the
    // ad is shown. When the ad fails, the 100 already taken must come back.
    auto record = Record(
        "skin,,,,,,c1,Coin,100,skin_red,add_item,1\n"
        ",,,,,,a1,Ads,,,,\n");
    SetCoins(150);
    Get<ScriptedRewardedPolicy>()->watched = false;
    EXPECT_FALSE(Buy(record));
    EXPECT_EQ(Inventory().GetCurrencyValue("Coin"), 150) << "refunded: nothing was delivered";
    EXPECT_FALSE(Owns("skin_red"));
    // The failed try is counted under the id of the ad cost, not of the item or the coin cost.
    EXPECT_EQ(Counter("a1"), 1);
    EXPECT_EQ(Get<ScriptedRewardedPolicy>()->placements, std::vector<std::string>{"UnlockSkin"});

    Get<ScriptedRewardedPolicy>()->watched = true;
    EXPECT_TRUE(Buy(record));
    EXPECT_EQ(Inventory().GetCurrencyValue("Coin"), 50);
    EXPECT_TRUE(Owns("skin_red"));
    EXPECT_EQ(Counter("a1"), 1) << "a watched ad does not count";
}

TEST_F(ShopTransactionsTest, AdCountsAreAffordableFromTheStoredCounter) {
    // The stored counter is compared with the cost value. An absent counter is stored as 1 by the
    // first check, so a cost of 1 can be met at once, while a cost of 3 is refused at 1 and the
    // counter does not move.
    auto one = Record("skin,,,,,,l1,Local_Ads_Count,1,skin_red,add_item,1\n");
    EXPECT_TRUE(Buy(one)) << "a first look stores 1";
    EXPECT_EQ(Counter("l1"), 1);
    auto three = Record("skin,,,,,,l3,Local_Ads_Count,3,skin_blue,add_item,1\n");
    EXPECT_FALSE(Buy(three));
    EXPECT_EQ(Counter("l3"), 1) << "no purchase ran";
    EXPECT_FALSE(Owns("skin_blue"));
}

TEST_F(ShopTransactionsTest, UnknownCostTypesAreFreeAndABadAmountFailsBeforePaying) {
    // Gems is not a known cost type, so the 5 is not asked for and the item is delivered.
    EXPECT_TRUE(Buy(Record("skin,,,,,,x1,Gems,5,skin_red,add_item,1\n")));
    EXPECT_TRUE(Owns("skin_red"));

    SetCoins(500);
    // The coin cost comes first and could be paid, the second amount is not a number. The 500
    // coins stay whole because the amounts are read for all costs before one is paid.
    auto record = Record(
        "skin,,,,,,c1,Coin,100,skin_blue,add_item,1\n"
        ",,,,,,l1,Local_Ads_Count,many,,,\n");
    auto task = Get<Shop::FeatureTransactionService>()->DoPurchase(record);
    // No frame has run: the check fails at once. The error does not leave DoPurchase but is held
    // in the task until GetResult is called.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_THROW(task.GetResult(), Platform::FormatError);
    EXPECT_EQ(Inventory().GetCurrencyValue("Coin"), 500);
    EXPECT_FALSE(Owns("skin_blue"));
}

class ShopStoreTest : public ShopTransactionsTest {
protected:
    // Has to happen in the constructor, since SetUp launches the game and the bindings are made
    // then.
    ShopStoreTest() { store = std::make_shared<ScriptedIapServices>(); }
};

TEST_F(ShopStoreTest, TheStoreCostAnswersWithTheStore) {
    // For a store cost the value column holds a product id, not an amount.
    auto record = Record("pack,,,,,,p1,IAP,remove_ads_pack,skin_red,add_item,1\n");
    store->answer = ScriptedIapServices::Answer::Fail;
    EXPECT_FALSE(Buy(record));
    EXPECT_FALSE(Owns("skin_red"));

    // The store now holds its answer back, so the task must stay open over several frames until
    // the test gives one.
    store->answer = ScriptedIapServices::Answer::Later;
    auto task = Get<Shop::FeatureTransactionService>()->DoPurchase(record);
    app.RunFrames(3);
    EXPECT_FALSE(task.IsCompleted()) << "waits for the store";
    store->AnswerPending(true);
    // Leaves the purchase a few frames to pick up the answer and deliver the reward.
    for (int i = 0; i < 5 && !task.IsCompleted(); ++i) app.RunFrame(1.0 / 60);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.GetResult());
    EXPECT_TRUE(Owns("skin_red"));
    // The refused purchase is listed too, so the product id appears twice although one item was
    // delivered.
    EXPECT_EQ(store->bought, (std::vector<std::string>{"remove_ads_pack", "remove_ads_pack"}));
}

}  // namespace
