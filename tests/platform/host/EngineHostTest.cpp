// The platform host every layer's tests boot: one reset of the globals on the way in and out,
// the layers' class lists and installers in their order, content and store as the options say.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/content/ContentRoot.h"
#include "platform/content/ContentSystem.h"
#include "platform/core/Registry.h"
#include "platform/device/DeviceClock.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/SceneManager.h"
#include "platform/host/EngineHost.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/UserDataFolder.h"

using namespace Platform;

namespace {

// Plays the part of a class that a layer above the platform registers. The tests look it up to see
// whether a registration was made, kept or wiped.
struct LayerMarker : Component {};
struct Service {};

TEST(EngineHost, ResetsTheGlobalsItFindsAndLeavesNoneBehind) {
    // Read before anything is changed, for the comparison once the host is gone.
    const auto defaultRoot = ContentRoot::Get();
    // What an earlier test may leave: a stray class, a store, an overridden data folder.
    Registry::Instance().Clear();
    Registry::Instance().Add<LayerMarker>("LayerMarker", "Tests.LayerMarker");
    auto stray = std::make_shared<MemoryKeyValueStore>();
    KeyValueStore::SetCurrent(stray);
    UserDataFolder::SetOverride("/nonexistent/rp-host-test");
    std::vector<std::string> resets;
    {
        EngineHostOptions options = EngineHost::ForTests();
        options.contentRoot = std::filesystem::path(RP_TEST_DATA_DIR) / "app";
        // The host's destructor calls this too, so the vector it captures is declared outside the
        // host's scope.
        options.resets.push_back([&] { resets.push_back("layer"); });
        EngineHost host(options);
        // Resets have already run when the constructor returns, before Start.
        EXPECT_EQ(resets, std::vector<std::string>{"layer"});
        // The stray class is gone and Component is present, so the registry was cleared first and
        // then filled with the platform's own classes.
        EXPECT_EQ(Registry::Instance().Find<LayerMarker>(), nullptr);
        EXPECT_NE(Registry::Instance().Find<Component>(), nullptr);
        EXPECT_EQ(ContentRoot::Get(), options.contentRoot);
        EXPECT_EQ(ContentSystem::Current(), &host.Content());
        ASSERT_NE(host.MemoryStore(), nullptr);
        // The current store is now the host's own, so the stray one set above has been replaced.
        EXPECT_EQ(&KeyValueStore::Current(), host.MemoryStore());
        EXPECT_NE(UserDataFolder::Path(), std::filesystem::path("/nonexistent/rp-host-test"));
        host.Start();
        // The test sets no scene builder: the host has already connected one that reads from the
        // content root.
        Scene* scene = host.App().Scenes().LoadScene("Empty");
        ASSERT_NE(scene, nullptr) << "built from the options' content root";
        EXPECT_NE(GameObject::Find("Marker"), nullptr);
    }
    // One entry comes from the constructor and one from the destructor, which ran when the inner
    // scope closed.
    EXPECT_EQ(resets, (std::vector<std::string>{"layer", "layer"}));
    EXPECT_TRUE(Registry::Instance().Classes().empty());
    EXPECT_EQ(ContentSystem::Current(), nullptr);
    EXPECT_EQ(ContentRoot::Get(), defaultRoot);
    // Clears the current store, so later tests do not inherit one from here.
    KeyValueStore::SetCurrent(nullptr);
}

TEST(EngineHost, RunsTheLayersClassListsAfterThePlatformsAndTheirInstallersInOrder) {
    std::vector<std::string> order;
    EngineHostOptions options = EngineHost::ForTests();
    options.classLists.push_back([&](Registry& reg) {
        // Each callback records what it can already see, so the test proves that earlier work is
        // in place and not merely that the calls came in order.
        order.push_back(reg.Find<Component>() ? "lower:after-platform" : "lower:before-platform");
        reg.Add<LayerMarker>("LayerMarker", "Tests.LayerMarker").Base<Component>();
    });
    options.classLists.push_back([&](Registry& reg) {
        order.push_back(reg.Find<LayerMarker>() ? "upper:after-lower" : "upper:first");
    });
    options.installers.push_back([&](DiContainer& c) {
        order.push_back("installer:1");
        // Bound by the first installer so that the second can look for it, which also shows that
        // both receive the same container.
        c.Bind<Service>().AsCached();
    });
    options.installers.push_back([&](DiContainer& c) {
        order.push_back(c.HasBinding<Service>() ? "installer:2 after 1" : "installer:2 alone");
    });
    EngineHost host(options);
    host.RunFrames(2);
    // Two frames ran but each callback appears once, so class lists and installers belong to the
    // host's start and not to its frames.
    EXPECT_EQ(order, (std::vector<std::string>{"lower:after-platform", "upper:after-lower",
                                               "installer:1", "installer:2 after 1"}));
    // The test never called Start itself: running frames was enough to start the project.
    EXPECT_TRUE(host.Project().Started());
    EXPECT_NE(host.Container().Resolve<Service>(), nullptr);
    // Adding a component by its name goes through the registry, so LayerMarker's registration is
    // usable and not just present.
    ASSERT_NE(GameObject::Create("x")->AddComponent("LayerMarker"), nullptr);
}

TEST(EngineHost, HostsOneAfterAnotherEachStartFromAnEmptyRegistry) {
    // The second round is the real check, since only then is there an earlier host that could have
    // left its class behind.
    for (int i = 0; i < 2; ++i) {
        EngineHostOptions options = EngineHost::ForTests();
        // Would throw DuplicateKeyError had the first host's class survived.
        options.classLists.push_back(
            [](Registry& reg) { reg.Add<LayerMarker>("LayerMarker", "Tests.LayerMarker"); });
        EngineHost host(options);
        host.RunFrames(1);
    }
}

}  // namespace

