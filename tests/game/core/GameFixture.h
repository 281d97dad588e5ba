/*
 * Boots an engine host for a test and lets the test drive the gameplay scene by hand. SetUp makes
 * the shared objects (signal bus, level table, game state), and the installer it registers hands
 * them to the project container, so a test changes through its own members what the game code
 * reads. The usual order is SetUp, LoadLevels, LoadGameplay, then Frames or RunUntil, and the
 * accessors that resolve from the scene container work once LoadGameplay has run. The test
 * behaviours append to one journal, which tests compare with the rows they loaded, and TearDown
 * releases what hangs on the host before the host itself.
 */
#pragma once
// A headless gameplay host for the game's tests: the engine host on its virtual clock with the
// framework's classes (not its root installer), content from tests/data/game/root, the real
// asset library, object pool and screen flow in the project context, the "Level" table filled from
// a CSV text the test gives, and a "2.Gameplay" scene whose container installs what the gameplay
// scene's installer installs of the runner. Test behaviours record what they ran into one journal
// with the frame and the source.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GameplayStage.h"
#include "features/Vesperin/Scripts/Debug/FeatureDummyLog.h"
#include "framework/Scripts/AssetLibrary/GameAssets.h"
#include "framework/Scripts/Installer/FrameworkSetup.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/SceneDirector.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/ScreenFlowInstaller.h"
#include "framework/Scripts/Utilities/LogService/LogService.h"
#include "framework/Scripts/Utilities/ObjectPool/ObjectPoolManager.h"
#include "game/Scripts/Blueprints/LevelBlueprint.h"
#include "game/Scripts/GameClasses.h"
#include "game/Scripts/Gameplay/Behaviour/BaseBehaviour.h"
#include "game/Scripts/Gameplay/GamePlaySystem.h"
#include "game/Scripts/Gameplay/PlayInstaller.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "game/Scripts/UserData/GameDataState.h"
#include "platform/async/Awaitables.h"
#include "platform/content/ContentCatalog.h"
#include "platform/content/ContentRoot.h"
#include "platform/content/ContentSystem.h"
#include "platform/core/Console.h"
#include "platform/core/Registry.h"
#include "platform/di/RegistryRecipe.h"
#include "platform/engine/Application.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/ProjectContext.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/host/EngineHost.h"

