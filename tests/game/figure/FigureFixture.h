#pragma once
// The stick figure on the platform host: the shipped content (the figure prefab, its effects
// and material, the "FigureStage" scene with a camera at orthographic size 10.8 and a floor
// whose top is at y -8), the framework booted by its root installer, the feature and game
// classes, and a stage container that binds what the gameplay scene binds of the figure: the
// gameplay signals, the per-level state, every behaviour with the dispatcher, every event, the
// input systems and the figure's handler. Random draws come from a fixed seed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../core/GameplayStage.h"
#include "framework/Scripts/Utilities/AudioService/IAudioService.h"
#include "game/Scripts/Blueprints/GameTables.h"
#include "game/Scripts/Gameplay/Agent/AgentHandler.h"
#include "game/Scripts/Gameplay/Agent/PhysicsMaterialAsset.h"
#include "game/Scripts/Gameplay/Behaviour/BehaviourSystem.h"
#include "game/Scripts/Gameplay/Components/LevelComponents.h"
#include "game/Scripts/Gameplay/GamePlayDataState.h"
#include "game/Scripts/Gameplay/Services/SoundServices.h"
#include "game/Scripts/Gameplay/Skin/SkeletonSkinService.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "game/Scripts/UserData/GameDataState.h"
#include "game/Scripts/UserData/GameProgressData.h"
#include "platform/anim/SkeletonRagdoll2D.h"
#include "platform/core/Console.h"
#include "platform/core/Numbers.h"
#include "platform/core/Random.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/host/EngineHost.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"

namespace FigureTest {

namespace G = Game::Scripts;
namespace GP = Game::Scripts::Gameplay;
using Platform::GameObject;
using Platform::Vector3;

// What the game asked to hear, in order, into the shared journal.
class RecordingAudio : public GameplayStage::QuietAudio {
public:
    explicit RecordingAudio(std::vector<std::string>& journal) : journal_(journal) {}
    void PlaySound(const std::string& name, Platform::AudioSource*) override {
        journal_.push_back("sound " + name);
    }
    void PlaySound(const std::string& name, bool, float, float, bool) override {
        journal_.push_back("sound " + name);
    }

private:
    std::vector<std::string>& journal_;
};

class FigureFixture : public ::testing::Test {
protected:
    virtual void Configure(Platform::EngineHostOptions&) {}

    void SetUp() override {
        Platform::EngineHostOptions options = GameplayStage::HostOptions(
            std::filesystem::path(RP_SOURCE_DIR) / "content", {gameDataState, skins, progressData});
        options.installers.push_back([this](Platform::DiContainer& c) {
            c.Unbind<Tovarin::Scripts::Utilities::IAudioService>();
            c.Bind<Tovarin::Scripts::Utilities::IAudioService>().FromInstance(
                std::make_shared<RecordingAudio>(journal));
            c.BindInterfacesAndSelfTo<GP::Services::SoundServices>().AsCached();
        });
        Configure(options);
        host = std::make_unique<Platform::EngineHost>(options);
        host->Project().RegisterSceneInstaller(
            "FigureStage", [](Platform::DiContainer& c, Platform::Scene& scene) {
                GameplayStage::InstallRowsAndInput(c, scene, GameplayStage::FigureHandler::With);
            });
        host->Start();
        misc = host->Container().Resolve<G::Blueprints::MiscParamBlueprint>();
        misc->TapThreshold = 0.2f;
        misc->HeadScaleAmount = 1.2f;
        misc->HeadScaleDuration = 0.3f;
        sounds = host->Container().Resolve<G::Blueprints::SoundBlueprint>();
        // The sound of the kill, whether or not the tables were read at start.
        sounds->Deserialize("Id,Value\n10,Sounds/Explosion\n");
        // The figure's effects and material are in memory before it is made, so its set-up
        // takes the same frames on every run (a busy machine would otherwise shift them).
        auto assets = host->Container().Resolve<Tovarin::Scripts::AssetLibrary::IGameAssets>();
        ASSERT_NE(assets->ForceLoadAsset<GameObject>("WaterDrop", false), nullptr);
        ASSERT_NE(assets->ForceLoadAsset<GameObject>("Dizzy Effect", false), nullptr);
        ASSERT_NE(assets->ForceLoadAsset<Platform::PhysicsMaterial2D>("BouncinessPlayer", false),
                  nullptr);
        Platform::Random::InitState(7);
        scene = host->App().Scenes().LoadScene("FigureStage");
        ASSERT_NE(scene, nullptr);
        pointer = std::make_unique<Platform::ScriptedPointer>(*Platform::PointerInput::Current());
        host->RunFrames(1);
    }

