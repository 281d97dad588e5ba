/*
 * Pairs three scene names with static Install functions and defines what those functions put into
 * the container. The loading and main scenes run the shared base step and then create a first
 * screen, whereas gameplay binds its signals and services first and ends with the base step. The
 * functions hold no state of their own, so the order of statements inside each one is what
 * sequences the setup.
 */
#include "game/Scripts/Scene/SceneInstallers.h"

#include "features/Vesperin/Scripts/LocalData/FeatureUserDataManager.h"
#include "features/Vesperin/Scripts/Services/Ads/FeatureAdsServices.h"
#include "features/Vesperin/Scripts/Services/FeatureDataState.h"
#include "framework/Scripts/Quellspan/BlueprintControlFlow/BlueprintReaderManager.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/ScreenFlowInstaller.h"
#include "framework/Scripts/UIModule/Utilities/ExtensionMethod.h"
#include "framework/Scripts/Utilities/ObjectPool/ObjectPoolManager.h"
#include "game/Scripts/Blueprints/LevelBlueprint.h"
#include "game/Scripts/Gameplay/Agent/AgentHandler.h"
#include "game/Scripts/Gameplay/GameConstants.h"
#include "game/Scripts/Gameplay/Input/InputSystems.h"
#include "game/Scripts/Gameplay/Level/CamShakeServices.h"
#include "game/Scripts/Gameplay/Level/ExplosionHandler.h"
#include "game/Scripts/Gameplay/PlayInstaller.h"
#include "game/Scripts/Gameplay/States/GameStateMachine.h"
#include "game/Scripts/Scene/LoadingScreenPresenter.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "game/Scripts/UI/MainScreenPresenter.h"
#include "game/Scripts/UserData/GameProgressDataController.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProjectContext.h"
#include "platform/engine/Scene.h"
#include "services/Core/Analytics/IAnalyticServices.h"

namespace Game::Scripts::Scene {

namespace {
using Tovarin::Scripts::UIModule::ScreenFlow::Managers::BaseSceneInstaller;
using Tovarin::Scripts::UIModule::ScreenFlow::Managers::RootUICanvas;
}  // namespace

// Asks the root objects themselves, in scene order, and stops at the first match: with roots
// camera, canvas A and canvas B it answers canvas A. The pointer is not owned by the caller and is
// null when no root carries the component.
RootUICanvas* BaseSceneInstallerTemplate::FindRootCanvas(Platform::Scene& scene) {
    for (auto* root : scene.GetRootGameObjects())
        if (auto* canvas = root->GetComponent<RootUICanvas>()) return canvas;
    return nullptr;
}

void BaseSceneInstallerTemplate::InstallBase(Platform::DiContainer& container,
                                             Platform::Scene& scene) {
    // The installer is a temporary that ends with this statement. A null canvas is passed on as it
    // is.
    BaseSceneInstaller(FindRootCanvas(scene)).InstallBindings(container);
}

void LoadingSceneInstaller::Install(Platform::DiContainer& container, Platform::Scene& scene) {
    // The base step goes first so that the screen manager has the scene's roots before the
    // presenter, whose view lies under one of them, is made.
    BaseSceneInstallerTemplate::InstallBase(container, scene);
    Tovarin::Scripts::UIModule::Utilities::ExtensionMethod::InitScreenManually<
        LoadingScreenPresenter>(container, false);
}

void MainSceneInstaller::Install(Platform::DiContainer& container, Platform::Scene& scene) {
    BaseSceneInstallerTemplate::InstallBase(container, scene);
    Tovarin::Scripts::UIModule::Utilities::ExtensionMethod::InitScreenManually<
        UI::MainScreenPresenter>(container, false);
}

void GameplayInstaller::Install(Platform::DiContainer& container, Platform::Scene& scene) {
    // Declared ahead of the bindings below, since those objects are made during installation and
    // may subscribe at once. The container must already be able to resolve the bus.
    Signal::DeclareGameplaySignals(*container.Resolve<Platform::SignalBus>());
    // Before the level runner, so the loading state hears the level report itself ready.
    Gameplay::States::GameStateMachineInstaller::Install(container);
    Gameplay::PlayInstaller::Install(container);
    Gameplay::Input::InstallInputSystems(container);
    // NonLazy matters for these three bindings: nothing in this function resolves them, and
    // without it they would not be made until something asked for them.
    container.BindInterfacesAndSelfTo<Gameplay::AgentHandler>().AsCached().NonLazy();
    container.Bind<Gameplay::Level::ExplosionHandler>().AsSingle().NonLazy();
    container.Bind<Gameplay::Level::CamShakeServices>().AsSingle().NonLazy();
    BaseSceneInstallerTemplate::InstallBase(container, scene);
}

// Only stores the functions by scene name; none of them runs here. It has to be called before the
// first of these scenes loads, or that scene finds no installer.
void RegisterSceneInstallers(Platform::ProjectContext& project) {
    project.RegisterSceneInstaller(SceneNames::Loading, LoadingSceneInstaller::Install);
    project.RegisterSceneInstaller(Gameplay::GameConstants::Main, MainSceneInstaller::Install);
    project.RegisterSceneInstaller(Gameplay::GameConstants::Gameplay, GameplayInstaller::Install);
}

}  // namespace Game::Scripts::Scene
