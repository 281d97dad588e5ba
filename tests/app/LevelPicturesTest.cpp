// The picture check of a level replay, on level 1 a few frames in: the frame with its figure and
// props passes and is written; the same frame with the figure put away, or the whole level, fails
// with the reason; drawing stays off around the check, as a replay without pictures runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/GameHost.h"
#include "app/LevelPictures.h"
#include "app/LevelReplay.h"
#include "app/ProgramSetup.h"
#include "game/Scripts/Gameplay/GameConstants.h"
#include "game/Scripts/Gameplay/GamePlayDataState.h"
#include "game/Scripts/Gameplay/GamePlaySystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/RenderSystem.h"

namespace {

namespace GP = Game::Scripts::Gameplay;
namespace fs = std::filesystem;
using RagdollPuzzle::DrawAndCheckPicture;

TEST(LevelPicturesTest, TheFigureAndTheLevelMustShow) {
    const fs::path dir =
        fs::temp_directory_path() /
        ("rp-pictures-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    GameHostOptions options = GameHost::ForTests();
    options.offscreen = true;
    options.draw = false;
    GameHost host(options);
    RagdollPuzzle::InstallProgram(host);
    RagdollPuzzle::StartToHome(host);
    RagdollPuzzle::OpenLevel(host, 1);
    RagdollPuzzle::LevelRun run(host, nullptr, 30);
    ASSERT_TRUE(run.Started());
    while (run.Step()) {
    }
    auto* scene = host.App().Scenes().GetActiveScene();
    ASSERT_TRUE(scene && scene->Name() == GP::GameConstants::Gameplay);
    auto& stage = *host.Project().SceneContainer(*scene);
    Platform::GameObject* figure = stage.Resolve<GP::GamePlayDataState>()->Find("Stickman");
    Platform::GameObject* level = stage.Resolve<GP::GamePlaySystem>()->CurrentLevelObject();
    ASSERT_TRUE(figure && level);

    auto good = DrawAndCheckPicture(host, dir / "good.png");
    EXPECT_TRUE(good.pass) << good.why;
    EXPECT_GE(good.figurePixels, RagdollPuzzle::kMinFigurePixels);
    EXPECT_GT(good.levelPixels, good.figurePixels);
    EXPECT_LT(good.topColour, RagdollPuzzle::kMaxTopColour);
    EXPECT_TRUE(fs::file_size(dir / "good.png") > 0);
    EXPECT_FALSE(Platform::RenderSystem::Current()->Drawing());

    figure->SetActive(false);
    auto noFigure = DrawAndCheckPicture(host, dir / "no-figure.png");
    figure->SetActive(true);
    EXPECT_FALSE(noFigure.pass);
    EXPECT_EQ(noFigure.figurePixels, 0);
    EXPECT_NE(noFigure.why.find("the figure shows in 0 pixels"), std::string::npos) << noFigure.why;

    level->SetActive(false);
    auto noLevel = DrawAndCheckPicture(host, dir / "no-level.png");
    level->SetActive(true);
    EXPECT_FALSE(noLevel.pass);
    EXPECT_EQ(noLevel.levelPixels, 0);
    EXPECT_FALSE(noLevel.why.empty());

    // Put back, the frame passes again.
    EXPECT_TRUE(DrawAndCheckPicture(host, dir / "again.png").pass);
    fs::remove_all(dir);
}

}  // namespace