namespace GameTest {

namespace G = Game::Scripts;
namespace GP = Game::Scripts::Gameplay;
using Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager;
using Tovarin::Scripts::UIModule::ScreenFlow::Managers::SceneDirector;

// The static lives inside an inline function, so every source file that includes this header
// shares one list. It outlives a single test, which is why the fixtures clear it in both SetUp and
// TearDown.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// A null source is written as "-", so a row that runs without an object can still be compared as
// text.
inline std::string SourceName(Platform::GameObject* source) {
    return source ? source->Name() : "-";
}

// "record": notes "<value>@<frame>:<source>".
class RecordBehaviour : public GP::Behaviour::BaseBehaviour {
public:
    using BaseBehaviour::BaseBehaviour;
    std::string Id() const override { return "record"; }
    Platform::Task<> Execute(Platform::GameObject* source, std::string value) override {
        // For example, value "a" run at frame 5 without a source adds "a@5:-".
        Journal().push_back(value + "@" + std::to_string(Platform::Time::FrameCount()) + ":" +
                            SourceName(source));
        return Platform::Task<>::CompletedTask();
    }
};

// "chain": runs the chained row of this key's first starter row.
class ChainBehaviour : public GP::Behaviour::BaseBehaviour {
public:
    using BaseBehaviour::BaseBehaviour;
    std::string Id() const override { return "chain"; }
    Platform::Task<> Execute(Platform::GameObject*, std::string) override {
        // The returned task is already complete, so it says nothing about when the chained row
        // ends.
        DoPlayAction(RealtimeId());
        return Platform::Task<>::CompletedTask();
    }
};

// "boom": fails before its first wait; "late_boom" fails after one frame.
class BoomBehaviour : public GP::Behaviour::BaseBehaviour {
public:
    using BaseBehaviour::BaseBehaviour;
    std::string Id() const override { return "boom"; }
    Platform::Task<> Execute(Platform::GameObject*, std::string value) override {
        // There is no co_await or co_return here, so Execute is a plain function and the error
        // leaves the call itself, before any task exists.
        throw Platform::FormatError("bad value '" + value + "'");
    }
};
class LateBoomBehaviour : public GP::Behaviour::BaseBehaviour {
public:
    using BaseBehaviour::BaseBehaviour;
    std::string Id() const override { return "late_boom"; }
    // This one is a coroutine, so the error comes out through the task and not from the call. The
    // text is taken by value, which gives the coroutine its own copy to read after the wait; a
    // reference could be dangling by then.
    Platform::Task<> Execute(Platform::GameObject*, std::string value) override {
        co_await Platform::NextFrame();
        throw Platform::FormatError("bad value '" + value + "'");
    }
};

// A new test behaviour needs an entry here besides its class. CatalogueFixture passes this same
// function to its host, so an added entry reaches both fixtures.
inline void RegisterTestBehaviours(Platform::Registry& reg) {
    reg.SetModule("Tests");
    reg.Add<RecordBehaviour>("RecordBehaviour", "Tests.RecordBehaviour")
        .Base<GP::Behaviour::BaseBehaviour>()
        .Meta(Platform::BindingRecipe::Of<RecordBehaviour>());
    reg.Add<ChainBehaviour>("ChainBehaviour", "Tests.ChainBehaviour")
        .Base<GP::Behaviour::BaseBehaviour>()
        .Meta(Platform::BindingRecipe::Of<ChainBehaviour>());
    reg.Add<BoomBehaviour>("BoomBehaviour", "Tests.BoomBehaviour")
        .Base<GP::Behaviour::BaseBehaviour>()
        .Meta(Platform::BindingRecipe::Of<BoomBehaviour>());
    reg.Add<LateBoomBehaviour>("LateBoomBehaviour", "Tests.LateBoomBehaviour")
        .Base<GP::Behaviour::BaseBehaviour>()
        .Meta(Platform::BindingRecipe::Of<LateBoomBehaviour>());
}

// Names the twenty columns of a level row in order. The closing newline matters, because
// LoadLevels joins the rows straight onto this text.
inline const char* kLevelHeader =
    "Id,Icon,Order,LevelPrefab,ObjectLists,StartDelay,OnActionDelay,WinDelay,StarterId,"
    "StarterSourceId,StarterBehaviourActionId,StarterValue,DoBehaviourId,DoBehaviourSourceId,"
    "DoBehaviourActionId,DoBehaviourValue,WinBehaviourId,WinBehaviourSourceId,"
    "WinBehaviourActionId,WinBehaviourValue\n";

// Derived fixtures add classes through RegisterExtra and bindings through InstallProjectExtra.
// Both are called by way of SetUp, when the derived object is fully built, so their overrides take
// effect.
class GameFixture : public ::testing::Test {
protected:
    static std::filesystem::path Root() {
        return std::filesystem::path(RP_TEST_DATA_DIR) / "game" / "root";
    }

    void SetUp() override {
        Journal().clear();
        // Made anew each time: a test may tear down and set up again.
        bus = std::make_shared<Platform::SignalBus>();
        levels = std::make_shared<G::Blueprints::LevelBlueprint>();
        gameDataState = std::make_shared<G::UserData::GameDataState>();
        // The framework's classes and resets without its root installer: the project holds
        // only what this fixture binds.
        Platform::EngineHostOptions options = Platform::EngineHost::ForTests();
        options.contentRoot = Root();
        options.nullAudio = true;
        options.classLists.push_back(G::RegisterGameClasses);
        options.classLists.push_back(RegisterTestBehaviours);
        // The hook goes last in the list, behind the game's classes and the test behaviours.
        options.classLists.push_back([this](Platform::Registry& reg) { RegisterExtra(reg); });
        // The lambda captures this, so it reads the members when the installer runs and not when
        // it is added here. That matters for assets, which is still empty at this point and is
        // filled further down, before Start.
        options.installers.push_back([this](Platform::DiContainer& c) {
            c.Bind<Platform::SignalBus>().FromInstance(bus);
            // Exactly one of the two log services is bound, so code that asks for ILogService need
            // not know which one the test chose.
            if (silentLog)
                c.Bind<Tovarin::Scripts::Utilities::LogService::ILogService,
                       Vesperin::Scripts::Debug::FeatureDummyLog>()
                    .AsSingle();
            else
                c.Bind<Tovarin::Scripts::Utilities::LogService::ILogService,
                       Tovarin::Scripts::Utilities::LogService::LogService>()
                    .AsSingle();
            c.Bind<Tovarin::Scripts::AssetLibrary::IGameAssets>().FromInstance(assets);
            Tovarin::Scripts::UIModule::ScreenFlow::Managers::ScreenFlowInstaller::Install(c);
            c.Bind<G::Blueprints::LevelBlueprint>().FromInstance(levels);
            c.Bind<G::UserData::GameDataState>().FromInstance(gameDataState);
            // Runs after the fixture's own bindings, so an override can count on those being
            // registered already.
            InstallProjectExtra(c);
        });
        // The options are moved away here, so any change to them has to come before this line.
        host = std::make_unique<Platform::EngineHost>(
            Tovarin::Scripts::FrameworkHostOptions(std::move(options), false));
        // Both are plain pointers into objects the host owns and are valid only while the host
        // lives.
        app = &host->App();
        project = &host->Project();
        assets = std::make_shared<Tovarin::Scripts::AssetLibrary::GameAssets>();
        pool = std::make_unique<Tovarin::Scripts::Utilities::ObjectPool::ObjectPoolManager>();
        // Registered under the same name that LoadGameplay loads. The scene base is installed
        // first and the play installer adds its bindings on top of it.
        project->RegisterSceneInstaller("2.Gameplay",
                                        [](Platform::DiContainer& c, Platform::Scene& scene) {
                                            GameplayStage::InstallSceneBase(c, scene);
                                            GP::PlayInstaller::Install(c);
                                        });
        host->Start();
    }

