// The blueprint services installed into a container, and the packaged table zip copied into the
// data folder.
#include <gtest/gtest.h>

#include "BlueprintFixture.h"
#include "LoopbackTableServer.h"
#include "framework/Scripts/Models/ZQXConfig.h"
#include "framework/Scripts/Quellspan/BlueprintControlFlow/BlueprintReaderManager.h"
#include "framework/Scripts/Quellspan/BlueprintControlFlow/BlueprintServicesInstaller.h"
#include "framework/Scripts/Quellspan/BlueprintControlFlow/PreProcessBlueprintMobile.h"
#include "framework/Scripts/Utilities/LogService/LogService.h"
#include "framework/Scripts/Utilities/UserData/HandleLocalUserDataServices.h"
#include "platform/async/ManualLoop.h"
#include "platform/content/ContentRoot.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBusInstaller.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "tests/platform/storage/TempFolder.h"

namespace BlueprintTest {
namespace {

using namespace Quellspan;
using namespace Quellspan::BlueprintControlFlow;
namespace Log = Tovarin::Scripts::Utilities::LogService;
namespace UserData = Tovarin::Scripts::Utilities::UserData;

// Sets up what the service tests share: an in-memory key-value store in place for the test's
// duration, a hand-pumped loop and a temporary folder. The content root is set through a static
// call, so the destructor puts the default back; otherwise later tests would go on reading from
// this test data.
class BlueprintServices : public BlueprintFixture {
protected:
    BlueprintServices() : scopedStore_(std::make_shared<Platform::MemoryKeyValueStore>()) {
        Platform::ContentRoot::Set(std::string(RP_TEST_DATA_DIR) + "/blueprints/content");
    }
    ~BlueprintServices() override { Platform::ContentRoot::ResetToDefault(); }

