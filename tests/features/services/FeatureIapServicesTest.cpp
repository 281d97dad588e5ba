// The purchase wrapper over the dummy store and a scripted one: registration of the Android
// packs, owned packs, granted rewards and tracked transactions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/Models/FeatureInventoryDataControllerData.h"
#include "features/Vesperin/Scripts/Models/FeatureSettingControllers.h"
#include "features/Vesperin/Scripts/Rewards/FeatureRewardHandler.h"
#include "features/Vesperin/Scripts/Services/Iap/FeatureIapServices.h"
#include "services/Core/Analytics/AnalyticEvents.h"
#include "services/Core/Analytics/IAnalyticServices.h"
#include "services/ServiceImplementation/IAPServices/IIapServices.h"
#include "services/ServiceImplementation/IAPServices/ScriptedIapServices.h"
#include "tests/features/data/FeatureDataFixture.h"

namespace {

using namespace Vesperin::Scripts;
using ServiceImplementation::IAPServices::IIapServices;
using ServiceImplementation::IAPServices::OnRestorePurchaseCompleteSignal;
using ServiceImplementation::IAPServices::ScriptedIapServices;
using Services::FeatureIapServices;

// The analytics hub as the wrapper sees it: every tracked transaction kept.
class RecordingHub : public Core::Analytics::NoAnalyticServices {
public:
    void Start() override {}
    void Track(std::shared_ptr<Core::Analytics::IEvent> e) override {
        // Events of other types fail the cast and are ignored. The match is stored by value, so
        // later changes to the event do not show.
        if (auto t = std::dynamic_pointer_cast<Core::Analytics::IapTransactionDidSucceed>(e))
            transactions.push_back(*t);
    }
    std::vector<Core::Analytics::IapTransactionDidSucceed> transactions;
};

class FeatureIapServicesTest : public FeatureDataTest::FeatureDataFixture {
protected:
    // Adds the row before a test calls Launch(), so it is in the table when the data is read.
    FeatureIapServicesTest() {
        // A pack only for the other platform.
        tables.pack +=
            "ios_pack,IOS,Consumable,packs/ios,iOS,,1.99$,Coin,add_currency,50,1,,,fly/coin\n";
    }
    // The regular installer runs first, then a scripted store, if there is one, replaces its
    // binding. Unbind comes before the new Bind so that IIapServices resolves to a single store.
    void AfterDataInstall(Platform::DiContainer& c) override {
        ServiceImplementation::IAPServices::IapInstaller::Install(c);
        if (scripted) {
            c.Unbind<IIapServices>();
            c.Bind<IIapServices>().FromInstance(scripted);
        }
        c.Bind<Core::Analytics::IAnalyticServices>().FromInstance(hub);
        c.BindInterfacesAndSelfTo<Rewards::FeatureAddCurrencyExecutor>().AsCached();
        c.BindInterfacesAndSelfTo<Rewards::FeatureRemoveAdsRewardExecutor>().AsCached();
        c.Bind<Rewards::FeatureRewardHandler>().AsCached();
        // NonLazy builds the wrapper at launch without anyone resolving it. The first test depends
        // on this: it never asks for the wrapper, yet expects the packs to be registered.
        c.BindInterfacesAndSelfTo<FeatureIapServices>().AsCached().NonLazy();
    }
    // Has to be called before Launch(), because AfterDataInstall reads scripted while the bindings
    // are made.
    void UseScriptedStore() { scripted = std::make_shared<ScriptedIapServices>(); }
    int Coins() {
        return Get<Models::FeatureInventoryDataControllerData>()->GetCurrencyValue("Coin");
    }
    // Asks about a fixed set of ids: the Android pack, the pack for the other platform and one
    // that no table holds. An unexpected owner among them would show up in the result.
    std::vector<std::string> Owned() {
        std::vector<std::string> out;
        for (const char* id : {"remove_ads_pack", "ios_pack", "nope"})
            if (Get<Models::FeatureIAPOwnerPackControllerData>()->IsOwnerPack(id))
                out.push_back(id);
        return out;
    }

