#pragma once
// One small level per script, played the way the game plays it: the framework booted by its
// root installer, a "2.Gameplay" scene whose container installs the level runner, the
// behaviours, the events and the input systems, and the level's record from
// tests/data/launchers/Level.csv (its rows tag the prop, the blast and the figure). The level
// runs headless on the virtual clock (60 frames a second); real time is a fake that the test
// moves one frame's worth per frame unless told otherwise. Input goes through the tap and drag
// systems with the scripted pointer. Sounds are recorded by row clip ("Sound13" for row "13").
//
// Each level holds the game's stick figure (the shipped prefab, bound by the level's
// "set_stickman" row to the scene's figure handler); `kills` counts RagdollKilledSignal. The
// content root is assembled once per run under the build tree: the launcher data plus the
// figure's shipped files, so the figure is always the game's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../core/GameplayStage.h"
#include "framework/Scripts/Models/SoundSetting.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/SceneDirector.h"
#include "game/Scripts/Blueprints/GameTables.h"
#include "game/Scripts/Blueprints/LevelBlueprint.h"
#include "game/Scripts/Gameplay/Agent/AgentHandler.h"
#include "game/Scripts/Gameplay/Components/LevelComponents.h"
#include "game/Scripts/Gameplay/GamePlayDataState.h"
#include "game/Scripts/Gameplay/Input/InputSystems.h"
#include "game/Scripts/Gameplay/PlayInstaller.h"
#include "game/Scripts/Gameplay/Services/SoundServices.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "game/Scripts/UserData/GameDataState.h"
#include "platform/core/Console.h"
#include "platform/core/Random.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/host/EngineHost.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

