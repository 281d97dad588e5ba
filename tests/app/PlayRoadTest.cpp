// The program's three scenes in turn, headless through the window path (off-screen renderer):
// the loading screen hands over to "1.MainScene"; a level opened in "2.Gameplay" gets its
// scene container and shows its head-up display; the main scene opens again after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/GameHost.h"
#include "app/ProgramSetup.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/SceneDirector.h"
#include "game/Scripts/Gameplay/Agent/AgentHandler.h"
#include "game/Scripts/Gameplay/GameConstants.h"
#include "game/Scripts/Gameplay/UI/GameSceneUI.h"
#include "game/Scripts/UserData/GameDataState.h"
#include "platform/engine/SceneManager.h"

namespace {

namespace UI = Game::Scripts::Gameplay::UI;
using Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager;

class PlayRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("rp-road-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::unique_ptr<GameHost> Boot() {
        GameHostOptions options;  // the program's own: SQLite in the data folder
        options.headless = true;
        options.offscreen = true;
        options.nullAudio = true;
        options.dataDir = dir.string();
        auto host = std::make_unique<GameHost>(options);
        RagdollPuzzle::InstallProgram(*host);
        RagdollPuzzle::StartProgram(*host);
        return host;
    }
    // Frames until `done` holds; scenes load on the content worker, which a loaded machine can
    // keep off the processor for many frames: it gets the processor between frames.
    static bool RunUntil(GameHost& host, const std::function<bool()>& done, int frames = 20000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            host.RunFrames(1);
            std::this_thread::yield();
        }
        return done();
    }
    static std::string ActiveScene(GameHost& host) {
        auto* scene = host.App().Scenes().GetActiveScene();
        return scene ? scene->Name() : "";
    }
    template <class T>
    static std::shared_ptr<T> Top(GameHost& host) {
        auto screens = host.Container().Resolve<IScreenManager>();
        return std::dynamic_pointer_cast<T>(screens->CurrentActiveScreen().Value());
    }
    std::filesystem::path dir;
};

TEST_F(PlayRoadTest, TheThreeScenesOpenInTurnWithTheirInstallers) {
    auto host = Boot();
    ASSERT_TRUE(RunUntil(*host, [&] { return ActiveScene(*host) == "1.MainScene"; }))
        << "active scene " << ActiveScene(*host);
    // The home screen's play button does this once the home screen is part of the game.
    host->Container().Resolve<Game::Scripts::UserData::GameDataState>()->CurrentLevel = "1";
    host->Container()
        .Resolve<Tovarin::Scripts::UIModule::ScreenFlow::Managers::SceneDirector>()
        ->LoadSingleSceneAsync(Game::Scripts::Gameplay::GameConstants::Gameplay)
        .Forget();
    ASSERT_TRUE(RunUntil(*host, [&] { return Top<UI::GameSceneUIPresenter>(*host) != nullptr; }));
    EXPECT_EQ(ActiveScene(*host), "2.Gameplay");
    auto hud = Top<UI::GameSceneUIPresenter>(*host);
    ASSERT_NE(hud->View(), nullptr);
    auto* gameplay = host->App().Scenes().GetActiveScene();
    ASSERT_NE(host->Project().SceneContainer(*gameplay), nullptr);
    EXPECT_NE(host->Project()
                  .SceneContainer(*gameplay)
                  ->TryResolve<Game::Scripts::Gameplay::AgentHandler>(),
              nullptr);
    host->Container()
        .Resolve<Tovarin::Scripts::UIModule::ScreenFlow::Managers::SceneDirector>()
        ->LoadSingleSceneAsync("1.MainScene")
        .Forget();
    ASSERT_TRUE(RunUntil(*host, [&] { return ActiveScene(*host) == "1.MainScene"; }))
        << "active scene " << ActiveScene(*host);
    EXPECT_NE(host->Project().SceneContainer(*host->App().Scenes().GetActiveScene()), nullptr);
    EXPECT_EQ(Tovarin::Scripts::UIModule::ScreenFlow::Managers::SceneDirector::CurrentSceneName,
              "1.MainScene");
}

}  // namespace
