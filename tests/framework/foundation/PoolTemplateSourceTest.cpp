/*
 * Checks where pools get their templates and how long a template lives. A template named by key is
 * loaded through the asset library and counted in `templates` while it is held; a template given
 * as an object goes through the static extension functions. A spawn by key is a task, so those
 * tests run frames until it completes and only then read the result. Templates live in a scene of
 * their own, so a scene change can take a pool and leave its template. The static functions need a
 * live pool manager, which the last test takes away at its end.
 */
#include <gtest/gtest.h>

#include "framework/Scripts/Utilities/ObjectPool/ObjectPoolExtensions.h"
#include "framework/Scripts/Utilities/ObjectPool/StartupPool.h"
#include "platform/engine/Transform.h"
#include "tests/framework/foundation/AudioFixture.h"

namespace FoundationTest {
namespace {

using Platform::GameObject;
using Tovarin::Scripts::Utilities::ObjectPool::ObjectPoolExtensions;
using Tovarin::Scripts::Utilities::ObjectPool::StartupPool;
using Tovarin::Scripts::Utilities::ObjectPool::StartupPoolMode;

using PoolTemplateSourceTest = AudioFixture;

TEST_F(PoolTemplateSourceTest, KeyedTemplateStaysLoadedAcrossScenesUntilCleanUp) {
    auto spawn = pools->Spawn("Prefabs/Spark");
    ASSERT_TRUE(RunUntil([&] { return spawn.IsCompleted(); }));
    GameObject* spark = spawn.GetResult();
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->Name(), "Spark");
    ASSERT_NE(spark->GetTransform()->Find("Glow"), nullptr);
    EXPECT_EQ(spark->GetTransform()->LocalScale(), Platform::Vector3(2, 2, 1));
    EXPECT_TRUE(assets->LoadedAssets().contains("Prefabs/Spark"));
    EXPECT_TRUE(assets->AssetsAutoUnloadByScene().empty()) << "not filed for auto-unload";

    // A scene change takes the pool (its default root was in that scene) but not the template.
    Platform::Scene* before = app->Scenes().GetActiveScene();
    app->Scenes().LoadScene("Next");
    // LoadScene must really have switched scenes; if it had not, the old pool would still be there
    // and the second spawn would prove nothing about a new one.
    ASSERT_NE(app->Scenes().GetActiveScene(), before);
    auto again = pools->Spawn("Prefabs/Spark");
    ASSERT_TRUE(RunUntil([&] { return again.IsCompleted(); }));
    GameObject* second = again.GetResult();
    ASSERT_NE(second, nullptr);
    // Two spawns by the same key, in two scenes, still count as one held template: the new pool
    // uses the one already held.
    EXPECT_EQ(templates->HeldCount(), 1u);

    // Another user of the library releasing the key neither destroys nor replaces the template.
    assets->ReleaseAsset("Prefabs/Spark");
    // With `second` back in the pool, the next spawn has a free instance to hand out, so getting
    // the same pointer again shows that the pool and its template outlived the release.
    pools->Recycle(second);
    auto third = pools->Spawn("Prefabs/Spark");
    ASSERT_TRUE(RunUntil([&] { return third.IsCompleted(); }));
    ASSERT_NE(third.GetResult(), nullptr);
    EXPECT_EQ(third.GetResult(), second);

