/*
 * Builds up and tears down the shared state a feature data test runs on. The constructor refills
 * the process-wide registry and puts an in-memory store in place. A test may then seed memory_,
 * edit tables or call UseStore, and Launch() picks these up while it builds the container and
 * loads. TablesLoaded() is a separate step, as Launch() does not announce the tables. The console
 * capture covers the whole test, across several launches, until a test clears it.
 */
#pragma once
// A project container holding the feature data the way the program installs it: a fresh global
// registry (engine, foundation, tables, features), the signal bus with the framework's and the
// feature signals, the log service, the user-data store over a key/value store made current,
// the six feature tables filled from CSV text, and FeatureLocalDataInstaller. Launch() builds the
// container and runs LoadUserData, as one start of the game does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/Blueprints/FeatureBlueprints.h"
#include "features/Vesperin/Scripts/FeatureClasses.h"
#include "features/Vesperin/Scripts/Installers/FeatureSignalInstaller.h"
#include "features/Vesperin/Scripts/LocalData/FeatureLocalDataInstaller.h"
#include "features/Vesperin/Scripts/LocalData/FeatureUserDataManager.h"
#include "framework/Scripts/Quellspan/BlueprintClasses.h"
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/CsvHelper.h"
#include "framework/Scripts/Quellspan/Signals/BlueprintSignals.h"
#include "framework/Scripts/Utilities/FoundationClasses.h"
#include "framework/Scripts/Utilities/LogService/LogService.h"
#include "framework/Scripts/Utilities/UserData/HandleLocalUserDataServices.h"
#include "framework/Scripts/Utilities/UserData/UserDataLoadedSignal.h"
#include "platform/core/Console.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBus.h"
#include "platform/di/SignalBusInstaller.h"
#include "platform/engine/EngineClasses.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/MemoryKeyValueStore.h"

namespace FeatureDataTest {

namespace B = Vesperin::Scripts::Blueprints;

// Small tables made for the tests: two currencies (Coin capped at 999), skins in two categories,
// ten levels with milestones at 5 and 10, a shop offering two items, one pack.
struct Tables {
    std::string currency =
        "Id,Name,IconAddressable,Max,FlyingObject\n"
        "Coin,Coin,icons/coin,999,fly/coin\n"
        "Gem,Gem,icons/gem,50,fly/gem\n";
    // UnlockLevel has a default item and DailyReward has none, so tests can see what becomes of a
    // stale choice with and without a default to fall back on.
    std::string item =
        "Id,Name,Description,ImageAddress,Category,IsDefaultItem\n"
        "skin_default,Default,,skins/default,UnlockLevel,true\n"
        "skin_red,Red,,skins/red,UnlockLevel,false\n"
        "skin_blue,Blue,,skins/blue,UnlockLevel,false\n"
        "daily_1,Daily,,skins/daily1,DailyReward,false\n";
    // The rewards of level 5 are quoted to keep the comma between the two skins inside one field;
    // unquoted, skin_blue would land in AltReward.
    std::string level =
        "Level,PrefabName,Description,Rewards,AltReward\n"
        "1,level1,,,\n2,level2,,,\n3,level3,,,\n4,level4,,,\n"
        "5,level5,,\"skin_red,skin_blue\",Coin:100\n"
        "6,level6,,,\n7,level7,,,\n8,level8,,,\n9,level9,,,\n"
        "10,level10,,daily_1,\n";
    // skin_default and daily_1 have no row here, which gives tests items that are in the item
    // table but not in the shop.
    std::string shop =
        "Id,UnlockType,CurrencyID,Price\n"
        "skin_red,SoftCurrency,Coin,100\n"
        "skin_blue,Ads,Coin,0\n";
    // Rows have 14 columns. The second row leaves the first seven empty, Id included, and fills in
    // from RewardId on: a further reward of 100 Coin for the pack above it.
    std::string pack =
        "Id,Platforms,ProductType,ImageAddress,Name,Description,DefaultPrice,RewardId,RewardType,"
        "RewardValue,Repeat,RewardIcon,RewardContent,AddressableFlyingItem\n"
        "remove_ads_pack,\"Android,IOS\",NonConsumable,packs/noads,No "
        "ads,,0.99$,,remove_ads,0,0,,,\n"
        ",,,,,,,Coin,add_currency,100,1,,,fly/coin\n";
};

class FeatureDataFixture : public ::testing::Test {
protected:
    FeatureDataFixture() : memory_(std::make_shared<Platform::MemoryKeyValueStore>()) {
        Platform::Registry& reg = Platform::Registry::Instance();
        // The registry outlives a single test, so what an earlier test registered has to go before
        // the classes are added again.
        reg.Clear();
        Quellspan::BlueprintReader::Converter::CsvHelper::ResetCaches();
        Platform::RegisterEngineClasses(reg);
        Tovarin::Scripts::Utilities::RegisterFoundationClasses(reg);
        Quellspan::RegisterBlueprintClasses(reg);
        Vesperin::Scripts::RegisterFeatureClasses(reg);
        scoped_ = std::make_unique<Platform::ScopedKeyValueStore>(memory_);
    }
    ~FeatureDataFixture() override {
        // The container goes first, while the store and the registry that its objects were built
        // on still exist. The registry is emptied last, so that classes a test added do not reach
        // the next one.
        container_.reset();
        scoped_.reset();
        Quellspan::BlueprintReader::Converter::CsvHelper::ResetCaches();
        Platform::Registry::Instance().Clear();
    }

