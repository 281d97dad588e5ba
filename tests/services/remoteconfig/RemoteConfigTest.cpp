/*
 * Checks that config readers see defaults until a fetch from a JSON file or a loopback server
 * ends, and that fetched values then reach the ads config once. The fixture builds a fresh
 * container for each launch and ticks it from a hand-driven loop, so the fetch result is applied
 * only while a test pumps frames. A test launches first, may look at the defaults, then runs the
 * fetch and checks the outcome through the container, the recorded log and a signal counter. The
 * closing tests need no container: they exercise the settings table and the list splitting
 * directly.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/async/ManualLoop.h"
#include "platform/core/Console.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBusInstaller.h"
#include "services/ServiceImplementation/Configs/Ads/AdSettings.h"
#include "services/ServiceImplementation/FireBaseRemoteConfig/FirebaseRemoteConfigMobile.h"
#include "services/ServiceImplementation/FireBaseRemoteConfig/RemoteConfigInstaller.h"
#include "services/ServiceImplementation/FireBaseRemoteConfig/RemoteConfigSetting.h"
#include "tests/features/flow/RecordingLog.h"

namespace {

using namespace ServiceImplementation::FireBaseRemoteConfig;
using ServiceImplementation::Configs::Ads::AdServicesConfig;
using Tovarin::Scripts::Utilities::LogService::ILogService;

// Each value tests one reading rule: a list with an empty piece, a bool text that does not parse
// and reads false, an int text that does not parse and keeps 15, and a clean "3". File and server
// tests share it, so one set of checks serves both.
const char* kValues =
    R"({"interstitial_ad_active_placements": "a,,b", "enable_banner_ad": "yes",
        "interstitial_ad_interval": "abc", "interstitial_ad_start_level": "3"})";

// A loopback server: "/values" answers kValues, "/missing" 404, "/broken" bad JSON, "/slow"
// holds its answer until the server is stopped.
class LoopbackServer {
public:
    LoopbackServer() {
        server_.Get("/values", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kValues, "application/json");
        });
        server_.Get("/missing",
                    [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            // The status is a success and only the body is cut short, so this failure has to come
            // from parsing.
            res.set_content("{\"a\": ", "application/json");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            // Waiting on the flag, not on the wake-up alone, means a release that came before the
            // wait began still lets the handler through.
            released_.wait(lock, [this] { return release_; });
            res.set_content("{}", "application/json");
        });
        // The port is bound before the thread starts, so Url can be used as soon as the
        // constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~LoopbackServer() {
        {
            // Held handlers are released before the server stops. Otherwise a "/slow" request
            // would keep its worker blocked, and the listening thread could not finish for the
            // join.
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    // Guarded by mutex_; it goes from false to true once, at shutdown.
    bool release_ = false;
};

class RemoteConfigTest : public ::testing::Test {
protected:
    RemoteConfigTest() {
        // The loop exists before the first launch, so a frame without a container does nothing.
        loop.onUpdate = [this] {
            if (container) container->Tick();
        };
    }
    ~RemoteConfigTest() override {
        // The container goes first, while the members its subscription writes to still exist.
        container.reset();
        std::filesystem::remove(file);
    }

    // Starts the services from scratch, as a new run of the game would. Remote, Ads and RunFetch
    // need a launch before them. Leaving out the setting passes null to the installer.
    void Launch(Platform::Sdk::RemoteConfigSourceOptions options,
                std::shared_ptr<RemoteConfigSetting> setting = nullptr) {
        // Assigning here also destroys the container of an earlier launch, so a test can launch
        // several times.
        container = std::make_unique<Platform::DiContainer>();
        auto& c = *container;
        Platform::SignalBusInstaller::Install(c);
        c.Bind<ILogService>().FromInstance(log);
        RemoteConfigInstaller::Install(c, std::move(options), std::move(setting));
        c.BindInterfacesAndSelfTo<AdServicesConfig>().AsCached();
        c.Start();
        // Subscribed before the launch returns and thus before a test pumps its first frame. The
        // handler counts signals and notes the thread they arrive on.
        c.Resolve<Platform::SignalBus>()->Subscribe<RemoteConfigFetchedSucceededSignal>(
            [this](const RemoteConfigFetchedSucceededSignal& s) {
                ++fetchedSignals;
                signalThread = std::this_thread::get_id();
                EXPECT_EQ(s.RemoteConfig, container->Resolve<IRemoteConfig>());
            });
    }
    Platform::Sdk::RemoteConfigSourceOptions FromFile(const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the launch that follows
        // finds the full text on disk.
        std::ofstream(file) << text;
        Platform::Sdk::RemoteConfigSourceOptions options;
        options.file = file.string();
        return options;
    }
    std::shared_ptr<IRemoteConfig> Remote() { return container->Resolve<IRemoteConfig>(); }
    std::shared_ptr<AdServicesConfig> Ads() { return container->Resolve<AdServicesConfig>(); }
    // Runs frames until the fetch has ended one way or the other (a log line says so).
    void RunFetch() {
        ASSERT_TRUE(loop.PumpUntil([this] {
            for (const auto& line : log->Texts())
                if (line.rfind("FirebaseRemoteConfig FetchComplete", 0) == 0) return true;
            return false;
        }));
        // Two more frames give work queued by the end of the fetch its turn before a test checks
        // the results.
        loop.Step(2);
    }
    void ExpectDefaults() {
        auto ads = Ads();
        EXPECT_FALSE(Remote()->IsConfigFetchedSucceed());
        // An empty list text splits into one empty piece, so the default is a list of one and not
        // an empty list.
        EXPECT_EQ(ads->InterstitialAdActivePlacements, std::vector<std::string>{""});
        EXPECT_TRUE(ads->EnableBannerAd);
        EXPECT_EQ(ads->InterstitialAdInterval, 15);
        EXPECT_EQ(ads->InterstitialAdStartLevel, 1);
        EXPECT_EQ(ads->IntervalLoadAds, 5);
        EXPECT_EQ(ads->AOAStartSession, 2);
        EXPECT_FALSE(ads->EnableCollapsibleBanner);
    }
    void ExpectFetchedValues() {
        auto ads = Ads();
        EXPECT_TRUE(Remote()->IsConfigFetchedSucceed());
        EXPECT_EQ(ads->InterstitialAdActivePlacements, (std::vector<std::string>{"a", "", "b"}));
        EXPECT_FALSE(ads->EnableBannerAd) << "a bool text that does not parse reads false";
        EXPECT_EQ(ads->InterstitialAdInterval, 15) << "letters keep the default";
        EXPECT_EQ(ads->InterstitialAdStartLevel, 3);
        EXPECT_TRUE(ads->EnableRewardedAd) << "a key the remote lacks keeps its default";
        EXPECT_EQ(fetchedSignals, 1);
        // The signal must arrive on the thread that pumps the frames, which is the test's own,
        // wherever the fetch did its work.
        EXPECT_EQ(signalThread, std::this_thread::get_id());
    }
    bool Logged(const std::string& start) {
        for (const auto& line : log->Texts())
            if (line.rfind(start, 0) == 0) return true;
        return false;
    }

    Platform::ManualLoop loop;
    std::shared_ptr<FeatureTest::RecordingLog> log = std::make_shared<FeatureTest::RecordingLog>();
    std::unique_ptr<Platform::DiContainer> container;
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("rp-remote-values-" + std::to_string(::getpid()) + ".json");
    int fetchedSignals = 0;
    std::thread::id signalThread;
};

TEST_F(RemoteConfigTest, DefaultsHoldUntilTheFileIsFetchedThenRemoteValuesApplyOnce) {
    Launch(FromFile(kValues));
    ExpectDefaults();
    // 7 differs from both the ads default of 1 and the file's 3, so the answer can only be the
    // caller's own default.
    EXPECT_EQ(Remote()->GetRemoteConfigIntValue("interstitial_ad_start_level", 7), 7)
        << "before the fetch every read answers the caller's default";
    RunFetch();
    ExpectFetchedValues();
    EXPECT_EQ(Remote()->GetRemoteConfigIntValue("no_such_key", 4), 4);
    // The text read returns "abc" as stored; only reading the same key as an int falls back to a
    // default.
    EXPECT_EQ(Remote()->GetRemoteConfigStringValue("interstitial_ad_interval", "x"), "abc");
    loop.Step(5);
    EXPECT_EQ(fetchedSignals, 1) << "the fetched signal fires once per run";
}

TEST_F(RemoteConfigTest, LoopbackServerValuesApplyAfterTheFetch) {
    LoopbackServer server;
    Platform::Sdk::RemoteConfigSourceOptions options;
    options.url = server.Url("/values");
    Launch(options);
    ExpectDefaults();
    RunFetch();
    ExpectFetchedValues();
}

TEST_F(RemoteConfigTest, AFailedFetchLogsAndKeepsTheDefaults) {
    LoopbackServer server;
    // The three paths fail in different ways: by status, by unreadable body and by running out of
    // time.
    for (const char* path : {"/missing", "/broken", "/slow"}) {
        SCOPED_TRACE(path);
        // Old lines are dropped, or RunFetch would find the previous round's completion line and
        // stop before this fetch had ended.
        log->lines.clear();
        fetchedSignals = 0;
        Platform::Sdk::RemoteConfigSourceOptions options;
        options.url = server.Url(path);
        // Ends the "/slow" request, whose answer is held until the server goes away, after 0.3
        // seconds.
        options.timeoutSeconds = 0.3;
        Launch(options);
        RunFetch();
        EXPECT_TRUE(Logged("FirebaseRemoteConfig Fetch failed for unknown reason"));
        ExpectDefaults();
        EXPECT_EQ(fetchedSignals, 0);
    }
}

TEST_F(RemoteConfigTest, AMissingOrBrokenFileKeepsTheDefaults) {
    // This is valid JSON but an array, so it has no keys to read values from.
    Launch(FromFile("[1, 2]"));
    RunFetch();
    ExpectDefaults();
    std::filesystem::remove(file);
    Platform::Sdk::RemoteConfigSourceOptions options;
    options.file = file.string();
    Launch(options);
    RunFetch();
    ExpectDefaults();
    EXPECT_EQ(fetchedSignals, 0);
}

TEST_F(RemoteConfigTest, AWaitingReadAnswersOnceAfterTheFetch) {
    Launch(FromFile(kValues));
    std::vector<int> answers;
    // The caller's default is 9 and the file holds 3, so the single answer of 3 shows that the
    // read waited for the fetch.
    Remote()->GetRemoteConfigIntValueAsync(
        "interstitial_ad_start_level", [&](int v) { answers.push_back(v); }, 9);
    EXPECT_TRUE(answers.empty());
    RunFetch();
    EXPECT_EQ(answers, std::vector<int>{3});
    // Even with the fetch done, the callback is left for the next frame. A caller can rely on it
    // not running inside the call; the missing key then answers 9.
    Remote()->GetRemoteConfigIntValueAsync(
        "no_such_key", [&](int v) { answers.push_back(v); }, 9);
    EXPECT_EQ(answers.size(), 1u) << "answered at the next frame check, not inside the call";
    loop.Step();
    EXPECT_EQ(answers, (std::vector<int>{3, 9}));
}

TEST(RemoteConfigSettingTest, SeedingKeepsTheAssetsOwnEntryAndMissingKeysReadZero) {
    RemoteConfigSetting setting;
    // Placed before OnEnable seeds the table, with its own remote name and the default "false", so
    // the checks below can tell it from a seeded entry.
    setting.mAdsRemoteConfigs.emplace_back("enable_banner_ad", "banner_remote_name", "false");
    setting.OnEnable();
    EXPECT_EQ(setting.mAdsRemoteConfigs.size(), 23u);
    const auto* banner = setting.GetRemoteConfig("enable_banner_ad");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->mapping.Id(), "banner_remote_name");
    EXPECT_FALSE(RemoteConfigHelpers::GetBoolDefaultValue(setting, "enable_banner_ad"));
    // Adding a key that is already there is refused, and the stored default stays true as the next
    // check shows.
    EXPECT_FALSE(setting.TryAddAddsConfig("use_aoa_admob", "false"));
    EXPECT_TRUE(RemoteConfigHelpers::GetBoolDefaultValue(setting, "use_aoa_admob"));

    std::vector<std::string> errors;
    const int listener = Platform::Console::AddListener(
        [&](const Platform::ConsoleLine& line) { errors.push_back(line.text); });
    DummyRemoteConfig dummy;
    // An unknown key reads 0 and reports one error.
    EXPECT_EQ(RemoteConfigHelpers::GetIntRemoteValue(dummy, setting, "nothing"), 0);
    // The entry sits in another list than the ads ones and is still found: the error is about
    // parsing, not about a missing key. "1.5x" is not an int, so the read gives 0.
    setting.mMiscRemoteConfigs.emplace_back("odd", "odd", "1.5x");
    EXPECT_EQ(RemoteConfigHelpers::GetIntRemoteValue(dummy, setting, "odd"), 0);
    // The listener writes into a local vector, so it has to be removed before the test ends.
    // Comparing the whole vector also proves that nothing else was reported.
    Platform::Console::RemoveListener(listener);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "RemoteConfigSetting.GetRemoteConfig: Cannot find remote config with "
                          "key: nothing",
                          "Can not parse int value from remote config key: odd"}));
    // The dummy does not hand back the caller's default "x", unlike the real config before its
    // fetch.
    EXPECT_EQ(dummy.GetRemoteConfigStringValue("enable_banner_ad", "x"), "");
}

TEST(AdServicesConfigTest, ListsKeepEmptyPieces) {
    EXPECT_EQ(AdServicesConfig::SplitList(""), std::vector<std::string>{""});
    // Each comma separates two pieces, even empty ones: two commas give three pieces, a trailing
    // comma gives an empty last piece, and a text without commas gives one.
    EXPECT_EQ(AdServicesConfig::SplitList("a,,b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(AdServicesConfig::SplitList("a,"), (std::vector<std::string>{"a", ""}));
}

}  // namespace