namespace LauncherTest {

namespace G = Game::Scripts;
namespace GP = Game::Scripts::Gameplay;
namespace S = Game::Scripts::Signal;
using Platform::GameObject;
using Platform::Vector3;

// Records the sound effects asked for, by clip name.
class RecordingAudio : public GameplayStage::QuietAudio {
public:
    std::vector<std::string> played;  // "<clip>" or "<clip>:loop"
    int stops = 0;                    // calls to stop every sound effect
    void PlaySound(const std::string& name, Platform::AudioSource*) override {
        played.push_back(name);
    }
    void PlaySound(const std::string& name, bool isLoop, float, float, bool) override {
        played.push_back(isLoop ? name + ":loop" : name);
    }
    void StopAllSound() override { ++stops; }
    float GetPlayListTime() override { return -1; }
};

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class LevelScriptFixture : public ::testing::Test {
protected:
    static std::filesystem::path Source() {
        return std::filesystem::path(RP_TEST_DATA_DIR) / "launchers";
    }
    // tests/data/launchers with the figure's files from content/ and their catalog entries, in
    // a folder of this process (test programs run side by side) removed when it ends.
    static std::filesystem::path Data() {
        namespace fs = std::filesystem;
        struct Folder {
            fs::path path;
            ~Folder() {
                std::error_code ignored;
                fs::remove_all(path, ignored);
            }
        };
        static const Folder folder{[] {
            const fs::path out = fs::path(RP_BUILD_DIR) / "test-content" /
                                 ("launchers-" + std::to_string(::getpid()));
            const fs::path shipped = fs::path(RP_SOURCE_DIR) / "content";
            fs::remove_all(out);
            fs::create_directories(out);
            fs::copy(Source(), out, fs::copy_options::recursive);
            const char* files[] = {"Prefabs/Stickman.json", "Prefabs/Figure/WaterDrop.json",
                                   "Prefabs/Figure/DizzyEffect.json", "Skeletons/Stickman.json",
                                   "Materials/BouncinessPlayer.json"};
            for (const char* file : files) {
                fs::create_directories((out / file).parent_path());
                fs::copy_file(shipped / file, out / file, fs::copy_options::overwrite_existing);
            }
            auto catalog = nlohmann::json::parse(ReadText(Source() / "catalog.json"));
            const auto game = nlohmann::json::parse(ReadText(shipped / "catalog.json"));
            for (const auto& entry : game["entries"]) {
                const auto key = entry.value("key", "");
                if (key == "prefabs/stickman" || key == "WaterDrop" || key == "Dizzy Effect" ||
                    key == "BouncinessPlayer")
                    catalog["entries"].push_back(entry);
            }
            std::ofstream(out / "catalog.json") << catalog.dump(2);
            return out;
        }()};
        return folder.path;
    }

    // Pixels for the picture tests.
    virtual bool Offscreen() const { return false; }

    void SetUp() override {
        GameplayStage::ProjectState state;
        state.gameDataState = gameDataState;
        Platform::EngineHostOptions options = GameplayStage::HostOptions(Data(), state);
        options.offscreen = Offscreen();
        host = std::make_unique<Platform::EngineHost>(options);
        host->Project().RegisterSceneInstaller(
            "2.Gameplay", [this](Platform::DiContainer& c, Platform::Scene& scene) {
                GameplayStage::InstallSceneBase(c, scene);
                c.Bind<GP::Services::SoundServices>().FromInstance(
                    std::make_shared<GP::Services::SoundServices>(
                        sounds, audio, c.Resolve<Platform::SignalBus>(),
                        std::make_shared<Tovarin::Scripts::Models::SoundSetting>()));
                c.BindInterfacesAndSelfTo<GP::AgentHandler>().AsCached().NonLazy();
                GP::PlayInstaller::Install(c);
                GP::Input::InstallInputSystems(c);
            });
        host->Start();
        host->App().GetClocks().SetRealTimeSource([this] { return realTime; });
        auto levels = host->Container().Resolve<G::Blueprints::LevelBlueprint>();
        levels->Deserialize(ReadText(Data() / "Level.csv"));
        sounds->Deserialize(ReadText(Data() / "CommonSound.csv"));
        auto misc = host->Container().Resolve<G::Blueprints::MiscParamBlueprint>();
        misc->TapThreshold = 0.3f;
        misc->HeadScaleAmount = 1.2f;
        misc->HeadScaleDuration = 0.3f;
        Platform::Random::InitState(7);
    }

    void TearDown() override {
        pointer.reset();
        host.reset();
        Tovarin::Scripts::UIModule::ScreenFlow::Managers::SceneDirector::CurrentSceneName.clear();
    }

    // Loads the gameplay scene on level `id` and runs until its rows have tagged everything.
    void Play(int id) {
        gameDataState->CurrentLevel = std::to_string(id);
        Tovarin::Scripts::UIModule::ScreenFlow::Managers::SceneDirector::CurrentSceneName =
            "2.Gameplay";
        scene = host->App().Scenes().LoadScene("2.Gameplay");
        ASSERT_NE(scene, nullptr);
        pointer = std::make_unique<Platform::ScriptedPointer>(*Platform::PointerInput::Current());
        bool loaded = false;
        Bus().Subscribe<S::LoadGameCompleteSignal>([&loaded] { loaded = true; });
        Bus().Subscribe<S::HiddenUISignal>([this] { ++hidden; });
        Bus().Subscribe<S::UnHiddenUISignal>([this] { ++unhidden; });
        // The prefab loads on a worker: give it the processor between frames.
        ASSERT_TRUE(RunUntil([&loaded] { return loaded; })) << "the level did not load";
        Frames(3);  // the starter rows run in a later pass
        // The head-up display (its view loads on the worker too) keeps UI input off for a
        // moment after it opens.
        ASSERT_TRUE(RunUntil([] { return Platform::EventSystem::Current() != nullptr; }));
        Bus().Subscribe<S::RagdollKilledSignal>([this] { ++kills; });
        // The figure's bones are made once its rag-doll is active and its head effects and
        // material have loaded; then it settles.
        ASSERT_TRUE(RunUntil([this] { return Agent()->BonesReady(); }));
        Frames(30);
        ASSERT_EQ(kills, 0);
        ASSERT_FALSE(PlayState()->IsGamePause);
        errorsBefore = console.Lines().size();
    }

    static bool Tagged(GameObject* go, const std::string& tag) {
        auto* tags = go ? go->GetComponentInParent<GP::ComponentTag>() : nullptr;
        return tags && tags->HasTag(tag);
    }

    Platform::DiContainer& Scene() { return *host->Project().SceneContainer(*scene); }
    std::shared_ptr<GP::AgentHandler> Agent() { return Scene().Resolve<GP::AgentHandler>(); }
    Platform::SignalBus& Bus() { return *Scene().Resolve<Platform::SignalBus>(); }
    std::shared_ptr<GP::GamePlayDataState> PlayState() {
        return Scene().Resolve<GP::GamePlayDataState>();
    }
    GameObject* Object(const std::string& id) { return PlayState()->Get(id); }
    template <class C>
    C* Script(const std::string& id) {
        auto* go = Object(id);
        return go ? go->GetComponent<C>() : nullptr;
    }
    Platform::Rigidbody2D* Body(const std::string& id) {
        return Object(id)->GetComponent<Platform::Rigidbody2D>();
    }
    Vector3 At(const std::string& id) { return Object(id)->GetTransform()->Position(); }

    Platform::Camera* Cam() {
        return GameObject::Find("UICamera")->GetComponent<Platform::Camera>();
    }
    Platform::Vector2 Screen(Vector3 world) {
        auto s = Cam()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    void Tap(Vector3 world) {
        pointer->Press(Screen(world));
        Frames(1);
        pointer->Release();
        Frames(1);
    }
    void TapObject(const std::string& id) { Tap(At(id)); }
    // Presses at `from`, moves to `to` over a few frames and releases there.
    void Drag(Vector3 from, Vector3 to, int steps = 5) {
        pointer->Press(Screen(from));
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            pointer->MoveTo(Screen(from + (to - from) * t));
            Frames(1);
        }
        pointer->Release();
        Frames(1);
    }

    // Frames until `done` holds, yielding so the content worker, which a loaded machine can
    // keep off the processor for many frames, gets to run.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 100000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1);
            std::this_thread::yield();
        }
        return done();
    }
    // Frames of 1/60 s; real time moves with them unless `realTimeFrozen`.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (!realTimeFrozen) realTime += 1.0 / 60.0;
            host->RunFrames(1);
        }
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    int Played(const std::string& clip) const {
        return static_cast<int>(std::count(audio->played.begin(), audio->played.end(), clip));
    }

    // Error lines written since the level loaded.
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        const auto& lines = console.Lines();
        for (size_t i = errorsBefore; i < lines.size(); ++i)
            if (lines[i].level == Platform::ConsoleLevel::Error) errors.push_back(lines[i].text);
        return errors;
    }

    Platform::ConsoleCapture console;
    std::shared_ptr<G::UserData::GameDataState> gameDataState =
        std::make_shared<G::UserData::GameDataState>();
    std::shared_ptr<G::Blueprints::SoundBlueprint> sounds =
        std::make_shared<G::Blueprints::SoundBlueprint>();
    std::shared_ptr<RecordingAudio> audio = std::make_shared<RecordingAudio>();
    std::unique_ptr<Platform::EngineHost> host;
    std::unique_ptr<Platform::ScriptedPointer> pointer;
    Platform::Scene* scene = nullptr;
    double realTime = 0;
    bool realTimeFrozen = false;
    int kills = 0;
    size_t errorsBefore = 0;
    int hidden = 0;
    int unhidden = 0;
};

}  // namespace LauncherTest
