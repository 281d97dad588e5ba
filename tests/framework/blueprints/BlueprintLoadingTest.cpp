/*
 * Runs the whole blueprint start-up against a loopback server, an in-memory store and a temporary
 * folder. Start builds a new manager with empty tables, pumps the loop until LoadBlueprint ends
 * and returns the task, while subscribers record the signals in order. The store and folder
 * outlive a Start, so calling it twice acts out two launches on one device. The tests vary what
 * the server answers and what is already on disk, then check which source the tables came from and
 * that a failed download leaves the old zip and record as they were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "BlueprintFixture.h"
#include "LoopbackTableServer.h"
#include "framework/Scripts/Quellspan/BlueprintControlFlow/BlueprintReaderManager.h"
#include "framework/Scripts/Utilities/UserData/HandleLocalUserDataServices.h"
#include "platform/async/ManualLoop.h"
#include "platform/content/ContentRoot.h"
#include "platform/net/Md5.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "tests/platform/storage/TempFolder.h"

namespace BlueprintTest {
namespace {

using namespace Quellspan;
using Tovarin::Scripts::Utilities::LogService::LogLevel;
using Tovarin::Scripts::Utilities::UserData::HandleLocalUserDataServices;

// Keeps log calls in order as text with a one-letter mark: L for plain and coloured lines, W for
// warnings, E for errors and X for exceptions. The level and colour are dropped.
class RecordingLog : public Tovarin::Scripts::Utilities::LogService::ILogService {
public:
    void Log(std::string_view text, LogLevel) override {
        lines.push_back("L:" + std::string(text));
    }
    void LogWithColor(std::string_view text, std::optional<Platform::Color>) override {
        lines.push_back("L:" + std::string(text));
    }
    void Warning(std::string_view text) override { lines.push_back("W:" + std::string(text)); }
    void Error(std::string_view text) override { lines.push_back("E:" + std::string(text)); }
    void Exception(const std::exception& e) override {
        lines.push_back("X:" + std::string(e.what()));
    }
    void Exception(const std::exception& e, std::string_view) override { Exception(e); }
    // True when some line begins with the given text, mark included; a match further along a line
    // does not count.
    bool Has(std::string_view start) const {
        for (const auto& line : lines)
            if (line.rfind(start, 0) == 0) return true;
        return false;
    }
    std::vector<std::string> lines;
};

// The last row has no Id, so it continues Z1: the table holds one level with two starters, S1 with
// delay 0 and S2 with delay 3.
const std::string kZipLevel =
    "Id,Icon,Tags,StarterId,StartDelay,DoBehaviourId,Target,WinBehaviourId,WinCount\n"
    "Z1,icon_z1,,S1,0,,,,\n"
    ",,,S2,3,,,,\n";

class BlueprintLoading : public BlueprintFixture {
protected:
    // memory_ is declared before scopedStore_ and is therefore already built when it is passed
    // here. Swapping the two members would hand over an unset pointer.
    BlueprintLoading() : scopedStore_(memory_) {
        Platform::ContentRoot::Set(std::string(RP_TEST_DATA_DIR) + "/blueprints/content");
        // The signal types are declared before the subscriptions below and before a manager can
        // fire them.
        bus.DeclareSignal<Signals::LoadBlueprintDataProgressSignal>();
        bus.DeclareSignal<Signals::ReadBlueprintProgressSignal>();
        bus.DeclareSignal<Signals::LoadBlueprintDataSucceedSignal>();
        // Work meant for the main thread is queued on the loop and runs when Start pumps it, on
        // the test's own thread. The thread checks in the handlers depend on this.
        bus.SetMainThreadPost(
            [this](std::function<void()> fn) { loop.GetScheduler().Post(std::move(fn)); });
        config->persistentDataPath = folder.Path().string();
        const auto mainThread = std::this_thread::get_id();
        // mainThread is captured by value because the handler runs long after this constructor has
        // returned; the reference capture serves the fixture's members only.
        bus.Subscribe<Signals::LoadBlueprintDataProgressSignal>(
            [&, mainThread](const Signals::LoadBlueprintDataProgressSignal& s) {
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                EXPECT_GE(s.Percent(), 0.0f);
                EXPECT_LE(s.Percent(), 1.0f);
                downloadProgress.push_back(s.Percent());
                events.push_back("load");
            });
        bus.Subscribe<Signals::ReadBlueprintProgressSignal>(
            [&, mainThread](const Signals::ReadBlueprintProgressSignal& s) {
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                events.push_back("read " + std::to_string(s.CurrentProgress) + "/" +
                                 std::to_string(s.MaxBlueprint));
            });
        bus.Subscribe<Signals::LoadBlueprintDataSucceedSignal>([&] { events.push_back("done"); });
    }
    // The content root is process-wide, so it is put back for the tests that follow.
    ~BlueprintLoading() override { Platform::ContentRoot::ResetToDefault(); }

    // One start of the game: a fresh manager and fresh tables over the same store and folder.
    Platform::Task<> Start() {
        // New tables on every start mean that what a test finds in them was read by this run and
        // not left from an earlier one.
        level = std::make_shared<LevelBlueprint>();
        misc = std::make_shared<MiscParamBlueprint>();
        events.clear();
        downloadProgress.clear();
        log->lines.clear();
        userData = std::make_shared<HandleLocalUserDataServices>(log);
        // The last argument hands the manager this fixture's own table objects, so tests can
        // inspect them afterwards. Any class other than LevelBlueprint gets the MiscParam table,
        // so a third table class would need its own branch here.
        manager = std::make_unique<BlueprintControlFlow::BlueprintReaderManager>(
            bus, *log, *userData, config,
            [this](const Platform::ClassInfo& info)
                -> std::shared_ptr<BlueprintReader::IGenericBlueprintReader> {
                if (info.ShortName() == "LevelBlueprint") return level;
                return misc;
            });
        auto task = manager->LoadBlueprint();
        // Completed also covers faulted: an error stays inside the returned task until the caller
        // asks for GetResult.
        EXPECT_TRUE(loop.PumpUntil([&] { return task.IsCompleted(); }));
        return task;
    }
    // Switches the config from resources to the server; call it before Start, which passes the
    // config to the manager.
    void UseDownloads(const std::string& infoUrl) {
        config->isResourceMode = false;
        config->fetchBlueprintUri = infoUrl;
    }
    std::string ZipPath() const { return config->BlueprintZipFilepath(); }
    std::string StoredRecord() const { return memory_->GetString("LD-BlueprintInfoData"); }
    // Files in the data folder besides the zip (temporary files must not stay behind).
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            if (entry.path() != std::filesystem::path(ZipPath()))
                out.push_back(entry.path().filename());
        }
        return out;
    }
    // A zip already on disk from an earlier start, with its stored record.
    std::string InstallOldSet() {
        std::string old = MakeZip(folder / "scratch.zip", {{"Level.csv", kZipLevel}});
        Platform::Files::WriteAllBytes(ZipPath(), old);
        // The record carries the upper-case digest of the very bytes written above, so the next
        // start can match it with the file on disk.
        memory_->Set("LD-BlueprintInfoData", std::string(R"({"Version":"1","Hash":")") +
                                                 Platform::Md5::HexUpper(old) + R"(","Url":")" +
                                                 server.Url("/old.zip") + R"("})");
        return old;
    }

    // Members are destroyed in reverse order, so the manager goes before the config, user data,
    // log, bus and loop it was given. Keep it declared after them.
    Platform::ManualLoop loop;
    Platform::SignalBus bus;
    TempFolder folder;
    std::shared_ptr<Platform::MemoryKeyValueStore> memory_ =
        std::make_shared<Platform::MemoryKeyValueStore>();
    Platform::ScopedKeyValueStore scopedStore_;
    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    std::shared_ptr<HandleLocalUserDataServices> userData;
    std::shared_ptr<BlueprintControlFlow::BlueprintConfig> config =
        std::make_shared<BlueprintControlFlow::BlueprintConfig>();
    std::unique_ptr<BlueprintControlFlow::BlueprintReaderManager> manager;
    std::shared_ptr<LevelBlueprint> level;
    std::shared_ptr<MiscParamBlueprint> misc;
    std::vector<std::string> events;
    std::vector<float> downloadProgress;
    LoopbackTableServer server;
};

TEST_F(BlueprintLoading, ResourceModeReadsEveryTableWithProgressOnTheMainThreadBeforeSucceed) {
    auto task = Start();
    task.GetResult();
    // Load progress is reported once even though nothing is downloaded. Reading then counts from 0
    // to 2 for the two tables, and the succeed signal comes last.
    EXPECT_EQ(events,
              (std::vector<std::string>{"load", "read 0/2", "read 1/2", "read 2/2", "done"}));
    EXPECT_EQ(downloadProgress, std::vector<float>{1.0f});
    EXPECT_EQ(level->size(), 2u);
    EXPECT_FLOAT_EQ(misc->TapThreshold, 0.25f);
    ASSERT_EQ(log->lines.size(), 3u);
    EXPECT_EQ(log->lines.front(), "L:[BlueprintReader] Start loading");
    EXPECT_NE(log->lines[1].find("is not exists!!!, Continue load from resource"),
              std::string::npos);
    EXPECT_EQ(log->lines.back(), "L:[BlueprintReader] All blueprint are loaded");
    // In resource mode the server is not even asked whether there is a newer table set.
    EXPECT_EQ(server.Hits("/info"), 0);
}

// The announced hash in either letter case verifies the download; only the exact upper-case
// text makes the next start skip it (the stored address and the file's digest are compared).
TEST_F(BlueprintLoading, FirstStartDownloadsTheVerifiedZipAndANextStartUsesIt) {
    const std::string zip =
        MakeZip(folder / "scratch.zip", {{"tables/Level.csv", kZipLevel},
                                         {"padding.bin", std::string(400000, 'p')},
                                         {"readme.txt", "not a table"}});
    for (bool upper : {true, false}) {
        SCOPED_TRACE(upper ? "upper-case hash" : "lower-case hash");
        // Both the zip and the record must go before each round; otherwise the set left by the
        // upper-case round would still be there in the lower-case one.
        std::filesystem::remove(ZipPath());
        memory_->DeleteAll();
        server.Serve("/zip", zip);
        // The counter may already hold hits from the earlier round, so later checks compare
        // against this value and not against zero.
        const int downloadsBefore = server.Hits("/zip");
        std::string hash = upper ? Platform::Md5::HexUpper(zip) : Platform::Md5::HexLower(zip);
        server.Serve("/info", InfoAnswer(hash, server.Url("/zip")));
        UseDownloads(server.Url("/info"));

        Start().GetResult();
        EXPECT_EQ(server.Hits("/zip"), downloadsBefore + 1);
        ASSERT_GE(downloadProgress.size(), 2u);
        EXPECT_EQ(downloadProgress.front(), 0.0f);
        EXPECT_EQ(downloadProgress.back(), 1.0f);
        // Progress may repeat a value but must not go backwards on its way from 0 to 1.
        EXPECT_TRUE(std::is_sorted(downloadProgress.begin(), downloadProgress.end()));
        // Download progress, then read progress, then the succeed signal.
        std::vector<std::string> tail(events.end() - 4, events.end());
        EXPECT_EQ(tail, (std::vector<std::string>{"read 0/2", "read 1/2", "read 2/2", "done"}))
            << testing::PrintToString(log->lines);
        EXPECT_EQ(Platform::Files::ReadAllBytes(ZipPath()), zip);
        EXPECT_TRUE(Leftovers().empty());
        // The hash is stored in the letter case the server announced, and the second start below
        // depends on that.
        EXPECT_NE(StoredRecord().find(hash), std::string::npos) << StoredRecord();
        // Level from the zip (folders ignored); MiscParam is not in it and comes from resources.
        EXPECT_EQ(level->size(), 1u);
        ASSERT_NE(level->Find("Z1"), nullptr);
        // Both starters belong to Z1, because the row without an Id was added to it and did not
        // become a second level.
        EXPECT_EQ(level->Find("Z1")->StarterBehaviour.size(), 2u);
        EXPECT_FLOAT_EQ(misc->TapThreshold, 0.25f);
        EXPECT_TRUE(
            log->Has("W:[BlueprintReader] Blueprint MiscParam is not exists at the local folder"));

        Start().GetResult();
        // Upper case: the stored text equals the file's digest, so the second start adds no
        // download and the total stays at one. Lower case: the texts differ, so the zip is fetched
        // again and the total is two.
        EXPECT_EQ(server.Hits("/zip"), downloadsBefore + (upper ? 1 : 2));
        // A skipped download reports no load progress at all, unlike resource mode, which reports
        // a single 1.0.
        EXPECT_EQ(downloadProgress.empty(), upper);
        EXPECT_EQ(events.back(), "done");
        ASSERT_NE(level->Find("Z1"), nullptr);
    }
}

// A download that cannot be used fails the start and keeps the last good set as it was.
TEST_F(BlueprintLoading, FailedDownloadsKeepTheOldZipAndItsRecord) {
    // The new archive differs from the old set, so a byte comparison of the file on disk shows
    // which of the two is there.
    const std::string fresh = MakeZip(folder / "scratch.zip", {{"Level.csv", "Id\nNEW\n"}});
    server.Serve("/new.zip", fresh);
    // One way for a download to go wrong: the hash and address to announce, and text to look for
    // in the exception's message.
    struct Case {
        const char* name;
        std::string hash;
        std::string url;
        const char* failure;
    };
    const Case cases[] = {
        {"wrong hash", std::string(32, 'A'), server.Url("/new.zip"), "does not match"},
        {"interrupted", Platform::Md5::HexUpper(fresh), server.Url("/cut/new.zip"), ""},
        {"missing on the server", Platform::Md5::HexUpper(fresh), server.Url("/gone.zip"), ""},
        {"not http", Platform::Md5::HexUpper(fresh), "file:///etc/hostname", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old set is installed again for each case, so a case that damaged it could not affect
        // the next one.
        const std::string old = InstallOldSet();
        const std::string record = StoredRecord();
        server.Serve("/info", InfoAnswer(c.hash, c.url));
        UseDownloads(server.Url("/info"));

        auto task = Start();
        // This must be asserted first: if the task had succeeded, GetResult would not throw and
        // the message check in the catch block would be passed over silently.
        ASSERT_TRUE(task.IsFaulted());
        try {
            task.GetResult();
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.failure), std::string::npos) << e.what();
        }
        EXPECT_EQ(std::find(events.begin(), events.end(), "done"), events.end());
        // Comparing all bytes also catches a partly received file written over the old zip.
        EXPECT_EQ(Platform::Files::ReadAllBytes(ZipPath()), old);
        EXPECT_EQ(StoredRecord(), record);
        EXPECT_TRUE(Leftovers().empty());
        // The old zip is kept but not read in this run: a failed download ends the start before
        // any level is filled in.
        EXPECT_TRUE(level->empty());
    }
}

TEST_F(BlueprintLoading, WithoutNetworkTheStoredSetOrTheResourcesAreUsed) {
    // The server is stopped but the config still points at its address, so the request for the
    // table set record cannot be answered.
    server.Stop();
    UseDownloads(server.Url("/info"));
    // A fresh device: nothing stored, nothing on disk, so every table comes from resources.
    Start().GetResult();
    EXPECT_EQ(events.back(), "done");
    EXPECT_TRUE(downloadProgress.empty());
    EXPECT_EQ(level->size(), 2u);
    // The lost connection does not stop the start, but it must leave some trace on the console.
    EXPECT_NE(console_.Lines().size(), 0u);

    // A device that downloaded before keeps using its zip.
    InstallOldSet();
    // No download is possible here, so finding Z1 shows that the zip on disk was read.
    Start().GetResult();
    EXPECT_TRUE(downloadProgress.empty());
    ASSERT_NE(level->Find("Z1"), nullptr);
    EXPECT_EQ(events.back(), "done");
}

TEST_F(BlueprintLoading, AnswersWithoutATableSetRecord) {
    struct Case {
        const char* answer;
        // Decides both expectations below: whether the task faults, and whether the succeed signal
        // must be absent.
        bool fails;  // else the stored record is used
    };
    // The split is not simply good against bad JSON. A null answer, or data without a usable
    // blueprint record, faults the start; an object with no data member, or text that is not JSON,
    // falls back to the stored set.
    const Case cases[] = {
        {"null", true},
        {R"({"data":{"other":1}})", true},
        {R"({"data":{"blueprint":"text"}})", true},
        {R"({"result":{}})", false},
        {"<html>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Every case starts with a usable old set, so the failing ones show that the start faults
        // even though there was something to fall back on.
        InstallOldSet();
        server.Serve("/info", c.answer);
        UseDownloads(server.Url("/info"));
        auto task = Start();
        EXPECT_EQ(task.IsFaulted(), c.fails);
        if (c.fails) {
            EXPECT_THROW(task.GetResult(), Platform::InvalidOperationError);
        }
        // The succeed signal must appear exactly when the case is not expected to fail, so a
        // faulted start cannot also announce success.
        EXPECT_EQ(std::find(events.begin(), events.end(), "done") != events.end(), !c.fails);
        if (!c.fails) {
            EXPECT_NE(level->Find("Z1"), nullptr);
        }
    }
}

}  // namespace
}  // namespace BlueprintTest