    // Work goes forward while a test pumps this loop, so each task is pumped to completion before
    // its result is taken.
    Platform::ManualLoop loop;
    Platform::ScopedKeyValueStore scopedStore_;
    TempFolder folder;
};

TEST(BlueprintConfigUri, EveryPlaceholderTakesTheVersion) {
    BlueprintConfig config;
    config.currentBlueprintVersion = "1.2";
    const std::pair<const char*, const char*> cases[] = {
        {"https://h/{0}/info", "https://h/1.2/info"},
        {"https://h/{0}/info?v={0}", "https://h/1.2/info?v=1.2"},
        {"{0}{0}", "1.21.2"},
        {"https://h/info", "https://h/info"},
    };
    // Each occurrence is replaced, not just the first: with version 1.2, "{0}{0}" becomes
    // "1.21.2", two copies with nothing between them. A URI without a placeholder passes through
    // unchanged.
    for (const auto& [uri, expected] : cases) {
        config.fetchBlueprintUri = uri;
        EXPECT_EQ(config.FetchBlueprintUri(), expected) << uri;
    }
    // A version holding the placeholder is not replaced again.
    config.currentBlueprintVersion = "{0}";
    // Input and expected output are equal here. A replacement that searched its own output again
    // would keep finding "{0}" and never finish.
    config.fetchBlueprintUri = "a/{0}/b/{0}";
    EXPECT_EQ(config.FetchBlueprintUri(), "a/{0}/b/{0}");
}

TEST_F(BlueprintServices, InstalledFlowReadsTheContainersTablesWithTheAssetsConfig) {
    Platform::DiContainer container;
    Platform::SignalBusInstaller::Install(container);
    container.Bind<Log::ILogService, Log::LogService>().AsSingle();
    container.Bind<UserData::IHandleUserDataServices, UserData::HandleLocalUserDataServices>()
        .AsSingle();
    // The loaded asset supplies the blueprint entry with version 2.0.0. The next test binds a
    // default-constructed ZQXConfig at this point instead and ends up in resource mode.
    container.Bind<::Models::ZQXConfig>().FromInstance(::Models::ZQXConfig::LoadResource());
    BlueprintServicesInstaller::Install(container);
    container.Start();

    // The entry comes from the asset's "$type" list.
    auto config = container.Resolve<BlueprintConfig>();
    EXPECT_EQ(config->currentBlueprintVersion, "2.0.0");
    EXPECT_NE(config->FetchBlueprintUri().find("/blueprints/2.0.0/info"), std::string::npos);
    // Set before LoadBlueprint starts, so that the flow works in this test's temporary folder.
    config->persistentDataPath = folder.Path().string();

    auto bus = container.Resolve<Platform::SignalBus>();
    std::vector<std::string> events;
    // Both subscriptions come before LoadBlueprint, because signals fired during the load would
    // not reach a later subscriber.
    bus->Subscribe<Signals::ReadBlueprintProgressSignal>(
        [&](const Signals::ReadBlueprintProgressSignal& s) {
            events.push_back("read " + std::to_string(s.CurrentProgress));
        });
    bus->Subscribe<Signals::LoadBlueprintDataSucceedSignal>([&] { events.push_back("done"); });

    auto manager = container.Resolve<BlueprintReaderManager>();
    // Two resolves must give the same object, so everyone who asks the container shares one
    // manager.
    EXPECT_EQ(manager, container.Resolve<BlueprintReaderManager>());
    auto task = manager->LoadBlueprint();
    ASSERT_TRUE(loop.PumpUntil([&] { return task.IsCompleted(); }));
    // Taking the result also rethrows an error from the flow, so a failed load ends the test here
    // rather than showing up as missing events.
    task.GetResult();
    // The order is checked as well as the content: progress starts at 0, rises by one to 2, and
    // the success signal follows once at the end.
    EXPECT_EQ(events, (std::vector<std::string>{"read 0", "read 1", "read 2", "done"}));
    // The tables the flow filled are the container's cached ones.
    EXPECT_EQ(container.Resolve<LevelBlueprint>()->size(), 2u);
    EXPECT_FLOAT_EQ(container.Resolve<MiscParamBlueprint>()->TapThreshold, 0.25f);
}

TEST_F(BlueprintServices, WithoutAConfigurationEntryTheTablesComeFromResources) {
    Platform::DiContainer container;
    Platform::SignalBusInstaller::Install(container);
    container.Bind<Log::ILogService, Log::LogService>().AsSingle();
    container.Bind<UserData::IHandleUserDataServices, UserData::HandleLocalUserDataServices>()
        .AsSingle();
    // A ZQXConfig without any entries. The installer must still provide a BlueprintConfig, one
    // that reports resource mode, and the load must then give the same two levels as the
    // configured flow.
    container.Bind<::Models::ZQXConfig>().FromInstance(std::make_shared<::Models::ZQXConfig>());
    BlueprintServicesInstaller::Install(container);
    container.Start();
    auto config = container.Resolve<BlueprintConfig>();
    // An ASSERT, because the lines below dereference the pointer.
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->IsResourceMode());
    config->persistentDataPath = folder.Path().string();
    auto task = container.Resolve<BlueprintReaderManager>()->LoadBlueprint();
    ASSERT_TRUE(loop.PumpUntil([&] { return task.IsCompleted(); }));
    task.GetResult();
    EXPECT_EQ(container.Resolve<LevelBlueprint>()->size(), 2u);
}

TEST_F(BlueprintServices, PackagedZipIsCopiedUnderItsFixedName) {
    auto config = std::make_shared<BlueprintConfig>();
    // The test does not create this "data" folder itself; the copied zip is expected to appear
    // inside it.
    config->persistentDataPath = (folder / "data").string();
    // MakeZip returns the archive's bytes as well as taking a path for it, so the inner zip can be
    // packed as an entry of the outer one and later compared byte for byte with the copy.
    const std::string zip = MakeZip(folder / "scratch.zip", {{"Level.csv", "Id\nP1\n"}});
    const std::string package = (folder / "game.apk").string();
    Platform::Files::WriteAllBytes(
        package, MakeZip(folder / "scratch.apk", {{"assets/Blueprints_v1.0.zip", zip}}));

    PreProcessBlueprintMobile mobile(config);
    // On this path applicationDataPath names the package file itself, and the zip is found in it
    // under "assets/". The desktop step below sets it to a folder instead.
    mobile.applicationDataPath = package;
    auto task = mobile.LoadStreamAsset();
    ASSERT_TRUE(loop.PumpUntil([&] { return task.IsCompleted(); }));
    task.GetResult();
    EXPECT_EQ(Platform::Files::ReadAllBytes(folder / "data" / "Blueprints_v1.0.zip"), zip);
    EXPECT_TRUE(console_.Contains("Move Blueprint To " + (folder / "data").string() +
                                  "/Blueprints_v1.0.zip"));
    // The flow looks for the configured version's name and does not see the copy.
    EXPECT_FALSE(Platform::Files::Exists(config->BlueprintZipFilepath()));

    // The desktop layout reads StreamingAssets beside the program.
    mobile.applicationDataPath = folder.Path().string();
    Platform::Files::WriteAllBytes(folder / "StreamingAssets" / "t.zip", "bytes");
    auto desktop = mobile.LoadStreamingAssetFromWindow("t.zip");
    ASSERT_TRUE(loop.PumpUntil([&] { return desktop.IsCompleted(); }));
    EXPECT_EQ(desktop.GetResult(), "bytes");

    // A package without the entry, and a name that climbs out, fail the task.
    mobile.applicationDataPath = package;
    for (const char* name : {"missing.zip", "../evil.zip"}) {
        auto failed = mobile.LoadStreamingAssetMobile(name);
        ASSERT_TRUE(loop.PumpUntil([&] { return failed.IsCompleted(); }));
        // The call only hands back a task. The error surfaces when the result is taken, so the
        // loop has to be pumped to completion first even for a load that fails.
        EXPECT_THROW(failed.GetResult(), Platform::IoError) << name;
    }
}

}  // namespace
}  // namespace BlueprintTest
