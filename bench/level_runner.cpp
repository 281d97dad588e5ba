// Setting up a level of 200 objects and 40 starter rows through the level runner (its "Level"
// row lookup, the prefab's spawn from a new object pool, the level controller's presenter, the
// id registration and the starter timers), against instantiating the same prefab alone, in one
// run. Both sides start from the prefab already loaded in the asset library, as a level does
// when the level list preloaded it; the clean-up between iterations is not timed.
//
// The host is the program itself, started up to its home screen and then in its gameplay scene,
// on a copy of the shipped content that holds the generated level too.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/ProgramSetup.h"
#include "framework/Scripts/AssetLibrary/IGameAssets.h"
#include "framework/Scripts/Utilities/ObjectPool/ObjectPoolManager.h"
#include "game/Scripts/Blueprints/LevelBlueprint.h"
#include "game/Scripts/Gameplay/GameConstants.h"
#include "game/Scripts/Gameplay/GamePlayDataState.h"
#include "game/Scripts/Gameplay/GamePlaySystem.h"
#include "game/Scripts/UserData/GameDataState.h"
#include "platform/content/ContentRoot.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/host/EngineHost.h"

namespace {

namespace fs = std::filesystem;
namespace G = Game::Scripts;
namespace GP = Game::Scripts::Gameplay;
using Json = nlohmann::ordered_json;
using Platform::GameObject;

constexpr int kObjects = 200;
constexpr int kRows = 40;
const char* kLevelKey = "levels/bench_level";

// 200 objects: the root (with the level controller's view) and 19 groups of 10 props under it,
// each prop with an object id and a sprite, every fourth a dynamic body with a box.
Json LevelPrefab() {
    Json root = {
        {"name", "BenchLevel"},
        {"components",
         Json::array({{{"type", "MappingObjectFromBlueprint"}, {"fields", {{"ObjectId", "Root"}}}},
                      {{"type", "LevelControllerView"}}})}};
    Json groups = Json::array();
    int made = 1;
    for (int g = 0; made < kObjects; ++g) {
        Json group = {{"name", "Group" + std::to_string(g)},
                      {"transform", {{"position", {g % 5 * 3.0 - 6, g / 5 * 3.0 - 6}}}},
                      {"components", Json::array()},
                      {"children", Json::array()}};
        ++made;
        for (int i = 0; i < 10 && made < kObjects; ++i, ++made) {
            Json components = Json::array({{{"type", "MappingObjectFromBlueprint"},
                                            {"fields", {{"ObjectId", "O" + std::to_string(made)}}}},
                                           {{"type", "SpriteRenderer"}}});
            if (made % 4 == 0) {
                components.push_back({{"type", "Rigidbody2D"}});
                components.push_back(
                    {{"type", "BoxCollider2D"}, {"fields", {{"size", {{"x", 0.5}, {"y", 0.5}}}}}});
            }
            group["children"].push_back({{"name", "Prop" + std::to_string(made)},
                                         {"transform", {{"position", {i * 0.6, 0}}}},
                                         {"components", components}});
        }
        groups.push_back(group);
    }
    root["children"] = groups;
    return root;
}

// Level 1 with its 40 starter rows on the props; their delays are long, so none runs.
std::string LevelTable() {
    std::string table =
        "Id,Icon,Order,LevelPrefab,ObjectLists,StartDelay,OnActionDelay,WinDelay,StarterId,"
        "StarterSourceId,StarterBehaviourActionId,StarterValue,DoBehaviourId,"
        "DoBehaviourSourceId,DoBehaviourActionId,DoBehaviourValue,WinBehaviourId,"
        "WinBehaviourSourceId,WinBehaviourActionId,WinBehaviourValue\n";
    for (int r = 0; r < kRows; ++r) {
        const std::string lead = r == 0 ? "1,icons/l1,1," + std::string(kLevelKey) : ",,,";
        table += lead + ",,1000,,,s" + std::to_string(r) + ",O" + std::to_string(r * 4 + 2) +
                 ",set_active,false,,,,,,,,\n";
    }
    return table;
}

// The shipped content with the generated level beside the game's own.
fs::path Content() {
    struct Folder {
        fs::path path;
        ~Folder() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    };
    static const Folder folder{[] {
        const fs::path shipped = Platform::ContentRoot::Get();
        const fs::path out =
            fs::temp_directory_path() / ("rp-bench-level-" + std::to_string(::getpid()));
        fs::remove_all(out);
        fs::copy(shipped, out, fs::copy_options::recursive);
        std::ofstream(out / (std::string(kLevelKey) + ".json")) << LevelPrefab().dump(1);
        return out;
    }()};
    return folder.path;
}

struct Stage {
    std::unique_ptr<Platform::EngineHost> host;
    Platform::DiContainer* scene = nullptr;
    std::shared_ptr<GameObject> levelTemplate;