    std::shared_ptr<RecordingHub> hub = std::make_shared<RecordingHub>();
    std::shared_ptr<ScriptedIapServices> scripted;
};

TEST_F(FeatureIapServicesTest, EveryTablesLoadRegistersTheAndroidPacksForProduction) {
    UseScriptedStore();
    Launch();
    // Launching alone registers nothing; it takes a tables load.
    EXPECT_TRUE(scripted->registered.empty());
    TablesLoaded();
    TablesLoaded();
    // One registration per load: the second load registers again instead of being skipped.
    ASSERT_EQ(scripted->registered.size(), 2u);
    EXPECT_EQ(scripted->environment, "production");
    const auto& packs = scripted->registered.back();
    ASSERT_EQ(packs.size(), 1u) << "not the IOS-only pack";
    EXPECT_EQ(packs.begin()->first, "remove_ads_pack");
    EXPECT_EQ(packs.begin()->second.Id, "remove_ads_pack");
    EXPECT_EQ(packs.begin()->second.ProductType,
              ServiceImplementation::IAPServices::ProductType::NonConsumable);
}

TEST_F(FeatureIapServicesTest, BuyingTwiceOwnsOnceGrantsTwiceAndTracksTwoTransactions) {
    Launch();
    auto iap = Get<FeatureIapServices>();
    std::vector<std::string> completed;
    int failed = 0;
    for (int i = 0; i < 2; ++i)
        iap->BuyProduct(
            nullptr, "remove_ads_pack", [&](std::string id) { completed.push_back(id); },
            [&](std::string) { ++failed; });
    // Both callbacks have already run here, since the dummy store answers within BuyProduct.
    EXPECT_EQ(completed, (std::vector<std::string>{"remove_ads_pack", "remove_ads_pack"}));
    EXPECT_EQ(failed, 0);
    // Ownership is a yes or no per pack, so the second purchase adds no second entry, unlike the
    // coins and transactions below.
    EXPECT_EQ(Owned(), std::vector<std::string>{"remove_ads_pack"});
    EXPECT_TRUE(iap->IsProductOwned("remove_ads_pack"));
    EXPECT_FALSE(iap->IsProductOwned("ios_pack"));
    // The pack grants 100 coins each time, so two purchases give 200 and the restore further down
    // brings it to 300.
    EXPECT_EQ(Coins(), 200);
    ASSERT_EQ(hub->transactions.size(), 2u);
    EXPECT_EQ(hub->transactions[0].OfferSku, "remove_ads_pack");

    // A restored purchase grants and reports again.
    Bus().Fire(OnRestorePurchaseCompleteSignal("remove_ads_pack"));
    EXPECT_EQ(Coins(), 300);
    EXPECT_EQ(hub->transactions.size(), 3u);
}

TEST_F(FeatureIapServicesTest, AFailedOrUnknownPurchaseRecordsNothing) {
    UseScriptedStore();
    scripted->answer = ScriptedIapServices::Answer::Fail;
    // The price and currency play no part while purchases fail; they are checked at the end, in
    // the transaction of the one that succeeds.
    scripted->defaultProduct = {"", 4.99, "EUR"};
    Launch();
    auto iap = Get<FeatureIapServices>();
    std::vector<std::string> failures;
    int completed = 0;
    auto buy = [&](const char* id) {
        iap->BuyProduct(
            nullptr, id, [&](std::string) { ++completed; },
            [&](std::string why) { failures.push_back(why); });
    };
    buy("remove_ads_pack");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], "Purchase failed");
    buy("no_such_pack");
    // The unknown pack reaches the failure callback too, but by way of the wrapper: the store's
    // list of purchases still holds only the first id.
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(scripted->bought, std::vector<std::string>{"remove_ads_pack"})
        << "the store is not asked for a pack the table lacks";
    // A restore bypasses BuyProduct, so the unknown id has to be turned away on this path as well.
    Bus().Fire(OnRestorePurchaseCompleteSignal("no_such_pack"));
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(Owned().empty());
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(hub->transactions.empty());

    // A later answer: nothing until the store says yes; then the product's own price.
    scripted->answer = ScriptedIapServices::Answer::Later;
    buy("remove_ads_pack");
    // The purchase is pending: neither callback has run and nothing has been granted.
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Coins(), 0);
    // The store's yes arrives after BuyProduct has returned, so the wrapper must have kept the
    // callbacks until now. Only then come the single completion, the 100 coins and the one
    // transaction.
    scripted->AnswerPending(true);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Coins(), 100);
    ASSERT_EQ(hub->transactions.size(), 1u);
    EXPECT_DOUBLE_EQ(hub->transactions[0].Price, 4.99);
    EXPECT_EQ(hub->transactions[0].CurrencyCode, "EUR");
}

}  // namespace
