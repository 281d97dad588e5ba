// The game's analytics end to end: the program booted headless with its real hub, both trackers
// and their JSON-lines files in a temporary data folder. What the game reports reaches each file
// under that tracker's names; the analytics file stays empty until the remote fetch; the
// configured attribution dev key reaches no log line and no file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/GameHost.h"
#include "app/ProgramSetup.h"
#include "features/Vesperin/Scripts/Analytics/FeatureAnalyticEventFactory.h"
#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "platform/core/Console.h"
#include "platform/core/Json.h"
#include "platform/di/SignalBus.h"
#include "platform/net/Files.h"
#include "services/Core/Analytics/AnalyticConfig.h"
#include "services/Core/Analytics/AnalyticServicesInstaller.h"
#include "services/Core/Analytics/IAnalyticServices.h"
#include "services/ServiceImplementation/FireBaseRemoteConfig/IRemoteConfig.h"

namespace {

using Platform::Json;

class AnalyticsRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder name, so the tests of this class do not write into
        // each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("rp-analytics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        GameHostOptions options;
        options.headless = true;
        options.nullAudio = true;
        options.dataDir = dir.string();
        host = std::make_unique<GameHost>(options);
        // Installing comes before starting, as the start works with what was installed. No frame
        // has run when SetUp ends; one test depends on that.
        RagdollPuzzle::InstallProgram(*host);
        RagdollPuzzle::StartProgram(*host);
        bus = host->Container().Resolve<Platform::SignalBus>();
        remote =
            host->Container().Resolve<ServiceImplementation::FireBaseRemoteConfig::IRemoteConfig>();
    }
    void TearDown() override {
        // Both pointers belong to objects from the host's container, so they are released before
        // the host is destroyed. The folder is deleted last, once the trackers that write to it
        // are gone.
        bus.reset();
        remote.reset();
        host.reset();
        std::filesystem::remove_all(dir);
    }
    // Scenes and the remote values load on workers, which a loaded machine can keep off the
    // processor for many frames: they get it between frames.
    bool RunUntil(const std::function<bool()>& done, int frames = 20000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            host->RunFrames(1);
            std::this_thread::yield();
        }
        // One last look, so that the effect of the final frame is not missed.
        return done();
    }
    // Reads the whole file again on each call, so the result is a snapshot that later events do
    // not change. A file that does not exist yet gives an empty vector instead of an error.
    static std::vector<Json> Lines(const std::filesystem::path& file) {
        std::vector<Json> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
        return out;
    }
    std::vector<Json> Analytics() const {
        return Lines(dir / Core::Analytics::AnalyticServicesInstaller::AnalyticsFileName);
    }
    std::vector<Json> Attribution() const {
        return Lines(dir / Core::Analytics::AnalyticServicesInstaller::AttributionFileName);
    }
    // Returns the first line with that name, or null. The pointer leads into the given vector, so
    // keep the vector alive while using it; a call on a temporary, as in Find(Analytics(), ...),
    // is good only for a null check. Lines without a name, such as the attribution file's init
    // call, read as "" and do not match.
    static const Json* Find(const std::vector<Json>& lines, const std::string& name) {
        for (const auto& line : lines)
            if (line.value("name", "") == name) return &line;
        return nullptr;
    }
    // Waits for two things that finish independently, the main scene and the remote fetch. The
    // analytics file is written only after the fetch, so a test that reads it has to come through
    // here.
    void BootToMain() {
        ASSERT_TRUE(RunUntil([&] { return RagdollPuzzle::IsMainSceneInteractive(*host); }));
        ASSERT_TRUE(RunUntil([&] { return remote->IsConfigFetchedSucceed(); }));
        host->RunFrames(2);  // the held calls go out at the next frame check
    }

    std::filesystem::path dir;
    std::unique_ptr<GameHost> host;
    std::shared_ptr<Platform::SignalBus> bus;
    std::shared_ptr<ServiceImplementation::FireBaseRemoteConfig::IRemoteConfig> remote;
};