    // The pool and the assets are made after the host and go before it. The bus, the table and the
    // game state stay with the fixture until the next SetUp replaces them.
    void TearDown() override {
        pool.reset();
        assets.reset();
        project = nullptr;
        app = nullptr;
        host.reset();
        Journal().clear();
    }

    virtual void RegisterExtra(Platform::Registry&) {}
    virtual void InstallProjectExtra(Platform::DiContainer&) {}

    // Fills the table object that is already bound in the project, so the container needs no new
    // binding. Call it before LoadGameplay when the runner needs the rows.
    void LoadLevels(const std::string& rows) {
        levels->Deserialize(std::string(kLevelHeader) + rows);
    }

    // Loads "2.Gameplay" (its container starts the runner) and returns the scene.
    Platform::Scene* LoadGameplay(const std::string& levelId) {
        // The level has to be chosen before the load, because the runner starts together with the
        // scene's container.
        gameDataState->CurrentLevel = levelId;
        // The scene is loaded through the application and not through SceneDirector, so the
        // director's static scene name is set by hand.
        SceneDirector::CurrentSceneName = "2.Gameplay";
        scene = app->Scenes().LoadScene("2.Gameplay");
        return scene;
    }
    // Needs a scene from LoadGameplay; before that the scene pointer is null and must not be
    // dereferenced.
    Platform::DiContainer& SceneContainer() { return *project->SceneContainer(*scene); }
    std::shared_ptr<GP::GamePlaySystem> Runner() {
        return SceneContainer().Resolve<GP::GamePlaySystem>();
    }
    std::shared_ptr<GP::GamePlayDataState> PlayState() {
        return SceneContainer().Resolve<GP::GamePlayDataState>();
    }
    Platform::SignalBus& SceneBus() { return *SceneContainer().Resolve<Platform::SignalBus>(); }
    // Resolved from the project container, so it works without a gameplay scene.
    std::shared_ptr<IScreenManager> Screens() {
        return project->Container().Resolve<IScreenManager>();
    }

    // Frames until `done` holds; the content worker gets the processor between frames.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 100000) {
        return GameplayStage::RunUntil(*host, done, maxFrames);
    }
    void Frames(int n) { app->RunFrames(n); }

    // Counts lines, not occurrences: a line that holds the fragment twice adds one. The level must
    // match too.
    size_t ConsoleLines(Platform::ConsoleLevel level, const std::string& fragment) const {
        size_t n = 0;
        for (const auto& line : console.Lines())
            if (line.level == level && line.text.find(fragment) != std::string::npos) ++n;
        return n;
    }

    // Declared ahead of the other members, so it is built before them and destroyed after them.
    Platform::ConsoleCapture console;
    // Set before SetUp: the log service of a player's device, which writes nothing.
    bool silentLog = false;
    std::unique_ptr<Platform::EngineHost> host;
    Platform::Application* app = nullptr;
    Platform::ProjectContext* project = nullptr;
    std::shared_ptr<Tovarin::Scripts::AssetLibrary::GameAssets> assets;
    std::unique_ptr<Tovarin::Scripts::Utilities::ObjectPool::ObjectPoolManager> pool;
    std::shared_ptr<Platform::SignalBus> bus;
    std::shared_ptr<G::Blueprints::LevelBlueprint> levels;
    std::shared_ptr<G::UserData::GameDataState> gameDataState;
    Platform::Scene* scene = nullptr;
};

}  // namespace GameTest