    // Puts another key/value store in place (before Launch).
    void UseStore(std::shared_ptr<Platform::IKeyValueStore> store) {
        // Ends the old scope before the new one begins. Assigning alone would build the new scope
        // while the old one is alive and destroy the old one afterwards. memory_ still points at
        // the first store, so it shows nothing of the one put in place here.
        scoped_.reset();
        scoped_ = std::make_unique<Platform::ScopedKeyValueStore>(std::move(store));
    }

    // Builds the container (dropping the previous one) and loads the data.
    void Launch(bool load = true) {
        // Listeners on the old bus do not carry over to the new container and must subscribe
        // again; loadedSignals and console_ keep what they gathered.
        container_.reset();
        container_ = std::make_unique<Platform::DiContainer>();
        auto& c = *container_;
        Platform::SignalBusInstaller::Install(c);
        c.Bind<Tovarin::Scripts::Utilities::LogService::ILogService,
               Tovarin::Scripts::Utilities::LogService::LogService>()
            .FromMethod(
                [] { return Tovarin::Scripts::Utilities::LogService::LogService::Create(); })
            .AsSingle();
        c.Bind<Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices,
               Tovarin::Scripts::Utilities::UserData::HandleLocalUserDataServices>()
            .AsCached();
        Platform::DeclareSignal<Tovarin::Scripts::Utilities::UserData::UserDataLoadedSignal>(c);
        Platform::DeclareSignal<Quellspan::Signals::LoadBlueprintDataSucceedSignal>(c);
        Vesperin::Scripts::Installers::FeatureSignalInstaller::Install(c);
        BindTable<B::FeatureCurrencyBlueprint>(c, tables.currency);
        BindTable<B::FeatureItemBlueprint>(c, tables.item);
        BindTable<B::FeatureLevelBlueprint>(c, tables.level);
        BindTable<B::FeatureShopBlueprint>(c, tables.shop);
        BindTable<B::FeatureShopPackBlueprint>(c, tables.pack);
        BindTable<B::FeaturePreloadBlueprint>(c, "Id,SourceScene\n");
        BeforeDataInstall(c);
        Vesperin::Scripts::LocalData::FeatureLocalDataInstaller::Install(c);
        AfterDataInstall(c);
        c.Start();
        // Subscribed ahead of the load, because a signal fired before this would go uncounted.
        // With load false, a test can add its own listeners first and then run LoadUserData
        // itself.
        Bus().Subscribe<Tovarin::Scripts::Utilities::UserData::UserDataLoadedSignal>(
            [this] { ++loadedSignals; });
        if (!load) return;
        auto manager = c.Resolve<Vesperin::Scripts::LocalData::FeatureUserDataManager>();
        auto task = manager->LoadUserData();
        // Nothing here waits, so the load must finish within the call; GetResult() then throws the
        // failure if the load had one. A failed ASSERT leaves Launch() but not the test that
        // called it.
        ASSERT_TRUE(task.IsCompleted());
        task.GetResult();
    }

    // The tables have finished loading (the inventory reconciles).
    void TablesLoaded() { Bus().Fire<Quellspan::Signals::LoadBlueprintDataSucceedSignal>(); }

    // Hooks for derived fixtures. The first runs once the tables are bound and before the data
    // classes are, the second after the data classes are bound and before the container starts.
    virtual void BeforeDataInstall(Platform::DiContainer&) {}
    virtual void AfterDataInstall(Platform::DiContainer&) {}

    template <class T>
    std::shared_ptr<T> Get() {
        return container_->Resolve<T>();
    }
    Platform::DiContainer& Container() { return *container_; }
    Platform::SignalBus& Bus() { return *container_->Resolve<Platform::SignalBus>(); }
    Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices& Store() {
        return *container_
                    ->Resolve<Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices>();
    }
    void SaveAll() {
        auto task = Store().SaveAll();
        ASSERT_TRUE(task.IsCompleted());
        task.GetResult();
    }
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> out;
        for (const auto& line : console_.Lines()) {
            if (line.level == Platform::ConsoleLevel::Error) out.push_back(line.text);
        }
        return out;
    }
    // Counts lines that contain the fragment, not occurrences: a line holding it twice adds 1.
    int Count(const std::string& fragment) const {
        int n = 0;
        for (const auto& line : console_.Lines())
            n += line.text.find(fragment) != std::string::npos;
        return n;
    }

    Tables tables;
    int loadedSignals = 0;
    std::shared_ptr<Platform::MemoryKeyValueStore> memory_;
    Platform::ConsoleCapture console_;

private:
    template <class T>
    static void BindTable(Platform::DiContainer& c, const std::string& csv) {
        // Binds the very object it filled, so a test can resolve the table later and deserialize
        // other text into it, and the classes using the table see the change.
        auto table = std::make_shared<T>();
        table->Deserialize(csv);
        c.Bind<T>().FromInstance(table).AsCached();
    }

    std::unique_ptr<Platform::ScopedKeyValueStore> scoped_;
    std::unique_ptr<Platform::DiContainer> container_;
};

}  // namespace FeatureDataTest
