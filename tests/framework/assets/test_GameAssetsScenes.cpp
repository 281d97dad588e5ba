/*
 * Drives the asset library through loading, activating and unloading scenes and compares its
 * bookkeeping with the platform's own list of scenes. The tests start an operation, wait for it
 * with Settle, then look at the handles, LoadedScenes and the lists of keys to release per scene.
 * The wait is asserted because the lines after it read results that are there only once the
 * operation has ended. A final ProblemLines check in several tests makes an otherwise correct run
 * fail if it complained on the console.
 */
#include <gtest/gtest.h>

#include "AssetsFixture.h"

namespace AssetsTest {
namespace {

using Platform::ConsoleLevel;
using Platform::ContentAsset;
using Platform::LoadSceneMode;

using GameAssetsScenesTest = AssetsTestBase;

TEST_F(GameAssetsScenesTest, ASceneLoadedThroughTheLibraryIsUnloadedUnderItsOwnName) {
    auto menu = assets->LoadSceneAsync("Menu", LoadSceneMode::Additive);
    // Asking again before the first load has settled must give back an equal handle, not a
    // separate load.
    EXPECT_EQ(assets->LoadSceneAsync("Menu", LoadSceneMode::Additive), menu);
    ASSERT_TRUE(Settle(menu));
    ASSERT_EQ(menu.Status(), AssetStatus::Succeeded) << menu.Error();
    Platform::Scene* scene = menu.Result()->GetScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->IsLive());
    EXPECT_EQ(scene->GetRootGameObjects().front()->Name(), "MenuRoot");
    EXPECT_TRUE(assets->LoadedScenes().contains("Menu"));
    // An additive scene is filed under its own name, not under the scene that was active when it
    // was requested, so leaving Menu also unloads Menu itself.
    EXPECT_EQ(assets->AssetsAutoUnloadByScene().at("Menu"), std::vector<std::string>{"Menu"});

