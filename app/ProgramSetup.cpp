/*
 * Assembles the program on a host and takes it to its first scene. InstallProgram comes first: it
 * clears framework state, registers classes and queues the installers that fill the project
 * container. PrintDeepLinks may queue one more before StartProgram starts the host, and
 * PlaceDeveloperConsole follows the start. IsMainSceneInteractive answers for the present moment
 * only, so a waiting caller asks again after later frames.
 */
#include "app/ProgramSetup.h"

#include <cstdio>
#include <exception>
#include <string>

#include "features/Vesperin/Scripts/FeatureClasses.h"
#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "framework/Scripts/Installer/FrameworkSetup.h"
#include "framework/Scripts/Models/ILocalData.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "game/Scripts/GameClasses.h"
#include "game/Scripts/Gameplay/GameConstants.h"
#include "game/Scripts/Gameplay/Services/SceneTransitionService.h"
#include "game/Scripts/Installer/GameProjectInstaller.h"
#include "game/Scripts/Scene/SceneInstallers.h"
#include "modules/ModuleClasses.h"
#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/host/EngineHost.h"
#include "platform/ui/EventSystem.h"

namespace RagdollPuzzle {

void RegisterProgramClasses() {
    // The registry is shared by the whole process, and ILocalData stands for the full set: once it
    // is found, none of the four layers registers again.
    Platform::Registry& reg = Platform::Registry::Instance();
    // Idempotent for a second host in one process (tests): the first registration wins.
    if (reg.Find<Tovarin::Scripts::Interfaces::ILocalData>()) return;
    Tovarin::Scripts::RegisterFrameworkClasses(reg);
    Vesperin::Scripts::RegisterFeatureClasses(reg);
    QuestModule::RegisterModuleClasses(reg);
    Game::Scripts::RegisterGameClasses(reg);
}

void InstallProgram(Platform::EngineHost& host) {
    // The framework's statics (the director's scene, table caches, the global countdown) start
    // afresh, as in a new process: a second boot in one process (tests, tools) must not see the
    // first one's.
    Tovarin::Scripts::ResetFrameworkGlobals();
    RegisterProgramClasses();
    using Game::Scripts::Installer::GameProjectInstaller;
    Platform::GameObject* project =
        Platform::PrefabLibrary::Default().Instantiate(GameProjectInstaller::PrefabKey);
    // A null prefab result and a prefab without the component both end in the exception below,
    // before anything is queued on the host.
    auto* installer = project ? project->GetComponent<GameProjectInstaller>() : nullptr;
    if (!installer)
        throw Platform::InvalidOperationError(std::string(GameProjectInstaller::PrefabKey) +
                                              " has no GameProjectInstaller");
    // StartProgram loads a scene next, which would otherwise take this object and its installer
    // with it.
    Platform::Object::DontDestroyOnLoad(project);
    // The callback is kept by the host and may outlive the object, so it holds a handle instead of
    // the raw pointer. If the installer is gone, Get returns null and no bindings are added.
    Platform::Handle<GameProjectInstaller> handle(installer);
    host.Project().AddInstaller([handle](Platform::DiContainer& container) {
        if (auto* i = handle.Get()) i->InstallBindings(container);
    });
    Game::Scripts::Scene::RegisterSceneInstallers(host.Project());
}

void StartProgram(Platform::EngineHost& host) {
    // The host starts before the scene is requested, so the project container is up when the
    // loading scene opens.
    host.Start();
    host.App().Scenes().LoadScene(Game::Scripts::Scene::SceneNames::Loading);
}

bool IsMainSceneInteractive(Platform::EngineHost& host) {
    Platform::Scene* scene = host.App().Scenes().GetActiveScene();
    // During the loading scene the answer is false here, before anything is resolved from the
    // container.
    if (!scene || scene->Name() != Game::Scripts::Gameplay::GameConstants::Main) return false;
    auto screens =
        host.Container()
            .TryResolve<Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager>();
    // No screen manager counts as no open screen, so the answer is false.
    auto top = screens ? screens->CurrentActiveScreen().Value() : nullptr;
    if (!top ||
        top->ScreenStatus() !=
            Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::ScreenStatus::Opened)
        return false;
    auto fade =
        host.Container().TryResolve<Game::Scripts::Gameplay::Services::SceneTransitionService>();
    // A missing transition service, unlike a missing screen manager, does not block: with no
    // service there is no fade to wait for.
    if (fade && fade->IsRunning()) return false;
    // A screen's intro animation holds input off until it ends.
    return Platform::EventSystem::Current() != nullptr;
}

// Call it after InstallProgram, so that this installer queues behind the project's own.
void PrintDeepLinks(Platform::EngineHost& host) {
    // After the project installer, which declares the signal; before any initialise hook.
    host.Project().AddInstaller([](Platform::DiContainer& container) {
        container.Resolve<Platform::SignalBus>()
            ->Subscribe<Vesperin::Scripts::Signals::FeatureDeepLinkActiveSignal>(
                [](const Vesperin::Scripts::Signals::FeatureDeepLinkActiveSignal& signal) {
                    std::printf("deep link: %s\n", signal.Url.c_str());
                    // Standard output is normally buffered in blocks when piped, so without the
                    // flush a reader could see the line only at exit.
                    std::fflush(stdout);
                });
    });
}

void PlaceDeveloperConsole() {
    try {
        Platform::GameObject* console =
            Platform::PrefabLibrary::Default().Instantiate("Prefabs/DeveloperConsole");
        if (console) Platform::Object::DontDestroyOnLoad(console);
    } catch (const std::exception& e) {
        // The failure ends here, whereas a project prefab failure leaves InstallProgram as an
        // exception.
        Platform::Console::Error(std::string("No developer console: ") + e.what());
    }
}

}  // namespace RagdollPuzzle
