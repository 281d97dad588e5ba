// The player's road through the real program start, headless on the off-screen renderer with the
// program's own store in a data folder: the loading screen, the home screen, the level list, level
// 1 played by its recorded solution, the win sequence, the win popup's next button, the next level
// in order; then a second start on the same data resumes at that level, and the head-up display's
// home button leads back to a home screen that takes taps. Every step is a tap on a button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/GameHost.h"
#include "app/LevelReplay.h"
#include "app/ProgramSetup.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "game/Scripts/Gameplay/Services/SceneTransitionService.h"
#include "game/Scripts/Gameplay/States/GameStateMachine.h"
#include "game/Scripts/Gameplay/States/GameStates.h"
#include "game/Scripts/Gameplay/States/WinState.h"
#include "game/Scripts/Gameplay/UI/GameplayScreens.h"
#include "game/Scripts/Scene/LoadingScreenPresenter.h"
#include "game/Scripts/UI/LevelItemPresenter.h"
#include "game/Scripts/UI/MainScreenPresenter.h"
#include "game/Scripts/UI/RagDollMainScreenPresenter.h"
#include "game/Scripts/UserData/GameDataState.h"
#include "game/Scripts/UserData/GameProgressDataController.h"
#include "platform/core/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/input/PointerInput.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace {

namespace GS = Game::Scripts::Gameplay::States;
namespace GUI = Game::Scripts::Gameplay::UI;
using Game::Scripts::UI::MainScreenPresenter;
using Game::Scripts::UI::RagDollMainScreenPresenter;
using Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager;

class PlayerRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("rp-player-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        // The shipped content, with level 10 ordered right after level 1 (the levels between
        // are not built yet, and "next" leads to the level of the next Order).
        content = dir / "content";
        std::filesystem::create_directories(dir);
        std::filesystem::copy(std::filesystem::path(RP_SOURCE_DIR) / "content", content,
                              std::filesystem::copy_options::recursive);
        const auto table = content / "Resources/BlueprintData/Level.csv";
        std::string csv;
        {
            std::ifstream in(table, std::ios::binary);
            csv.assign(std::istreambuf_iterator<char>(in), {});
        }
        const std::string row = "\n10,icons/level10,10,";
        const auto at = csv.find(row);
        ASSERT_NE(at, std::string::npos);
        csv.replace(at, row.size(), "\n10,icons/level10,2,");
        std::ofstream(table, std::ios::binary) << csv;
    }
    void TearDown() override {
        if (HasFailure())
            for (const auto& line : console.Lines())
                std::fprintf(stderr, "%s\n", line.text.c_str());
        host.reset();
        std::filesystem::remove_all(dir);
    }

    // A start of the program as main() makes it (its SQLite store in the data folder).
    void Start() {
        GameHostOptions options;
        options.headless = true;
        options.offscreen = true;
        options.nullAudio = true;
        options.dataDir = (dir / "data").string();
        options.contentRoot = content;
        host = std::make_unique<GameHost>(options);
        RagdollPuzzle::InstallProgram(*host);
        RagdollPuzzle::StartProgram(*host);
    }

    bool RunUntil(const std::function<bool()>& done, int frames = 3000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            host->RunFrames(1);
            std::this_thread::yield();
        }
        return done();
    }
    std::string ActiveScene() {
        auto* scene = host->App().Scenes().GetActiveScene();
        return scene ? scene->Name() : "";
    }
    Platform::DiContainer* SceneContainer() {
        auto* scene = host->App().Scenes().GetActiveScene();
        return scene ? host->Project().SceneContainer(*scene) : nullptr;
    }
    template <class T>
    std::shared_ptr<T> Top() {
        auto screens = host->Container().Resolve<IScreenManager>();
        return std::dynamic_pointer_cast<T>(screens->CurrentActiveScreen().Value());
    }
    std::shared_ptr<GS::GameStateMachine> Machine() {
        auto* c = ActiveScene() == "2.Gameplay" ? SceneContainer() : nullptr;
        return c ? c->TryResolve<GS::GameStateMachine>() : nullptr;
    }
    template <class S>
    bool InState() {
        auto machine = Machine();
        return machine && dynamic_cast<S*>(machine->CurrentFeatureGameState().get());
    }
    std::string CurrentLevel() {
        return host->Container().Resolve<Game::Scripts::UserData::GameDataState>()->CurrentLevel;
    }

    void Tap(Platform::GameObject* object) {
        ASSERT_NE(object, nullptr);
        // A screen's intro animation holds input off until it ends.
        ASSERT_TRUE(RunUntil([] { return Platform::EventSystem::Current() != nullptr; }));
        auto* ui = Platform::UiSystem::Current();
        ui->UpdateLayout();
        auto rect = ui->ScreenRect(object->GetComponent<Platform::RectTransform>());
        ASSERT_TRUE(rect.has_value()) << object->Name() << " is not drawn";
        Platform::ScriptedPointer pointer(*Platform::PointerInput::Current());
        pointer.Press(rect->Center());
        host->RunFrames(2);
        pointer.Release(rect->Center());
        host->RunFrames(2);
    }
    void TapChild(Platform::GameObject* root, const std::string& path) {
        ASSERT_NE(root, nullptr);
        auto* found = root->GetTransform()->Find(path);
        ASSERT_NE(found, nullptr) << path;
        Tap(found->GetGameObject());
    }

    // The home screen on top, taking taps.
    std::shared_ptr<MainScreenPresenter> Home() {
        EXPECT_TRUE(RunUntil([&] { return RagdollPuzzle::IsMainSceneInteractive(*host); }))
            << "active scene " << ActiveScene();
        return Top<MainScreenPresenter>();
    }
    // The gameplay scene on `level`, being played under the head-up display.
    bool Playing(const std::string& level) {
        return RunUntil([&] {
            return CurrentLevel() == level && InState<GS::PlayingState>() &&
                   Top<GUI::GameSceneUIPresenter>() && Top<GUI::GameSceneUIPresenter>()->View();
        });
    }

    Platform::ConsoleCapture console;
    std::filesystem::path dir;
    std::filesystem::path content;
    std::unique_ptr<GameHost> host;
};

