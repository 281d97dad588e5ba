#pragma once
// A gameplay scene on the platform host for the behaviour catalogue, the input systems and the
// events: the framework booted by its root installer, the feature and game classes, and a
// scene "Catalogue" (camera, root canvas, UI event system, a hidden full-screen UI blocker)
// whose container binds what the gameplay scene binds of them: the gameplay signals, the
// per-level state, every behaviour, the dispatcher, every event and the two input systems.
// Props are made in code with a box collider; a scripted pointer presses them by world point.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "GameplayStage.h"
#include "game/Scripts/Blueprints/GameTables.h"
#include "game/Scripts/Gameplay/Behaviour/BehaviourSystem.h"
#include "game/Scripts/Gameplay/Components/LevelComponents.h"
#include "game/Scripts/Gameplay/Skin/SkeletonSkinService.h"
#include "game/Scripts/UserData/GameProgressData.h"
#include "platform/core/Console.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/host/EngineHost.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"

namespace CatalogueTest {

namespace G = Game::Scripts;
namespace GP = Game::Scripts::Gameplay;
using Platform::GameObject;
using Platform::Vector3;

class CatalogueFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GameTest::Journal().clear();
        Platform::EngineHostOptions options = GameplayStage::HostOptions(
            std::filesystem::path(RP_TEST_DATA_DIR) / "game" / "catalogue",
            {gameDataState, skins, progressData});
        options.classLists.push_back(GameTest::RegisterTestBehaviours);
        host = std::make_unique<Platform::EngineHost>(options);
        host->Project().RegisterSceneInstaller(
            "Catalogue", [this](Platform::DiContainer& c, Platform::Scene& scene) {
                GameplayStage::InstallRowsAndInput(c, scene, GameplayStage::FigureHandler::Without);
                InstallSceneExtra(c);
            });
        host->Start();
        // The tables are the root installer's; the tap threshold is read when the scene starts.
        levels = host->Container().Resolve<G::Blueprints::LevelBlueprint>();
        misc = host->Container().Resolve<G::Blueprints::MiscParamBlueprint>();
        misc->TapThreshold = 0.3f;
        scene = host->App().Scenes().LoadScene("Catalogue");
        ASSERT_NE(scene, nullptr);
        pointer = std::make_unique<Platform::ScriptedPointer>(*Platform::PointerInput::Current());
        host->RunFrames(1);
    }

    // More bindings of the scene, after the gameplay ones.
    virtual void InstallSceneExtra(Platform::DiContainer&) {}

    void TearDown() override {
        pointer.reset();
        host.reset();
        GameTest::Journal().clear();
    }

    Platform::DiContainer& Scene() { return *host->Project().SceneContainer(*scene); }
    Platform::SignalBus& Bus() { return *Scene().Resolve<Platform::SignalBus>(); }
    std::shared_ptr<GP::GamePlayDataState> PlayState() {
        return Scene().Resolve<GP::GamePlayDataState>();
    }
    GP::Behaviour::BehaviourSystem& Behaviours() {
        return *Scene().Resolve<GP::Behaviour::BehaviourSystem>();
    }
    void Run(const std::string& key, GameObject* source, const std::string& value) {
        Behaviours().DoBehaviour(source, key, value);
    }
    template <class E>
    std::shared_ptr<E> Event() {
        return Scene().Resolve<E>();
    }

    // A prop at a world point with a box collider (static unless a body type is given) and,
    // when given, tags; registered under its name as its object id.
    GameObject* Prop(const std::string& name, Vector3 at, std::vector<std::string> tags = {},
                     std::optional<Platform::RigidbodyType2D> body = std::nullopt) {
        auto* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(at);
        if (body) go->AddComponent<Platform::Rigidbody2D>()->bodyType = *body;
        go->AddComponent<Platform::BoxCollider2D>();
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
    void Press(Vector3 world) { pointer->Press(Screen(world)); }
    void MoveTo(Vector3 world) { pointer->MoveTo(Screen(world)); }
    void Release() { pointer->Release(); }
    // Holds a press at `world` for `frames` frames (the press frame included), then releases
    // and runs the release frame.
    void Tap(Vector3 world, int frames = 1) {
        Press(world);
        Frames(frames);
        Release();
        Frames(1);
    }

    void Frames(int n) { host->RunFrames(n); }
    // Frames until `done` holds, at most `maxFrames`; the content worker gets the processor
    // between frames, however slow a loaded machine makes it.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 100000) {
        return GameplayStage::RunUntil(*host, done, maxFrames);
    }
    // Frames until `seconds` of scaled game time have passed.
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

    std::vector<std::string>& Journal() { return GameTest::Journal(); }

    Platform::ConsoleCapture console;
    std::shared_ptr<G::Blueprints::LevelBlueprint> levels;
    std::shared_ptr<G::UserData::GameDataState> gameDataState =
        std::make_shared<G::UserData::GameDataState>();
    std::shared_ptr<G::Blueprints::MiscParamBlueprint> misc;
    std::shared_ptr<GP::Skin::SkeletonSkinService> skins =
        std::make_shared<GP::Skin::SkeletonSkinService>();
    std::shared_ptr<G::UserData::GameProgressData> progressData =
        std::make_shared<G::UserData::GameProgressData>();
    std::unique_ptr<Platform::EngineHost> host;
    std::unique_ptr<Platform::ScriptedPointer> pointer;
    Platform::Scene* scene = nullptr;
};

}  // namespace CatalogueTest