TEST_F(AnalyticsRoadTest, LevelsScreensRevenueAndPurchasesReachBothFilesUnderTheirNames) {
    BootToMain();
    EXPECT_TRUE(Find(Analytics(), "Enter_Main"));
    EXPECT_TRUE(Find(Attribution(), "Enter_Main"));

    using namespace Vesperin::Scripts::Signals;
    // The started level is 7 and the ended one is 1, so the lines of the two signals cannot be
    // mistaken for each other.
    bus->Fire(FeatureLevelStartedSignal(7));
    FeatureLevelEndedSignal won;
    won.Level = 1;
    won.IsWin = true;
    won.Time = 12;
    bus->Fire(won);
    auto revenue = std::make_shared<Core::Analytics::AdsRevenueEvent>();
    revenue->AdsRevenueSourceId = "applovin_max_sdk";
    revenue->AdNetwork = "net";
    revenue->AdUnit = "unit";
    revenue->AdFormat = "INTER";
    revenue->NetworkPlacement = "np";
    revenue->Placement = "btn_next_level";
    revenue->Currency = "USD";
    revenue->Revenue = 0.25;
    bus->Fire(Core::Analytics::AdRevenueSignal(revenue));
    // A purchase goes to the attribution service through its own delegate, even when the
    // class is listed as ignored.
    auto factories =
        host->Container()
            .ResolveAll<Vesperin::Scripts::Analytics::IFeatureBaseAnalyticEventFactory>();
    // The configuration below is changed on the first factory only, so there must be exactly one.
    ASSERT_EQ(factories.size(), 1u);
    factories[0]
        ->AppsFlyerAnalyticsEventCustomizationConfig()
        ->Ignore<Core::Analytics::IapTransactionDidSucceed>();
    auto purchase = std::make_shared<Core::Analytics::IapTransactionDidSucceed>();
    purchase->Price = 2.99;
    purchase->CurrencyCode = "USD";
    purchase->OfferSku = "pack_1";
    purchase->Receipt = "receipt";
    // The purchase goes straight to the hub, whereas the level and revenue events above arrive as
    // signals on the bus.
    host->Container().Resolve<Core::Analytics::IAnalyticServices>()->Track(purchase);
    host->RunFrames(2);

    // Both files are read once, after the frames above. The pointers found below lead into these
    // two vectors, which therefore stay in scope to the end of the test.
    auto analytics = Analytics();
    auto attribution = Attribution();
    EXPECT_TRUE(Find(analytics, "play_level_7"));
    EXPECT_TRUE(Find(attribution, "play_level_7"));

    const Json* checkpoint = Find(analytics, "checkpoint");
    ASSERT_TRUE(checkpoint);
    // The win reaches the two files in different shapes. Here level 1 and 12 seconds are typed
    // integers in an ordered list; the attribution file below has its own event name and the texts
    // "1" and "12".
    EXPECT_EQ(checkpoint->at("parameters"),
              Json::parse(R"([{"name":"level","type":"integer","value":1},
                              {"name":"time_spent","type":"integer","value":12}])"));
    const Json* achieved = Find(attribution, "af_level_achieved");
    ASSERT_TRUE(achieved);
    EXPECT_EQ(achieved->at("values"), Json::parse(R"({"level":"1","time_spent":"12"})"));

    const Json* impression = Find(analytics, "ad_impression");
    ASSERT_TRUE(impression);
    std::vector<std::string> names;
    for (const auto& p : impression->at("parameters")) names.push_back(p.at("name"));
    // Comparing vectors fixes the order as well as the names. It also makes "value" the last
    // parameter, which is why back() below checks the type of the revenue.
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name",
                                               "ad_format", "placement", "currency", "value"}));
    EXPECT_EQ(impression->at("parameters").back().at("type"), "double");

    const Json* bought = Find(attribution, "af_purchase");
    ASSERT_TRUE(bought);
    // The whole object is compared, so an additional field would fail the test: the receipt set on
    // the purchase must not appear. The single price of 2.99 fills three of the fields.
    EXPECT_EQ(bought->at("values"),
              Json::parse(R"({"af_currency":"USD","af_price":"2.99","af_purchase":"2.99",
                              "af_revenue":"2.99","af_content_id":"pack_1"})"));
    // The purchase is reported under this name to attribution alone.
    EXPECT_FALSE(Find(analytics, "af_purchase"));
}

