// The program's start, headless, the way main() starts it: the project installer, the scene
// installers and the first scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/ProgramSetup.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/ScreenManager.h"
#include "modules/QuestModule/Signals/QuestSignals.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/SceneManager.h"
#include "services/Core/AdsServices/AdsSignals.h"

namespace {

using QuestModule::Signals::TrackingQuestSignal;

// Each test starts from its own empty data directory, so nothing one start saves can reach the
// next. GameHost is a local of the test body and is therefore gone before TearDown deletes the
// directory.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        options = Platform::EngineHost::ForTests();
        // The test's name is part of the path, which keeps the tests of this fixture apart even
        // when they run with the same seed.
        dir = std::filesystem::temp_directory_path() /
              ("rp-start-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same seed and test name left behind, since its
        // TearDown never ran.
        std::filesystem::remove_all(dir);
        options.dataDir = dir.string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    GameHostOptions options;
    std::filesystem::path dir;
};

TEST_F(StartupTest, TheGameStartsInTheLoadingSceneWithItsContainer) {
    GameHost host(options);
    // Installing comes before starting: the first scene gets its container from what is installed
    // here.
    RagdollPuzzle::InstallProgram(host);
    RagdollPuzzle::StartProgram(host);
    host.RunFrames(2);
    Platform::Scene* scene = host.App().Scenes().GetActiveScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->Name(), "0.LoadingScene");
    EXPECT_NE(host.Project().SceneContainer(*scene), nullptr);
    auto manager =
        host.Container().Resolve<Tovarin::Scripts::UIModule::ScreenFlow::Managers::ScreenManager>();
    ASSERT_NE(manager->CurrentRootScreen(), nullptr) << "the scene's canvas handed its roots over";
    EXPECT_EQ(manager->CurrentRootScreen()->Name(), "Show");
    EXPECT_TRUE(manager->IsBackToCloseEnabled());
}

TEST_F(StartupTest, EveryRewardedAdHandedToAnAdServiceCountsOneWatchAd) {
    GameHost host(options);
    RagdollPuzzle::InstallProgram(host);
    RagdollPuzzle::StartProgram(host);
    auto bus = host.Container().Resolve<Platform::SignalBus>();
    std::vector<std::string> tracked;
    // The subscription is in place before the signals are fired, as the list holds just what
    // arrives afterwards.
    bus->Subscribe<TrackingQuestSignal>([&](const TrackingQuestSignal& s) {
        tracked.push_back(s.RequirementType + "/" + s.RequirementId + "/" +
                          std::to_string(s.RequirementValue));
    });
    bus->Fire(Core::AdsServices::RewardedAdCalledSignal{});
    bus->Fire(Core::AdsServices::RewardedAdCalledSignal{});
    // Each entry reads type/id/value. The id is empty, hence the double slash, and two ads give
    // two entries of 1, not a running total of 2.
    EXPECT_EQ(tracked, (std::vector<std::string>{"watch_ad//1", "watch_ad//1"}));
}

}  // namespace
