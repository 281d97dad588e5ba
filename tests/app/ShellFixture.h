#pragma once
// The program as main() assembles it (project installer, scene installers, the real content),
// headless on the off-screen renderer at 540 x 960, with the player's data loaded and every
// table read, as the loading screen leaves them. PlayLevel loads "2.Gameplay" on a level and
// runs until the level is being played with the head-up display on top; a scripted pointer taps
// buttons by their place on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/GameHost.h"
#include "app/ProgramSetup.h"
#include "features/Vesperin/Scripts/LocalData/FeatureUserDataManager.h"
#include "framework/Scripts/Installer/FrameworkSetup.h"
#include "framework/Scripts/Quellspan/BlueprintControlFlow/BlueprintReaderManager.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/SceneDirector.h"
#include "game/Scripts/Blueprints/LevelBlueprint.h"
#include "game/Scripts/Gameplay/States/GameStateMachine.h"
#include "game/Scripts/Gameplay/States/GameStates.h"
#include "game/Scripts/Gameplay/States/WinState.h"
#include "game/Scripts/Gameplay/UI/GameplayScreens.h"
#include "game/Scripts/UserData/GameDataState.h"
#include "platform/content/Resources.h"
#include "platform/core/Console.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/input/PointerInput.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace ShellTest {

namespace GS = Game::Scripts::Gameplay::States;
namespace GUI = Game::Scripts::Gameplay::UI;
using Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager;
using Tovarin::Scripts::UIModule::ScreenFlow::Managers::SceneDirector;

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("rp-shell-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        Boot();
    }

    // The program started (again) on the test's data folder; with `memoryStore` off the player's
    // data is kept in the folder's store, so a second boot is a restart.
    void Boot() {
        GameHostOptions options = Platform::EngineHost::ForTests();
        options.memoryStore = memoryStore;
        options.offscreen = true;
        // The framework's statics (table layouts, the director's scene) start afresh per test.
        options.resets.push_back(Tovarin::Scripts::ResetFrameworkGlobals);
        options.dataDir = dir.string();
        host = std::make_unique<GameHost>(options);
        RagdollPuzzle::InstallProgram(*host);
        host->Start();
        auto load = Get<Vesperin::Scripts::LocalData::FeatureUserDataManager>()->LoadUserData();
        ASSERT_TRUE(RunUntil([&] { return load.IsCompleted(); }));
        load.GetResult();
        auto tables =
            Get<Quellspan::BlueprintControlFlow::BlueprintReaderManager>()->LoadBlueprint();
        ASSERT_TRUE(RunUntil([&] { return tables.IsCompleted(); }));
        tables.GetResult();
        pointer = std::make_unique<Platform::ScriptedPointer>(*Platform::PointerInput::Current());
    }

    void Restart() {
        pointer.reset();
        host.reset();
        Boot();
    }

    // The next-level rules need a second level, of Order 2: the shipped one, or one on the first
    // level's prefab.
    void AddSecondLevel() {
        auto levels = Get<Game::Scripts::Blueprints::LevelBlueprint>();
        if (levels->Find("2")) return;
        std::string csv = Platform::Resources::LoadText("BlueprintData/Level").value_or("");
        if (!csv.empty() && csv.back() != '\n') csv += '\n';
        csv += "2,,2,levels/level01,,0,,,,,,,,,,,,,,\n";
        levels->Deserialize(csv);
        ASSERT_NE(levels->Find("2"), nullptr);
    }

    void TearDown() override {
        pointer.reset();
        host.reset();
        std::filesystem::remove_all(dir);
    }

    template <class T>
    std::shared_ptr<T> Get() {
        return host->Container().Resolve<T>();
    }
    Platform::DiContainer& SceneContainer() {
        return *host->Project().SceneContainer(*host->App().Scenes().GetActiveScene());
    }
    Platform::SignalBus& SceneBus() { return *SceneContainer().Resolve<Platform::SignalBus>(); }
    std::shared_ptr<IScreenManager> Screens() { return Get<IScreenManager>(); }
    template <class T>
    T* Top() {
        return dynamic_cast<T*>(Screens()->CurrentActiveScreen().Value().get());
    }
    std::shared_ptr<GS::GameStateMachine> Machine() {
        return SceneContainer().Resolve<GS::GameStateMachine>();
    }
    template <class S>
    bool InState() {
        auto machine = Machine();
        return machine && dynamic_cast<S*>(machine->CurrentFeatureGameState().get());
    }

    // Frames until `done` holds; screens and levels load on the content worker, which a loaded
    // machine can keep off the processor for many frames, so the cap is generous.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 20000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            host->RunFrames(1);
            std::this_thread::yield();
        }
        return done();
    }
    void Frames(int n) { host->RunFrames(n); }
    // Frames until `seconds` of scaled game time have passed.
    void Seconds(double seconds) {
        const double end = Platform::Time::TimeSinceStart() + seconds;
        while (Platform::Time::TimeSinceStart() < end) Frames(1);
    }

    // Loads "2.Gameplay" on `level` and plays until the level is set up under the head-up
    // display.
    void PlayLevel(const std::string& level) {
        Get<Game::Scripts::UserData::GameDataState>()->CurrentLevel = level;
        auto load = Get<SceneDirector>()->LoadSingleSceneAsync("2.Gameplay");
        ASSERT_TRUE(RunUntil([&] { return load.IsCompleted(); }));
        load.GetResult();
        ASSERT_TRUE(RunUntil([&] {
            return InState<GS::PlayingState>() && Top<GUI::GameSceneUIPresenter>() &&
                   Top<GUI::GameSceneUIPresenter>()->ScreenView();
        })) << "level "
            << level << " did not start";
        // The display's own input block (500 ms) ends and the level's starter rows (which load
        // and spawn their props on the content worker) are done.
        Seconds(1.5);
    }

    // The centre of the named object of the view on top, in screen pixels.
    Platform::Vector2 CenterOf(Platform::GameObject* root, const std::string& name) {
        auto* found = root->GetTransform()->Find(name);
        EXPECT_NE(found, nullptr) << name;
        if (!found) return {};
        auto* ui = Platform::UiSystem::Current();
        ui->UpdateLayout();
        auto rect = ui->ScreenRect(found->GetGameObject()->GetComponent<Platform::RectTransform>());
        EXPECT_TRUE(rect.has_value()) << name;
        return rect ? rect->Center() : Platform::Vector2{};
    }
    void Tap(Platform::Vector2 at) {
        pointer->Press(at);
        Frames(1);
        pointer->Release(at);
        Frames(1);
    }

    std::shared_ptr<Platform::Texture2D> Screenshot(const std::string& name) {
        Frames(1);
        auto image = host->Sdl()->ReadPixels();
        std::filesystem::path out = std::filesystem::path(RP_SOURCE_DIR) / "build" / name;
        std::filesystem::create_directories(out.parent_path());
        image->SavePng(out);
        return image;
    }

    size_t Lines(const std::string& fragment) const {
        size_t n = 0;
        for (const auto& line : console.Lines())
            if (line.text.find(fragment) != std::string::npos) ++n;
        return n;
    }

    bool memoryStore = true;
    Platform::ConsoleCapture console;
    std::filesystem::path dir;
    std::unique_ptr<GameHost> host;
    std::unique_ptr<Platform::ScriptedPointer> pointer;
};

}  // namespace ShellTest