TEST(EngineHost, HeadlessTheDeviceClocksFollowTheVirtualFrames) {
    Platform::UtcTime utcBefore;
    {
        Platform::EngineHost host(Platform::EngineHost::ForTests());
        // Both clocks are read before the first frame, so the differences below measure the frames
        // alone.
        const auto mono0 = Platform::DeviceClock::Monotonic();
        const auto utc0 = Platform::DeviceClock::UtcNow();
        utcBefore = utc0;
        host.RunFrames(61);  // the first frame is at virtual time 1/60 s
        const auto mono = Platform::DeviceClock::Monotonic() - mono0;
        const auto utc = Platform::DeviceClock::UtcNow() - utc0;
        // Sixty-one frames of 1/60 s make about 1.0167 s. The tolerance is needed because 1/60 has
        // no exact binary form.
        EXPECT_NEAR(std::chrono::duration<double>(mono).count(), 61.0 / 60.0, 1e-6);
        EXPECT_NEAR(std::chrono::duration<double>(utc).count(), 61.0 / 60.0, 1e-6);
        // Real-time waits follow them too, however long the frames took on the wall clock.
        EXPECT_NEAR(host.App().RealtimeSinceStartup(), 61.0 / 60.0, 1e-6);
    }
    // The cast gives nullptr for any other kind of clock, so this checks the type of the current
    // clock rather than one particular instance.
    EXPECT_NE(dynamic_cast<Platform::SystemDeviceClock*>(Platform::DeviceClock::Current().get()),
              nullptr)
        << "the system clock is back once the host ends";

    // Set before the host is built, because a clock already in place is kept. The host does not
    // drive it either: after 60 frames it still shows utcBefore.
    auto fake = std::make_shared<Platform::FakeDeviceClock>(utcBefore);
    Platform::DeviceClock::Set(fake);
    {
        Platform::EngineHost host(Platform::EngineHost::ForTests());
        host.RunFrames(60);
        EXPECT_EQ(Platform::DeviceClock::Current(), fake) << "a test's own clock is kept";
        EXPECT_EQ(Platform::DeviceClock::UtcNow(), utcBefore);
    }
    // Removes the fake clock, which would otherwise stay current for the tests that follow.
    Platform::DeviceClock::Set(nullptr);
}
