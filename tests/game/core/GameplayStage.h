#pragma once
// The host set-up the game's tests and benchmarks share for a gameplay scene on the platform
// host: the framework booted by its root installer with the feature and game classes, the
// project bindings the game's scenes need (sound settings, the game's state, the skins, the
// progress record and its controller), and the scene bindings of the rows and input: the root
// canvas's screens, the gameplay signals, the per-level state, (the figure's handler,) every
// behaviour with the dispatcher, every event and the input systems. No test framework here, so
// bench/ takes it too.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "features/Vesperin/Scripts/FeatureClasses.h"
#include "framework/Scripts/Installer/FrameworkSetup.h"
#include "framework/Scripts/Models/SoundSetting.h"
#include "framework/Scripts/Utilities/Binding/ContainerBindingUtils.h"
#include "game/Scripts/GameClasses.h"
#include "game/Scripts/Gameplay/Agent/AgentHandler.h"
#include "game/Scripts/Gameplay/Behaviour/BehaviourSystem.h"
#include "game/Scripts/Gameplay/Events/GameEvents.h"
#include "game/Scripts/Gameplay/GamePlayDataState.h"
#include "game/Scripts/Gameplay/Input/InputSystems.h"
#include "game/Scripts/Gameplay/Skin/SkeletonSkinService.h"
#include "game/Scripts/Scene/SceneInstallers.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "game/Scripts/UserData/GameDataState.h"
#include "game/Scripts/UserData/GameProgressData.h"
#include "game/Scripts/UserData/GameProgressDataController.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Scene.h"
#include "platform/host/EngineHost.h"
#include "tests/framework/foundation/QuietAudio.h"

namespace GameplayStage {

using QuietAudio = TestSupport::QuietAudio;

// What the project container holds of the game's own state (made fresh when not given).
struct ProjectState {
    std::shared_ptr<Game::Scripts::UserData::GameDataState> gameDataState =
        std::make_shared<Game::Scripts::UserData::GameDataState>();
    std::shared_ptr<Game::Scripts::Gameplay::Skin::SkeletonSkinService> skins =
        std::make_shared<Game::Scripts::Gameplay::Skin::SkeletonSkinService>();
    std::shared_ptr<Game::Scripts::UserData::GameProgressData> progressData =
        std::make_shared<Game::Scripts::UserData::GameProgressData>();
};

// Headless test host options on `contentRoot` (the default root when empty): the framework,
// feature and game classes and the project bindings of `state`. More class lists, installers
// and options go on the result.
inline Platform::EngineHostOptions HostOptions(const std::filesystem::path& contentRoot,
                                               ProjectState state = {}) {
    Platform::EngineHostOptions options = Platform::EngineHost::ForTests();
    options.contentRoot = contentRoot;
    options.classLists.push_back(Vesperin::Scripts::RegisterFeatureClasses);
    options.classLists.push_back(Game::Scripts::RegisterGameClasses);
    options.installers.push_back([state](Platform::DiContainer& c) {
        c.Bind<Tovarin::Scripts::Models::SoundSetting>().AsCached();
        c.Bind<Game::Scripts::UserData::GameDataState>().FromInstance(state.gameDataState);
        c.Bind<Game::Scripts::Gameplay::Skin::SkeletonSkinService>().FromInstance(state.skins);
        c.Bind<Game::Scripts::UserData::GameProgressData>().FromInstance(state.progressData);
        c.Bind<Game::Scripts::UserData::GameProgressDataController>().AsCached();
    });
    return Tovarin::Scripts::FrameworkHostOptions(std::move(options));
}

// The root canvas's screens and the gameplay signals: what every gameplay scene installs first.
inline void InstallSceneBase(Platform::DiContainer& c, Platform::Scene& scene) {
    Game::Scripts::Scene::BaseSceneInstallerTemplate::InstallBase(c, scene);
    Game::Scripts::Signal::DeclareGameplaySignals(*c.Resolve<Platform::SignalBus>());
}

enum class FigureHandler { Without, With };

// The scene base, then the per-level state, the figure's handler when asked, every behaviour,
// the dispatcher, every event and the input systems, in the gameplay scene's order.
inline void InstallRowsAndInput(Platform::DiContainer& c, Platform::Scene& scene,
                                FigureHandler handler) {
    namespace GP = Game::Scripts::Gameplay;
    using Tovarin::Scripts::Utilities::Extension::ContainerBindingUtils;
    InstallSceneBase(c, scene);
    c.BindInterfacesAndSelfTo<GP::GamePlayDataState>().AsCached().NonLazy();
    if (handler == FigureHandler::With)
        c.BindInterfacesAndSelfTo<GP::AgentHandler>().AsCached().NonLazy();
    ContainerBindingUtils::BindInterfacesAndSelfToAllTypeDriveFrom<GP::Behaviour::IBehaviour>(c);
    c.BindInterfacesAndSelfTo<GP::Behaviour::BehaviourSystem>().AsCached().NonLazy();
    ContainerBindingUtils::BindInterfacesAndSelfToAllTypeDriveFrom<GP::Events::BaseEvent>(c);
    GP::Input::InstallInputSystems(c);
}

// Frames until `done` holds, at most `maxFrames`; the content worker gets the processor between
// frames, however slow a loaded machine makes it.
inline bool RunUntil(Platform::EngineHost& host, const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
        host.RunFrames(1);
        std::this_thread::yield();
    }
    return done();
}

}  // namespace GameplayStage
