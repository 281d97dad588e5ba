// The program's platform assembly, booted headless the way main() boots it.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameHost.h"
#include "app/ProgramSetup.h"
#include "platform/content/ContentRoot.h"
#include "platform/core/Console.h"
#include "platform/core/RegistryLookup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/SqliteKeyValueStore.h"
#include "platform/storage/UserDataFolder.h"

namespace {

class GameHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("rp-host-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    // The host resets the globals it set (data folder, store, content root) when it ends.
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

}  // namespace

TEST_F(GameHostTest, QuitSavesAllDataToTheStoreOfTheDataFolder) {
    {
        GameHostOptions options;
        options.dataDir = dir.string();
        GameHost host(options);
        RagdollPuzzle::InstallProgram(host);
        RagdollPuzzle::StartProgram(host);
        EXPECT_EQ(host.Run(10), 0);
    }
    // The log service is silent here (this device is not a listed debug device); the store
    // shows what the quit saved.

    Platform::SqliteKeyValueStore reopened(dir / "store.sqlite");
    EXPECT_TRUE(reopened.HasKey("LD-SoundSetting"));
    EXPECT_NE(reopened.GetString("LD-SoundSetting").find("MusicValue"), std::string::npos);
}

TEST_F(GameHostTest, OffscreenHostHasPixelsAndSceneLoadsGetContainers) {
    GameHostOptions options;
    options.contentRoot = std::filesystem::path(RP_TEST_DATA_DIR) / "app";
    options.dataDir = dir.string();
    options.offscreen = true;
    options.width = 64;
    options.height = 96;
    GameHost host(options);
    host.Start();
    ASSERT_NE(host.Sdl(), nullptr);
    Platform::Scene* scene = host.App().Scenes().LoadScene("Empty");
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(Platform::GameObject::Find("Marker"), nullptr) << "built from Scenes/Empty.json";
    EXPECT_NE(host.Project().SceneContainer(*scene), nullptr);
    host.Run(2);
    auto pixels = host.Sdl()->ReadPixels();
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->Width(), 64);
}