    // CleanUpAll gives the key back to the library.
    GameObject* templ = nullptr;
    // Spawn returns instances and not the template, so the template is found as the root object in
    // the template scene that has a pool registered for it.
    for (GameObject* root : app->Scenes().TemplateScene()->GetRootGameObjects()) {
        if (pools->FindPool(root) != nullptr) templ = root;
    }
    ASSERT_NE(templ, nullptr);
    // Taken before the clean-up: the raw pointer cannot be asked afterwards whether its object
    // still exists, but the handle can.
    const Platform::Handle<GameObject> templHandle(templ);
    pools->CleanUpAll(templ);
    EXPECT_EQ(templates->HeldCount(), 0u);
    EXPECT_FALSE(assets->LoadedAssets().contains("Prefabs/Spark"));
    EXPECT_FALSE(templHandle.IsAlive()) << "the last holder let the template go";
}

TEST_F(PoolTemplateSourceTest, MissingKeyFailsTheTaskAndHoldsNothing) {
    auto spawn = pools->Spawn("Prefabs/Nowhere");
    ASSERT_TRUE(RunUntil([&] { return spawn.IsCompleted(); }));
    // The failed load still completes the task; the error is kept in it and thrown when the result
    // is read.
    EXPECT_THROW(spawn.GetResult(), Platform::Error);
    EXPECT_EQ(templates->HeldCount(), 0u);
    // Looking the pool object up by name shows that no empty pool was left behind for the bad key.
    EXPECT_EQ(GameObject::Find("[Pool] Prefabs/Nowhere"), nullptr);
}

TEST_F(PoolTemplateSourceTest, StartupPoolFillsItsPoolsOnceThroughTheExtensions) {
    GameObject* bolt = GameObject::Create("Bolt", app->Scenes().TemplateScene());
    GameObject* dust = GameObject::Create("Dust", app->Scenes().TemplateScene());

    // What should be in the pools after each stage: WhenCreated has filled them by the awake,
    // WhenStarted after the first frame, CallManually at neither point.
    struct Case {
        StartupPoolMode mode;
        bool afterAwake;
        bool afterStart;
    };
    for (const Case& c : {Case{StartupPoolMode::WhenCreated, true, true},
                          Case{StartupPoolMode::WhenStarted, false, true},
                          Case{StartupPoolMode::CallManually, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject* holder = GameObject::Create("Startup");
        // Kept inactive while the mode and the list are set, because an active object would awake
        // the component inside AddComponent, before it had either.
        holder->SetActive(false);
        auto* startup = holder->AddComponent<StartupPool>();
        startup->startupPoolMode = c.mode;
        // The null prefab asks for three copies; it must be passed over without upsetting the two
        // real entries.
        startup->startupPools = {{2, bolt}, {1, dust}, {3, nullptr}};
        holder->SetActive(true);  // awakes
        EXPECT_EQ(ObjectPoolExtensions::CountPooled(bolt), c.afterAwake ? 2 : 0);
        app->RunFrame();  // starts
        EXPECT_EQ(ObjectPoolExtensions::CountPooled(bolt), c.afterStart ? 2 : 0);
        EXPECT_EQ(ObjectPoolExtensions::CountPooled(dust), c.afterStart ? 1 : 0);
        // In the manual mode the first call fills the pools; in the other modes they are full
        // already. Either way the count ends at 2, not 4 or 6.
        startup->CreateStartupPools();
        startup->CreateStartupPools();
        EXPECT_EQ(ObjectPoolExtensions::CountPooled(bolt), 2) << "made once";

        GameObject* a = ObjectPoolExtensions::Spawn(bolt, Platform::Vector3(1, 0, 0));
        EXPECT_EQ(ObjectPoolExtensions::CountSpawned(bolt), 1);
        EXPECT_EQ(ObjectPoolExtensions::GetSpawned(bolt), std::vector<GameObject*>{a});
        ObjectPoolExtensions::Recycle(a);
        // The first Recycle took the object out of the spawned set, so a second one is an error
        // and not a silent no-op.
        EXPECT_THROW(ObjectPoolExtensions::Recycle(a), Platform::InvalidOperationError);
        // All three cases share `bolt` and `dust`, so copies left in the pools would be added to
        // the next case's counts.
        ObjectPoolExtensions::CleaUpAll(bolt);
        ObjectPoolExtensions::CleaUpAll(dust);
        EXPECT_EQ(ObjectPoolExtensions::CountPooled(bolt), 0);
        Platform::Object::DestroyImmediate(holder);
    }

    audio->Dispose();
    audio.reset();
    // The extensions are static and reach the manager on each call, so once it is gone even a
    // plain count throws instead of answering 0.
    pools.reset();
    EXPECT_THROW(ObjectPoolExtensions::CountPooled(bolt), Platform::InvalidOperationError)
        << "no manager";
}

}  // namespace
}  // namespace FoundationTest