TEST_F(PlayerRoadTest, FromTheStartThroughLevelOneToTheNextLevelAndAStartAgainResumesThere) {
    Start();
    ASSERT_EQ(ActiveScene(), "0.LoadingScene");
    // The loading bar while the start-up tasks run.
    std::vector<float> bar;
    ASSERT_TRUE(RunUntil([&] {
        if (auto* c = SceneContainer())
            if (auto loading = c->TryResolve<Game::Scripts::Scene::LoadingScreenPresenter>())
                if (loading->View() && loading->View()->LoadingSlider.Get())
                    bar.push_back(loading->View()->LoadingSlider->Value());
        return ActiveScene() == "1.MainScene";
    }));
    ASSERT_GT(bar.size(), 10u);
    for (size_t i = 1; i < bar.size(); ++i) ASSERT_GE(bar[i], bar[i - 1]) << "frame " << i;

    auto home = Home();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->View()->txtLevelItemView->GetText(), "level 1") << "a new player's level";
    Tap(home->View()->showList->GetGameObject());
    std::shared_ptr<RagDollMainScreenPresenter> list;
    ASSERT_TRUE(RunUntil([&] {
        list = Top<RagDollMainScreenPresenter>();
        return list && list->View() && !list->View()->levelAdapter->VisibleHolders().empty();
    }));
    host->RunFrames(20);  // the list's opening animation
    Platform::GameObject* levelOne = nullptr;
    for (auto* holder : list->View()->levelAdapter->VisibleHolders()) {
        const int index = holder->ItemIndex();
        if (index < 0 || index >= static_cast<int>(list->LevelItemModels().size())) continue;
        if (list->LevelItemModels()[index].LevelRecord->Id != "1") continue;
        if (auto* cell =
                holder->GetGameObject()->GetComponentInChildren<Game::Scripts::UI::LevelItemView>(
                    true))
            levelOne = cell->btnSelectLevel->GetGameObject();
    }
    Tap(levelOne);
    // The solution's frames count from when the player can touch the level: the scene's fade
    // has gone (it covers the level while the level loads).
    ASSERT_TRUE(Playing("1"));
    auto fade =
        host->Container().Resolve<Game::Scripts::Gameplay::Services::SceneTransitionService>();
    ASSERT_TRUE(RunUntil([&] { return !fade->IsRunning(); }));

    auto solution = RagdollPuzzle::LoadSolution(content / "Solutions/level01.json");
    auto played = RagdollPuzzle::PlayActiveLevel(*host, &solution, solution.killBy);
    ASSERT_TRUE(played.started);
    ASSERT_TRUE(played.killed) << "not killed by frame " << played.frameReached;
    ASSERT_TRUE(RunUntil([&] { return InState<GS::WinState>(); }));
    auto progress =
        host->Container().Resolve<Game::Scripts::UserData::GameProgressDataController>();
    EXPECT_EQ(progress->Data->CountWinLevel, 1);

    std::shared_ptr<GUI::WinPopupPresenter> win;
    ASSERT_TRUE(RunUntil([&] { return (win = Top<GUI::WinPopupPresenter>()) != nullptr; }));
    host->RunFrames(20);  // the popup's opening animation
    ASSERT_NE(win->View(), nullptr);
    ASSERT_NE(win->View()->rawImage.Get(), nullptr);
    EXPECT_NE(win->View()->rawImage->GetTexture(), nullptr) << "the kill snapshot";
    const void* firstMachine = Machine().get();
    TapChild(win->View()->GetGameObject(), "Panel/nextLevelButton");

    ASSERT_TRUE(Playing("10")) << "level " << CurrentLevel() << " in " << ActiveScene();
    EXPECT_NE(Machine().get(), firstMachine) << "the gameplay scene was loaded again";
    EXPECT_TRUE(progress->Data->LevelUnlocked["10"]);
    progress.reset();
    win.reset();
    list.reset();
    home.reset();
    host.reset();

    // A second start on the same data resumes at level 10.
    Start();
    home = Home();
    ASSERT_NE(home, nullptr);
    // The home screen names a level by its place in the order.
    EXPECT_EQ(home->View()->txtLevelItemView->GetText(), "level 2");
    Tap(home->View()->playMaxButton->GetGameObject());
    ASSERT_TRUE(Playing("10"));

    // The head-up display's home button leaves the level for a home screen that takes taps.
    host->RunFrames(40);  // the display's own input block
    auto hud = Top<GUI::GameSceneUIPresenter>();
    ASSERT_NE(hud, nullptr);
    TapChild(hud->View()->GetGameObject(), "TopBar/homeButton");
    hud.reset();
    home = Home();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(ActiveScene(), "1.MainScene");
    EXPECT_EQ(home->View()->txtLevelItemView->GetText(), "level 2");
}

}  // namespace