    void TearDown() override {
        pointer.reset();
        host.reset();
    }

    Platform::DiContainer& Stage() { return *host->Project().SceneContainer(*scene); }
    Platform::SignalBus& Bus() { return *Stage().Resolve<Platform::SignalBus>(); }
    std::shared_ptr<GP::AgentHandler> Agent() { return Stage().Resolve<GP::AgentHandler>(); }
    std::shared_ptr<GP::GamePlayDataState> PlayState() {
        return Stage().Resolve<GP::GamePlayDataState>();
    }
    GP::Behaviour::BehaviourSystem& Behaviours() {
        return *Stage().Resolve<GP::Behaviour::BehaviourSystem>();
    }
    void Run(const std::string& key, GameObject* source, const std::string& value) {
        Behaviours().DoBehaviour(source, key, value);
    }

    // The figure prefab with its root at `at`, registered as "Stickman".
    GameObject* Figure(Vector3 at = {0, -6, 0}) {
        auto* go = Platform::PrefabLibrary::Default().Instantiate("prefabs/stickman");
        go->GetTransform()->SetPosition(at);
        PlayState()->Add("Stickman", go);
        return go;
    }
    // Binds the figure as "set_stickman" would, and runs frames until its bones are set up.
    GameObject* BoundFigure(Vector3 at = {0, -6, 0}, float balance = 60) {
        auto* go = Figure(at);
        Run("set_stickman", nullptr, "Stickman:" + Platform::FormatNumber(balance));
        EXPECT_TRUE(WaitForBones());
        return go;
    }
    GameObject* Bone(const std::string& name) { return Agent()->Bone(name); }

    // A prop with a box collider (static unless a body type is given) and tags.
    GameObject* Prop(const std::string& name, Vector3 at, Platform::Vector2 size,
                     std::vector<std::string> tags = {},
                     std::optional<Platform::RigidbodyType2D> body = std::nullopt,
                     bool trigger = false) {
        auto* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(at);
        if (body) {
            auto* rb = go->AddComponent<Platform::Rigidbody2D>();
            rb->bodyType = *body;
        }
        auto* box = go->AddComponent<Platform::BoxCollider2D>();
        box->size = size;
        box->isTrigger = trigger;
        if (!tags.empty()) {
            auto* list = go->AddComponent<GP::ComponentTag>();
            for (auto& tag : tags) list->AddTag(tag);
        }
        PlayState()->Add(name, go);
        return go;
    }

    Platform::Camera* Cam() {
        return GameObject::Find("UICamera")->GetComponent<Platform::Camera>();
    }
    Platform::Vector2 Screen(Vector3 world) {
        auto s = Cam()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    // Frames until `done` holds; the content worker gets the processor between frames.
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        return GameplayStage::RunUntil(*host, done, maxFrames);
    }
    // The bones are ready once the head effects and the material have loaded on the content
    // worker, which a loaded machine can keep off the processor for many frames.
    bool WaitForBones() {
        return RunUntil([&] { return Agent()->BonesReady(); }, 100000);
    }
    void Frames(int n) { host->RunFrames(n); }
    void Seconds(float seconds) {
        const float end = Platform::Time::TimeSinceStart() + seconds;
        while (Platform::Time::TimeSinceStart() < end) Frames(1);
    }
    size_t Lines(Platform::ConsoleLevel level, const std::string& fragment) const {
        size_t n = 0;
        for (const auto& line : console.Lines())
            if (line.level == level && line.text.find(fragment) != std::string::npos) ++n;
        return n;
    }

    Platform::ConsoleCapture console;
    std::vector<std::string> journal;
    std::shared_ptr<G::UserData::GameDataState> gameDataState =
        std::make_shared<G::UserData::GameDataState>();
    std::shared_ptr<G::Blueprints::MiscParamBlueprint> misc;
    std::shared_ptr<G::Blueprints::SoundBlueprint> sounds;
    std::shared_ptr<GP::Skin::SkeletonSkinService> skins =
        std::make_shared<GP::Skin::SkeletonSkinService>();
    std::shared_ptr<G::UserData::GameProgressData> progressData =
        std::make_shared<G::UserData::GameProgressData>();
    std::unique_ptr<Platform::EngineHost> host;
    std::unique_ptr<Platform::ScriptedPointer> pointer;
    Platform::Scene* scene = nullptr;
};

}  // namespace FigureTest