    Stage() {
        Platform::EngineHostOptions options = Platform::EngineHost::ForTests();
        options.contentRoot = Content();
        host = std::make_unique<Platform::EngineHost>(options);
        // The way a player comes: the program's start up to the home screen, then the level.
        RagdollPuzzle::InstallProgram(*host);
        RagdollPuzzle::StartProgram(*host);
        for (int f = 0; f < 20000 && !RagdollPuzzle::IsMainSceneInteractive(*host); ++f) {
            host->RunFrames(1);
            std::this_thread::yield();
        }
        if (!RagdollPuzzle::IsMainSceneInteractive(*host))
            throw std::runtime_error("the start did not reach the home screen");
        host->Container().Resolve<G::Blueprints::LevelBlueprint>()->Deserialize(LevelTable());
        host->Container().Resolve<G::UserData::GameDataState>()->CurrentLevel = "1";
        auto assets = host->Container().Resolve<Tovarin::Scripts::AssetLibrary::IGameAssets>();
        levelTemplate = assets->ForceLoadAsset<GameObject>(kLevelKey, false);
        if (!levelTemplate) throw std::runtime_error("the bench level did not load");
        Platform::Scene* loaded = host->App().Scenes().LoadScene(GP::GameConstants::Gameplay);
        if (!loaded) throw std::runtime_error("the gameplay scene did not load");
        scene = host->Project().SceneContainer(*loaded);
        // The scene's own runner sets the level up once; then its copy goes, as it would with
        // its scene, so every timed set-up makes the level's pool anew.
        for (int f = 0; f < 20000 && !Pools().FindPool(levelTemplate.get()); ++f) {
            host->RunFrames(1);
            std::this_thread::yield();
        }
        if (!Pools().FindPool(levelTemplate.get()))
            throw std::runtime_error("the gameplay scene did not set the level up");
        Pools().CleanUpAll(levelTemplate.get());
        host->RunFrames(1);
    }
    static Tovarin::Scripts::Utilities::ObjectPool::ObjectPoolManager& Pools() {
        return *Tovarin::Scripts::Utilities::ObjectPool::ObjectPoolManager::Instance();
    }
};

// One program start for both sides (a second start in one process is no part of the game).
Stage& TheStage() {
    static Stage stage;
    return stage;
}

void BM_LevelSetUp(benchmark::State& state) {
    Stage& stage = TheStage();
    long frames = 0;
    for (auto _ : state) {
        auto runner = stage.scene->Instantiate<GP::GamePlaySystem>();
        auto setUp = runner->SetUpGame();
        // The prefab is loaded already: the set-up finishes without a frame.
        while (!setUp.IsCompleted()) {
            stage.host->RunFrames(1);
            ++frames;
        }
        state.PauseTiming();
        if (!runner->CurrentLevelObject() ||
            !stage.scene->Resolve<GP::GamePlayDataState>()->Find("O2")) {
            state.SkipWithError("the level was not set up");
            break;
        }
        runner->Dispose();
        runner.reset();
        Stage::Pools().CleanUpAll(stage.levelTemplate.get());
        stage.host->RunFrames(1);
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_LevelSetUp)->Unit(benchmark::kMicrosecond);

void BM_PrefabInstantiateAlone(benchmark::State& state) {
    Stage& stage = TheStage();
    for (auto _ : state) {
        GameObject* copy = Platform::Object::Instantiate(stage.levelTemplate.get());
        state.PauseTiming();
        Platform::Object::Destroy(copy);
        stage.host->RunFrames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrefabInstantiateAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