    auto leave = assets->UnloadUnusedAssets("Menu");
    ASSERT_TRUE(Settle(leave));
    EXPECT_TRUE(leave.IsCompletedSuccessfully());
    EXPECT_EQ(app->Scenes().GetSceneByName("Menu"), nullptr);
    EXPECT_FALSE(menu.IsValid());
    EXPECT_TRUE(assets->LoadedScenes().empty());
    EXPECT_EQ(ProblemLines(), 0u);
}

TEST_F(GameAssetsScenesTest, LeavingASceneReleasesOnlyWhatWasLoadedForIt) {
    auto menu = assets->LoadSceneAsync("Menu");
    ASSERT_TRUE(Settle(menu));
    ASSERT_EQ(ActiveScene()->Name(), "Menu");
    auto coin = assets->LoadAssetAsync<ContentAsset>("Sprites/Coin");         // for Menu
    auto note = assets->LoadAssetAsync<ContentAsset>("Notes/Readme", false);  // kept
    // The third argument files Ping under Level although Menu is active, so leaving Menu must not
    // release it.
    auto ping = assets->LoadAssetAsync<ContentAsset>("Sounds/Ping", true, "Level");
    ASSERT_TRUE(Settle(coin));
    ASSERT_TRUE(Settle(note));
    ASSERT_TRUE(Settle(ping));

    // The director's order: load the next scene, then let go of the last one.
    auto level = assets->LoadSceneAsync("Level");
    ASSERT_TRUE(Settle(level));
    ASSERT_EQ(ActiveScene()->Name(), "Level");
    auto leave = assets->UnloadUnusedAssets("Menu");
    ASSERT_TRUE(Settle(leave));

    EXPECT_FALSE(coin.IsValid());
    EXPECT_TRUE(note.IsValid());
    EXPECT_TRUE(ping.IsValid());
    EXPECT_FALSE(assets->LoadedScenes().contains("Menu"));
    EXPECT_TRUE(assets->LoadedScenes().contains("Level"));
    // Keys are listed in the order they were filed: Ping was requested for Level before Level
    // itself was loaded, so it comes first.
    EXPECT_EQ(assets->AssetsAutoUnloadByScene().at("Level"),
              (std::vector<std::string>{"Sounds/Ping", "Level"}));
    EXPECT_EQ(ActiveScene()->Name(), "Level");
    EXPECT_EQ(ProblemLines(), 0u);
}

TEST_F(GameAssetsScenesTest, AHeldSceneCompletesBuiltAndActivatesOnRequest) {
    // With the last argument false the load still settles as Succeeded, but Main stays active
    // until ActivateAsync is called on the result.
    auto level = assets->LoadSceneAsync("Level", LoadSceneMode::Additive, false);
    ASSERT_TRUE(Settle(level));
    ASSERT_EQ(level.Status(), AssetStatus::Succeeded) << level.Error();
    auto instance = level.Result();
    EXPECT_FALSE(instance->IsActivated());
    EXPECT_EQ(ActiveScene()->Name(), "Main");

    auto activate = instance->ActivateAsync();
    ASSERT_TRUE(Settle(activate));
    EXPECT_TRUE(activate.IsCompletedSuccessfully());
    EXPECT_TRUE(instance->IsActivated());
    EXPECT_EQ(instance->GetScene()->GetRootGameObjects().front()->GetComponent<Marker>()->value, 3);
}

TEST_F(GameAssetsScenesTest, SceneMisuseIsReportedAndChangesNothing) {
    // Unloading a key that was never loaded gives an invalid handle and exactly one warning, so
    // callers must test IsValid before waiting on it.
    auto none = assets->UnloadSceneAsync("Menu");
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(Lines(ConsoleLevel::Warning,
                    "[GameAssets] Cannot ReleaseAsset RuntimeKey 'Menu': It is not loading or "
                    "loaded."),
              1u);

    // A content key is not a scene: the unload fails and the key is not kept half-removed.
    auto coin = assets->LoadAssetAsync<ContentAsset>("Sprites/Coin");
    EXPECT_FALSE(assets->UnloadSceneAsync("Sprites/Coin").IsValid());
    EXPECT_EQ(Lines(ConsoleLevel::Error, "[GameAssets] Unable to Unload Scene Sprites/Coin"), 1u);
    // The refused unload still lets go of the key, so a handle obtained earlier for that asset is
    // dead too.
    EXPECT_FALSE(coin.IsValid());

    auto missing = assets->LoadSceneAsync("Nowhere", LoadSceneMode::Additive);
    ASSERT_TRUE(Settle(missing));
    EXPECT_EQ(missing.Status(), AssetStatus::Failed);
    // A failed load stays filed under its key, so finding a key in LoadedScenes does not prove
    // that the scene loaded; the handle's status does.
    EXPECT_TRUE(assets->LoadedScenes().contains("Nowhere"));
    EXPECT_EQ(ActiveScene()->Name(), "Main");
}

TEST_F(GameAssetsScenesTest, UnloadingASceneAlreadyReplacedCompletesQuietly) {
    auto menu = assets->LoadSceneAsync("Menu");
    ASSERT_TRUE(Settle(menu));
    auto level = assets->LoadSceneAsync("Level");
    ASSERT_TRUE(Settle(level));
    // Level has already replaced Menu on the platform, but the library still holds Menu's entry.
    // Unloading therefore returns a valid handle that succeeds, and it must leave Level alone.
    auto unload = assets->UnloadSceneAsync("Menu");
    ASSERT_TRUE(unload.IsValid());
    ASSERT_TRUE(Settle(unload));
    EXPECT_EQ(unload.Status(), AssetStatus::Succeeded);
    EXPECT_FALSE(menu.IsValid());
    EXPECT_NE(app->Scenes().GetSceneByName("Level"), nullptr);
    EXPECT_EQ(ProblemLines(), 0u);
}

}  // namespace
}  // namespace AssetsTest