TEST_F(AnalyticsRoadTest, OnAFirstRunExactlyOneOfTheLaunchAndTheFirstSessionIsAFirstLaunch) {
    BootToMain();
    // SetUp emptied the data folder, which is what makes this a first run.
    auto attribution = Attribution();
    const Json* launched = Find(attribution, "game_launched");
    const Json* session = Find(attribution, "session_started");
    // Both pointers are checked before either is used below.
    ASSERT_TRUE(launched && session);
    // Attribution values are texts, so the flag is compared with "true" and not with a boolean.
    EXPECT_EQ(launched->at("values").at("first_launch"), "true");
    EXPECT_EQ(session->at("values").at("first_launch"), "false");
    // Both events must carry the same id, so it may not be generated afresh for each event.
    EXPECT_EQ(launched->at("values").at("install_id"), session->at("values").at("install_id"));
    EXPECT_EQ(launched->at("values").at("install_id").get<std::string>().size(), 36u);
}

TEST_F(AnalyticsRoadTest, NothingReachesTheAnalyticsFileBeforeTheFetchAndHeldEventsKeepTheirOrder) {
    // Before the first frame the remote values cannot have been fetched.
    ASSERT_FALSE(remote->IsConfigFetchedSucceed());
    auto hub = host->Container().Resolve<Core::Analytics::IAnalyticServices>();
    // Tracked before any frame has run, so the analytics side has to hold these three until the
    // fetch.
    for (const char* name : {"first_held", "second_held", "third_held"})
        hub->Track(std::make_shared<Core::Analytics::CustomEvent>(name));
    // The file must not even exist yet; an empty one would fail here.
    EXPECT_FALSE(std::filesystem::exists(
        dir / Core::Analytics::AnalyticServicesInstaller::AnalyticsFileName));
    // The attribution side does not wait for the fetch: the event is in its file without a single
    // frame having run.
    EXPECT_TRUE(Find(Attribution(), "first_held"));

    BootToMain();
    std::vector<std::string> order;
    for (const auto& line : Analytics()) {
        std::string name = line.value("name", "");
        // The boot writes events of its own to the same file, so only the held names are
        // collected. The comparison below then catches a lost, repeated or reordered event,
        // whatever lies between them.
        if (name.find("_held") != std::string::npos) order.push_back(name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"first_held", "second_held", "third_held"}));
}

TEST_F(AnalyticsRoadTest, TheConfiguredDevKeyReachesNoLogLineAndNoFile) {
    Platform::ConsoleCapture console;
    BootToMain();
    host->RunFrames(30);
    auto config = host->Container().Resolve<Core::Analytics::AnalyticConfig>();
    const std::string key = config->AppsflyerDevKey();
    // An empty key would be found at position 0 of every text, so the searches below need a real
    // one.
    ASSERT_FALSE(key.empty());
    auto attribution = Attribution();
    // The tracker's init call is the first line of its file. It records that a dev key was set, as
    // a boolean, and not the key itself.
    const Json& init = attribution.at(0);
    EXPECT_EQ(init.at("call"), "init");
    EXPECT_EQ(init.at("dev_key_set"), true);

    for (const auto& line : console.Lines()) EXPECT_EQ(line.text.find(key), std::string::npos);
    int files = 0;
    // Walks the whole data folder with its subfolders, so saves and other files are searched as
    // well as the two trackers' files. The raw bytes are searched, so a file need not be text to
    // be covered.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        EXPECT_EQ(Platform::Files::ReadAllBytes(entry.path()).find(key), std::string::npos)
            << entry.path();
    }
    // Without this count the loop would also pass on an empty folder, having searched nothing.
    EXPECT_GE(files, 2);
}

}  // namespace
