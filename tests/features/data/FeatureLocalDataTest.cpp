/*
 * Checks how stored user data reaches the controllers at a start and gets back into the store on a
 * save. The tests cover two starts on one database file, damaged texts, and the rules that tie a
 * data class to its controller. Test-only data classes are added to the registry after the fixture
 * has filled it and before Launch(), since the installer binds what is registered by then. Tests
 * that watch the loaded signal launch without loading, subscribe and then load by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "features/Vesperin/Scripts/Models/FeatureInventoryDataControllerData.h"
#include "features/Vesperin/Scripts/Models/FeatureLevelDataControllerData.h"
#include "features/Vesperin/Scripts/Models/FeatureSettingControllers.h"
#include "framework/Scripts/Models/SoundSetting.h"
#include "framework/Scripts/Quellspan/APIHandler/BlueprintInfoData.h"
#include "platform/core/Errors.h"
#include "platform/core/Json.h"
#include "platform/storage/SqliteKeyValueStore.h"
#include "tests/features/data/FeatureDataFixture.h"

using namespace Vesperin::Scripts::Models;
using Tovarin::Scripts::Models::SoundSetting;

namespace {

// The store key is "LD-" followed by the name of the data class. These seven are the feature data;
// the framework's own data is checked separately.
const char* const kFeatureKeys[] = {"LD-FeatureUserLevelData",   "LD-FeatureInventoryData",
                                    "LD-FeatureRewardData",      "LD-FeatureUserSettingData",
                                    "LD-FeatureGameSessionData", "LD-FeatureAdsData",
                                    "LD-FeatureIAPOwnerPackData"};

class FeatureLocalDataTest : public FeatureDataTest::FeatureDataFixture {};

TEST_F(FeatureLocalDataTest, LaunchesOnSqliteCreateOnceThenRestoreAndCountLaunches) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("rp-featdata-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // The directory name repeats when the seed does, so leftovers of an earlier run are removed
    // first; otherwise the first launch would find data and the open count would not be 1.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    UseStore(std::make_shared<Platform::SqliteKeyValueStore>(dir / "store.sqlite"));

    Launch();
    EXPECT_EQ(loadedSignals, 1);
    for (const char* key : kFeatureKeys) EXPECT_EQ(Count(std::string("Loaded ") + key), 1) << key;
    EXPECT_EQ(Count("Loaded LD-SoundSetting"), 1);
    EXPECT_EQ(Count("Loaded LD-BlueprintInfoData"), 1);
    auto session = Get<FeatureGameSessionControllerData>();
    EXPECT_EQ(session->OpenTime(), 1);
    auto level = Get<FeatureLevelDataControllerData>();
    EXPECT_EQ(level->CurrentLevel(), 1);
    auto inventory = Get<FeatureInventoryDataControllerData>();
    inventory->AddCurrency(120, "Coin").GetResult();
    // This save comes before the music change below, so SaveAll() is needed to store the volume.
    level->SelectLevel(4);  // saves all
    Get<FeatureUserSettingDataControllerData>()->SetMusicValue(0.25f);
    SaveAll();

    console_.Clear();
    // Opens the same file through a new store object, so the values checked next must come from
    // the file and not from the old store's memory.
    UseStore(std::make_shared<Platform::SqliteKeyValueStore>(dir / "store.sqlite"));
    Launch();
    // The count was stored as 1 and this start raises it to 2.
    EXPECT_EQ(Get<FeatureGameSessionControllerData>()->OpenTime(), 2);
    EXPECT_EQ(Get<FeatureLevelDataControllerData>()->CurrentLevel(), 4);
    EXPECT_EQ(Get<FeatureInventoryDataControllerData>()->GetCurrencyValue("Coin"), 120);
    EXPECT_FLOAT_EQ(Get<SoundSetting>()->MusicValue->Value(), 0.25f);
    // The console was cleared before the second start, so this speaks for the restoring start
    // alone.
    EXPECT_TRUE(ErrorLines().empty());
    Launch(false);
    std::filesystem::remove_all(dir);
}

TEST_F(FeatureLocalDataTest, LoadFiresOnceAndTheStoreCachesTheControllersInstances) {
    Launch(false);
    int fired = 0;
    Bus().Subscribe<Tovarin::Scripts::Utilities::UserData::UserDataLoadedSignal>([&] { ++fired; });
    auto task = Get<Vesperin::Scripts::LocalData::FeatureUserDataManager>()->LoadUserData();
    task.GetResult();
    EXPECT_EQ(fired, 1);

    // A change through the controller reaches the next save: the cache holds its very instance.
    Get<FeatureAdsControllerData>()->UpdateWatchedRewardedAds();
    Get<FeatureIAPOwnerPackControllerData>()->AddPack("remove_ads_pack");
    SaveAll();
    const auto ads = Platform::ParseJson(memory_->GetString("LD-FeatureAdsData"), "ads");
    EXPECT_EQ(ads["WatchedRewardedAds"], 1);
    const auto packs = Platform::ParseJson(memory_->GetString("LD-FeatureIAPOwnerPackData"), "p");
    EXPECT_EQ(packs["OwnedPacks"], Platform::Json::array({"remove_ads_pack"}));
}

TEST_F(FeatureLocalDataTest, DataNamingAControllerReachesOnlyThatController) {
    Launch(false);
    // This data is bound for its own controller, so asking the container for it directly throws.
    // Other code has to go through the controller.
    EXPECT_THROW(Container().Resolve<FeatureUserLevelData>(), Platform::Error);
    // Framework data without a controller is shared.
    EXPECT_NE(Container().Resolve<SoundSetting>(), nullptr);
    EXPECT_EQ(Container().Resolve<SoundSetting>(), Container().Resolve<SoundSetting>());
    EXPECT_NE(Container().Resolve<Quellspan::APIHandler::BlueprintInfoData>(), nullptr);
}

TEST_F(FeatureLocalDataTest, UnreadableOrNullStoredTextsDoNotStopTheStart) {
    // Three kinds of stored text: one that does not parse, one that parses to null, and one that
    // holds a single field. The load has to complete and fire its signal with all three present.
    memory_->SetString("LD-FeatureAdsData", "{broken");
    memory_->SetString("LD-FeatureInventoryData", "null");
    memory_->SetString("LD-FeatureUserLevelData", R"({"CurrentLevel":7})");
    Launch(false);
    int fired = 0;
    Bus().Subscribe<Tovarin::Scripts::Utilities::UserData::UserDataLoadedSignal>([&] { ++fired; });
    auto task = Get<Vesperin::Scripts::LocalData::FeatureUserDataManager>()->LoadUserData();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(Get<FeatureLevelDataControllerData>()->CurrentLevel(), 7);
    // The unparsable text is kept under a second key, so the save further down, which overwrites
    // the original key, does not lose it.
    EXPECT_EQ(memory_->GetString("LD-FeatureAdsData.corrupt"), "{broken");
    bool namedNull = false;
    for (const auto& line : ErrorLines()) {
        // Both fragments must be in the same line; a message that names the key without saying it
        // starts fresh does not count.
        namedNull |= line.find("LD-FeatureInventoryData") != std::string::npos &&
                     line.find("starting it fresh") != std::string::npos;
    }
    EXPECT_TRUE(namedNull);

    // Both keys are repaired by the next save, from the controllers' instances.
    auto inventory = Get<FeatureInventoryDataControllerData>();
    inventory->AddCurrency(5, "Gem").GetResult();
    Get<FeatureAdsControllerData>()->UpdateWatchedInterstitialAds();
    SaveAll();
    const auto stored = Platform::ParseJson(memory_->GetString("LD-FeatureInventoryData"), "inv");
    EXPECT_EQ(stored["IDToCurrencyData"]["Gem"]["Value"], 5);
    const auto ads = Platform::ParseJson(memory_->GetString("LD-FeatureAdsData"), "ads");
    EXPECT_EQ(ads["WatchedInterstitialAds"], 1);
}

// Test-only classes: data without a controller, and a controller that holds no data member.
struct OrphanData : Tovarin::Scripts::Interfaces::ILocalData,
                    Vesperin::Scripts::LocalData::IFeatureLocalData {
    void Init() override { inits++; }
    Platform::TypeId ControllerType() const override { return {}; }
    int inits = 0;
    int value = 3;
};
struct HollowController;
// Names a controller that has no member to hold it, the pairing that makes the load fail.
struct HollowData : Tovarin::Scripts::Interfaces::ILocalData,
                    Vesperin::Scripts::LocalData::IFeatureLocalData {
    void Init() override {}
    Platform::TypeId ControllerType() const override;
};
struct HollowController : Vesperin::Scripts::LocalData::IFeatureControllerData {};
Platform::TypeId HollowData::ControllerType() const {
    return Platform::TypeIdOf<HollowController>();
}

// Carries the feature layer's marker: its loaded object stays as the store cached it.
struct KeptData : Tovarin::Scripts::Interfaces::ILocalData,
                  Vesperin::Scripts::LocalData::IFeatureIgnoreCreateLocalDataFromReflection {
    void Init() override {}
    int value = 1;
};

class FeatureLocalDataRulesTest : public FeatureDataTest::FeatureDataFixture {
protected:
    // Has to run before Launch(). The fixture's destructor clears the registry, so the class does
    // not stay registered for later tests.
    void AddOrphan() {
        Platform::Registry::Instance()
            .Add<OrphanData>("OrphanData", "Test.OrphanData")
            .Interface<Tovarin::Scripts::Interfaces::ILocalData>()
            .Interface<Vesperin::Scripts::LocalData::IFeatureLocalData>()
            .Field("value", &OrphanData::value);
    }
};

TEST_F(FeatureLocalDataRulesTest, DataWithoutControllerIsLoggedAndSharedWithEveryone) {
    AddOrphan();
    memory_->SetString("LD-OrphanData", R"({"value":9})");
    Launch();
    const auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    // Compares the whole message, letter by letter, so any change to the log text needs the same
    // change here.
    EXPECT_EQ(errors[0],
              "Waring, the local data OrphanData has no controller, consider to create new "
              "controller");
    auto shared = Container().Resolve<OrphanData>();
    // The stored 9 has replaced the default 3 in the shared object, and Init() was not called on
    // it.
    EXPECT_EQ(shared->value, 9);
    EXPECT_EQ(shared->inits, 0);
}

TEST_F(FeatureLocalDataRulesTest, AControllerHoldingNoDataFailsTheLoadWithoutTheSignal) {
    Platform::Registry::Instance()
        .Add<HollowData>("HollowData", "Test.HollowData")
        .Interface<Tovarin::Scripts::Interfaces::ILocalData>()
        .Interface<Vesperin::Scripts::LocalData::IFeatureLocalData>();
    Platform::Registry::Instance()
        .Add<HollowController>("HollowController", "Test.HollowController")
        .Interface<Vesperin::Scripts::LocalData::IFeatureControllerData>();
    // Launch() would throw from its own GetResult() if it loaded, so the load is run by hand,
    // where the exception can be expected and the signal watched.
    Launch(false);
    int fired = 0;
    Bus().Subscribe<Tovarin::Scripts::Utilities::UserData::UserDataLoadedSignal>([&] { ++fired; });
    auto task = Get<Vesperin::Scripts::LocalData::FeatureUserDataManager>()->LoadUserData();
    // The failure is held in the task and comes out at GetResult(). The signal must not fire,
    // since listeners would take the data as ready.
    EXPECT_THROW(task.GetResult(), Platform::InvalidOperationError);
    EXPECT_EQ(fired, 0);
}

TEST_F(FeatureLocalDataRulesTest, AMarkedClassIsNotCopiedIntoTheBoundInstance) {
    Platform::Registry::Instance()
        .Add<KeptData>("KeptData", "Test.KeptData")
        .Interface<Tovarin::Scripts::Interfaces::ILocalData>()
        .Interface<Vesperin::Scripts::LocalData::IFeatureIgnoreCreateLocalDataFromReflection>()
        .Field("value", &KeptData::value);
    memory_->SetString("LD-KeptData", R"({"value":8})");
    Launch();
    // The store cached an object with the stored 8, while the container's object keeps its default
    // 1. The two are separate, so setting the bound one to 2 does not reach the save, which writes
    // 8 again.
    EXPECT_EQ(Container().Resolve<KeptData>()->value, 1);
    Container().Resolve<KeptData>()->value = 2;
    SaveAll();
    EXPECT_EQ(Platform::ParseJson(memory_->GetString("LD-KeptData"), "k")["value"], 8);
}

}  // namespace
