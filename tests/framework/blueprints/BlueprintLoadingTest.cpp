#include <gtest/gtest.h>

#include "BlueprintFixture.h"
#include "framework/Scripts/Quellspan/BlueprintControlFlow/BlueprintReaderManager.h"
#include "platform/async/ManualLoop.h"
#include "platform/content/ContentRoot.h"

namespace BlueprintTest {
namespace {

using namespace Quellspan;
using Tovarin::Scripts::Utilities::LogService::LogLevel;

class RecordingLog : public Tovarin::Scripts::Utilities::LogService::ILogService {
public:
    void Log(std::string_view text, LogLevel) override { lines.push_back("L:" + std::string(text)); }
    void LogWithColor(std::string_view text, std::optional<Platform::Color>) override {
        lines.push_back("L:" + std::string(text));
    }
    void Warning(std::string_view text) override { lines.push_back("W:" + std::string(text)); }
    void Error(std::string_view text) override { lines.push_back("E:" + std::string(text)); }
    void Exception(const std::exception& e) override { lines.push_back("X:" + std::string(e.what())); }
    void Exception(const std::exception& e, std::string_view) override { Exception(e); }
    std::vector<std::string> lines;
};

class NoUserData : public Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices {
public:
    Platform::Task<> Save(const Platform::ClassInfo&, std::shared_ptr<Tovarin::Scripts::Interfaces::ILocalData>,
                          bool) override {
        co_return;
    }
    Platform::Task<std::vector<std::shared_ptr<Tovarin::Scripts::Interfaces::ILocalData>>> Load(
        std::vector<const Platform::ClassInfo*> types) override {
        co_return std::vector<std::shared_ptr<Tovarin::Scripts::Interfaces::ILocalData>>(types.size());
    }
    Platform::Task<> SaveAll() override { co_return; }
};

class BlueprintLoading : public BlueprintFixture {
protected:
    BlueprintLoading() {
        Platform::ContentRoot::Set(std::string(RP_TEST_DATA_DIR) + "/blueprints/content");
        bus.DeclareSignal<Signals::LoadBlueprintDataProgressSignal>();
        bus.DeclareSignal<Signals::ReadBlueprintProgressSignal>();
        bus.DeclareSignal<Signals::LoadBlueprintDataSucceedSignal>();
        bus.SetMainThreadPost([this](std::function<void()> fn) { loop.GetScheduler().Post(std::move(fn)); });
        config->persistentDataPath = ::testing::TempDir() + "/blueprints-none";
    }
    ~BlueprintLoading() override { Platform::ContentRoot::ResetToDefault(); }

    Platform::ManualLoop loop;
    Platform::SignalBus bus;
    RecordingLog log;
    NoUserData userData;
    std::shared_ptr<BlueprintControlFlow::BlueprintConfig> config =
        std::make_shared<BlueprintControlFlow::BlueprintConfig>();
};

TEST_F(BlueprintLoading, ResourceModeReadsEveryTableWithProgressOnTheMainThreadBeforeSucceed) {
    auto level = std::make_shared<LevelBlueprint>();
    auto misc = std::make_shared<MiscParamBlueprint>();
    BlueprintControlFlow::BlueprintReaderManager manager(
        bus, log, userData, config,
        [&](const Platform::ClassInfo& info) -> std::shared_ptr<BlueprintReader::IGenericBlueprintReader> {
            if (info.ShortName() == "LevelBlueprint") return level;
            return misc;
        });
    std::vector<std::string> events;
    const auto mainThread = std::this_thread::get_id();
    bus.Subscribe<Signals::LoadBlueprintDataProgressSignal>(
        [&](const Signals::LoadBlueprintDataProgressSignal& s) { events.push_back("load " + std::to_string(s.Percent())); });
    bus.Subscribe<Signals::ReadBlueprintProgressSignal>([&](const Signals::ReadBlueprintProgressSignal& s) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        events.push_back("read " + std::to_string(s.CurrentProgress) + "/" + std::to_string(s.MaxBlueprint));
    });
    bus.Subscribe<Signals::LoadBlueprintDataSucceedSignal>([&](const auto&) { events.push_back("done"); });

    auto task = manager.LoadBlueprint();
    ASSERT_TRUE(loop.PumpUntil([&] { return task.IsCompleted(); }));
    task.GetResult();
    EXPECT_EQ(events, (std::vector<std::string>{"load 1.000000", "read 0/2", "read 1/2", "read 2/2", "done"}));
    EXPECT_EQ(level->size(), 2u);
    EXPECT_FLOAT_EQ(misc->TapThreshold, 0.25f);
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines.front(), "L:[BlueprintReader] Start loading");
    EXPECT_NE(log.lines[1].find("is not exists!!!, Continue load from resource"), std::string::npos);
    EXPECT_EQ(log.lines.back(), "L:[BlueprintReader] All blueprint are loaded");
}

}  // namespace
}  // namespace BlueprintTest
