// The program's feature data across two headless launches on one data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/GameHost.h"
#include "app/ProgramSetup.h"
#include "platform/core/Json.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/SqliteKeyValueStore.h"
#include "platform/storage/UserDataFolder.h"

namespace {

// Each launch builds a complete host and tears it down again. What the second launch knows of the
// first must therefore come from the data folder.
class FeatureDataBootTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("rp-featboot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::remove_all(dir);
    }
    void TearDown() override {
        // The current store and the folder override are global, so both are reset before the
        // folder is deleted and the next test starts.
        Platform::KeyValueStore::SetCurrent(nullptr);
        Platform::UserDataFolder::ClearOverride();
        std::filesystem::remove_all(dir);
    }
    void RunOnce() {
        GameHostOptions options;
        options.dataDir = dir.string();
        // The host is local, so the launch ends when this method returns, before a test reads the
        // records.
        GameHost host(options);
        RagdollPuzzle::InstallProgram(host);
        RagdollPuzzle::StartProgram(host);  // the loading screen loads the stored data
        ASSERT_EQ(host.Run(10), 0);
    }
    // Reads a record from the database file through a newly opened store, after letting go of the
    // current one. This shows what was saved, not what is still in memory.
    Platform::Json Stored(const std::string& key) {
        Platform::KeyValueStore::SetCurrent(nullptr);
        Platform::SqliteKeyValueStore reopened(dir / "store.sqlite");
        EXPECT_TRUE(reopened.HasKey(key)) << key;
        return Platform::ParseJson(reopened.GetString(key), key);
    }
    std::filesystem::path dir;
};

TEST_F(FeatureDataBootTest, EveryLaunchSavesTheFeatureRecordsAndCountsItself) {
    RunOnce();
    for (const char* key : {"LD-FeatureUserLevelData", "LD-FeatureInventoryData",
                            "LD-FeatureRewardData", "LD-FeatureUserSettingData",
                            "LD-FeatureAdsData", "LD-FeatureIAPOwnerPackData", "LD-SoundSetting"}) {
        EXPECT_TRUE(Stored(key).is_object()) << key;
    }
    EXPECT_EQ(Stored("LD-FeatureGameSessionData")["OpenTime"], 1);
    EXPECT_EQ(Stored("LD-FeatureUserLevelData")["CurrentLevel"], 1);
    // Copied out before the second launch, which saves the record again.
    const std::string installed = Stored("LD-FeatureGameSessionData")["FirstInstallDate"];

    RunOnce();
    // A count of 2 with an unchanged install date shows that the second launch loaded the record
    // instead of starting a new one.
    EXPECT_EQ(Stored("LD-FeatureGameSessionData")["OpenTime"], 2);
    EXPECT_EQ(Stored("LD-FeatureGameSessionData")["FirstInstallDate"], installed);
}

}  // namespace
