/*
 * Checks two ways of getting content: loading everything under a label, and making copies of
 * prefabs through the library or a ComponentReference. The label tests follow GUID keys from the
 * loading map to the loaded map and show when a key is left out. The instance tests check
 * placement, tracking and failure, and run a frame before asking whether an object is gone. They
 * keep weak Handle probes for that, since a raw pointer could not be used once its object has been
 * destroyed.
 */
#include <gtest/gtest.h>

#include "AssetsFixture.h"
#include "framework/Scripts/AssetLibrary/ComponentReference.h"
#include "framework/Scripts/AssetLibrary/ContentInstances.h"
#include "framework/Scripts/AssetLibrary/LoadAssetsByLabelOperation.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Transform.h"

namespace AssetsTest {
namespace {

using Platform::ContentAsset;
using Platform::GameObject;
using Platform::Handle;
using Platform::Vector3;

// Stands for a component type that the plain prefab does not carry, so looking it up on a copy
// must fail.
class Absent : public Platform::Component {};

using LabelLoadTest = AssetsTestBase;

TEST_F(LabelLoadTest, LabelLoadsAreFiledUnderTheirGuidKeysOnly) {
    auto label = assets->LoadAssetsByLabelAsync("coins");
    // While it runs, the GUID keys are loading; readable addresses are not filed.
    for (const char* guid : {kCoinGuid, kPingGuid, kGoneGuid}) {
        EXPECT_TRUE(assets->GetLoadingAssets().contains(guid)) << guid;
    }
    // Four entries carry the label but three keys are filed: the Notes/Readme entry appears in the
    // result without a GUID key.
    EXPECT_EQ(assets->GetLoadingAssets().size(), 3u);

    ASSERT_TRUE(Settle(label));
    // One failed entry does not fail the whole label load, so callers must check the status of
    // each handle in the list.
    ASSERT_EQ(label.Status(), AssetStatus::Succeeded);
    const auto& loads = *label.Result();
    ASSERT_EQ(loads.size(), 4u);
    EXPECT_EQ(loads[0].Key(), "Sprites/Coin");
    EXPECT_EQ(loads[2].Key(), "Notes/Readme");
    EXPECT_EQ(loads[3].Status(), AssetStatus::Failed);  // its file is missing
    EXPECT_TRUE(assets->GetLoadingAssets().empty());
    EXPECT_EQ(assets->LoadedAssets().size(), 3u);
    // A failed load moves to the loaded map like the others, which is why the count is three:
    // coin, ping and the one whose file is missing.
    EXPECT_TRUE(assets->LoadedAssets().contains(kGoneGuid));
    // Label loads are not filed under a scene, so the release that goes with leaving a scene does
    // not cover them.
    EXPECT_TRUE(assets->AssetsAutoUnloadByScene().empty());

    // By GUID the label's load is reused; by address a new load starts.
    EXPECT_EQ(assets->LoadAssetAsync<ContentAsset>(kCoinGuid), loads[0]);
    EXPECT_TRUE(assets->GetLoadingAssets().empty());
    // The maps are keyed by the text that was asked for, so one asset reached by GUID and by
    // address has two entries and two different handles.
    auto byAddress = assets->LoadAssetAsync<ContentAsset>("Sprites/Coin");
    EXPECT_NE(byAddress, loads[0]);
    EXPECT_TRUE(assets->GetLoadingAssets().contains("Sprites/Coin"));
}

TEST_F(LabelLoadTest, AGuidWithTwoLocationsIsNotFiled) {
    auto label = assets->LoadAssetsByLabelAsync("twins");
    ASSERT_TRUE(Settle(label));
    // The labelled entry loads normally, but its GUID matches two locations and cannot stand for
    // one of them. The asset is therefore reachable through the label's result and not through
    // LoadedAssets.
    ASSERT_EQ(label.Result()->size(), 1u);
    EXPECT_EQ(label.Result()->front().Result()->Text(), "another note\n");
    EXPECT_TRUE(assets->LoadedAssets().empty());

    // The variable starts with other text to prove that a failed lookup clears it and does not
    // leave the caller's old value behind.
    std::string id = "stale";
    EXPECT_FALSE(LoadAssetsByLabelOperation::TryGetKeyLocationID(*catalog, kTwinGuid, id));
    EXPECT_EQ(id, "");
    EXPECT_FALSE(LoadAssetsByLabelOperation::TryGetKeyLocationID(*catalog, "No/Such", id));
    EXPECT_TRUE(LoadAssetsByLabelOperation::TryGetKeyLocationID(*catalog, kCrateGuid, id));
    EXPECT_EQ(id, "Prefabs/Crate.json");
}

TEST_F(LabelLoadTest, AGuidReleasedDuringTheLabelLoadIsNotFiledAfterwards) {
    auto label = assets->LoadAssetsByLabelAsync("coins");
    // The release comes while the label load is still running; when that load ends, it must not
    // put the key back.
    assets->ReleaseAsset(kCoinGuid);
    EXPECT_FALSE(assets->GetLoadingAssets().contains(kCoinGuid));
    ASSERT_TRUE(Settle(label));
    EXPECT_EQ(label.Status(), AssetStatus::Succeeded);
    // The released entry keeps its place in the list as an invalid handle, so positions do not
    // shift and readers must check IsValid first.
    EXPECT_FALSE(label.Result()->front().IsValid());
    EXPECT_FALSE(assets->LoadedAssets().contains(kCoinGuid));
    EXPECT_TRUE(assets->LoadedAssets().contains(kPingGuid));
}

TEST_F(LabelLoadTest, AnUnknownLabelYieldsAnEmptyList) {
    auto label = assets->LoadAssetsByLabelAsync("nothing");
    ASSERT_TRUE(Settle(label));
    // A label that matches nothing is a success with no entries, not an error.
    EXPECT_EQ(label.Status(), AssetStatus::Succeeded);
    EXPECT_TRUE(label.Result()->empty());
}

using InstanceTest = AssetsTestBase;

TEST_F(InstanceTest, InstancesArePlacedAndOnlyTrackedOnesCanBeDestroyed) {
    auto* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    // Position and rotation are world values even under a parent: the parent stands at x = 10, yet
    // the copy's world x is 1 and not 11.
    auto tracked =
        assets->InstantiateAsync("Prefabs/Crate", {1, 1, 0}, {0, 0, 30}, parent->GetTransform());
    // Without a parent the copy goes to the active scene, and the final false leaves it out of
    // tracking, so DestroyInstance will refuse it below.
    auto untracked = assets->InstantiateAsync("Prefabs/Crate", {}, {}, nullptr, false);
    ASSERT_TRUE(Settle(tracked));
    ASSERT_TRUE(Settle(untracked));
    GameObject* a = tracked.GetResult();
    GameObject* b = untracked.GetResult();
    EXPECT_EQ(a->GetTransform()->Parent(), parent->GetTransform());
    EXPECT_FLOAT_EQ(a->GetTransform()->Position().x, 1);
    EXPECT_FLOAT_EQ(a->GetTransform()->EulerAngles().z, 30);
    EXPECT_EQ(a->GetComponent<Marker>()->value, 7);
    EXPECT_EQ(b->GetScene(), ActiveScene());

    Handle<GameObject> probeA(a), probeB(b), probeParent(parent);
    EXPECT_FALSE(assets->DestroyInstance(b));
    EXPECT_FALSE(assets->DestroyInstance(parent));
    EXPECT_TRUE(assets->DestroyInstance(a));
    // The second call comes before the next frame and is already refused, so tracking ends with
    // the first call.
    EXPECT_FALSE(assets->DestroyInstance(a));  // once only
    app->RunFrame();
    EXPECT_FALSE(probeA.IsAlive());
    EXPECT_TRUE(probeB.IsAlive());
    EXPECT_TRUE(probeParent.IsAlive());
}

TEST_F(InstanceTest, FailedInstantiationsFaultTheTask) {
    auto* parent = GameObject::Create("Parent");
    auto orphan = assets->InstantiateAsync("Prefabs/Crate", {}, {}, parent->GetTransform());
    // The parent dies while the copy is still being loaded. The task must fault, because there is
    // no longer anything to attach the copy to.
    Platform::Object::DestroyImmediate(parent);
    auto unknown = assets->InstantiateAsync("Prefabs/Nothing", {}, {});
    // A prefab must have a single root object to be instantiated; this one has two.
    auto twoRoots = assets->InstantiateAsync("Prefabs/Pair", {}, {});
    ASSERT_TRUE(Settle(orphan));
    ASSERT_TRUE(Settle(unknown));
    ASSERT_TRUE(Settle(twoRoots));
    EXPECT_THROW(orphan.GetResult(), Platform::InvalidOperationError);
    EXPECT_THROW(unknown.GetResult(), Platform::KeyNotFoundError);
    EXPECT_THROW(twoRoots.GetResult(), Platform::InvalidOperationError);
    // None of the three failures may leave a half-made object in the scene or an entry in the
    // tracking table.
    EXPECT_EQ(ActiveScene()->RootCount(), 0);
    EXPECT_EQ(ContentInstances::TrackedCount(), 0u);
}

TEST_F(InstanceTest, ComponentReferenceYieldsTheComponentOfATurnedCopy) {
    ComponentReference<Marker> crate(kCrateGuid);
    auto handle = crate.InstantiateAsync(Vector3{0, 0, 5}, Vector3{0, 90, 0});
    ASSERT_TRUE(Settle(handle));
    ASSERT_EQ(handle.Status(), AssetStatus::Succeeded) << handle.Error();
    Marker* marker = handle.Result().get();
    EXPECT_EQ(marker->value, 7);
    Platform::Transform* t = marker->GetGameObject()->GetTransform();
    EXPECT_FLOAT_EQ(t->EulerAngles().y, 90);
    EXPECT_FLOAT_EQ(t->Position().z, 5);

    Handle<GameObject> probe(marker->GetGameObject());
    // Releasing through the reference does two things: it invalidates the handle and destroys the
    // copy, which the probe confirms after a frame.
    crate.ReleaseInstance(handle);
    EXPECT_FALSE(handle.IsValid());
    app->RunFrame();
    EXPECT_FALSE(probe.IsAlive());
}

TEST_F(InstanceTest, ComponentReferenceUnderAParentKeepsLocalOrWorldPlacement) {
    auto* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    ComponentReference<Marker> crate(kCrateGuid);
    // With false the authored position counts as local to the parent, so world x becomes 10 + 1 =
    // 11.
    auto local = crate.InstantiateAsync(parent->GetTransform(), false);
    // With true the authored position is kept in world space: x stays 1, which under a parent at
    // 10 means a local x of -9.
    auto world = crate.InstantiateAsync(parent->GetTransform(), true);
    ASSERT_TRUE(Settle(local));
    ASSERT_TRUE(Settle(world));
    // The prefab is authored at (1, 2).
    EXPECT_FLOAT_EQ(local.Result()->GetGameObject()->GetTransform()->Position().x, 11);
    EXPECT_FLOAT_EQ(world.Result()->GetGameObject()->GetTransform()->Position().x, 1);
    EXPECT_EQ(world.Result()->GetGameObject()->GetTransform()->Parent(), parent->GetTransform());
}

TEST_F(InstanceTest, ComponentReferenceToACopyWithoutTheComponentFails) {
    ComponentReference<Absent> plain(kPlainGuid);
    auto handle = plain.InstantiateAsync(Vector3{}, Vector3{});
    ASSERT_TRUE(Settle(handle));
    EXPECT_EQ(handle.Status(), AssetStatus::Failed);
    // The missing component is reported as an invalid cast, which tells it apart from a prefab
    // that could not be found or loaded.
    EXPECT_EQ(handle.Operation()->FailureKind(), Platform::ErrorKind::InvalidCast);
    app->RunFrame();
    // After a frame the scene holds no root object, so a copy whose component is missing is not
    // left behind.
    EXPECT_EQ(ActiveScene()->RootCount(), 0);
}

}  // namespace
}  // namespace AssetsTest
