/*
 * Wires the screen flow into dependency injection in two stages. The first installer binds the
 * services and declares the signals they exchange; the second runs with a scene's container and
 * points the already bound screen manager at that scene's canvas. The first must therefore have
 * run on a container that the scene's container can resolve from.
 */
#include "framework/Scripts/UIModule/ScreenFlow/Managers/ScreenFlowInstaller.h"

#include "framework/Scripts/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/SceneDirector.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/ScreenManager.h"
#include "framework/Scripts/UIModule/ScreenFlow/Signals/ScreenSignals.h"
#include "framework/Scripts/UIModule/Utilities/UIStuff/AutoCooldownTimer.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBusInstaller.h"
#include "platform/engine/ProjectContext.h"

namespace Tovarin::Scripts::UIModule::ScreenFlow::Managers {

using namespace Signals;

void ScreenFlowInstaller::Install(Platform::DiContainer& container) {
    container.Bind<SceneDirector>().AsCached();
    // NonLazy matters because the manager works by listening: it subscribes in Init, so if it were
    // made only on first request, earlier show or close signals would not reach it.
    container.BindInterfacesAndSelfTo<ScreenManager>()
        .AsSingle()
        .FromFactory(Platform::NewComponentFactory<ScreenManager>("ScreenManager"))
        .NonLazy();
    // Includes every signal type that ScreenManager::Init subscribes to; a new subscription there
    // needs its declaration here.
    Platform::DeclareSignal<StartLoadingNewSceneSignal>(container);
    Platform::DeclareSignal<FinishLoadingNewSceneSignal>(container);
    Platform::DeclareSignal<ScreenCloseSignal>(container);
    Platform::DeclareSignal<ScreenShowSignal>(container);
    Platform::DeclareSignal<ScreenHideSignal>(container);
    Platform::DeclareSignal<ManualInitScreenSignal>(container);
    Platform::DeclareSignal<ScreenSelfDestroyedSignal>(container);
    Platform::DeclareSignal<PopupShowedSignal>(container);
    Platform::DeclareSignal<PopupHiddenSignal>(container);
    Platform::DeclareSignal<PopupBlurBgShowedSignal>(container);
    // Every request makes a new timer.
    using Utilities::UIStuff::AutoCooldownTimer;
    container.Bind<AutoCooldownTimer>().AsTransient().FromFactory([](Platform::DiContainer& c) {
        return std::make_shared<AutoCooldownTimer>(c.Resolve<Platform::SignalBus>());
    });
}

void BaseSceneInstaller::InstallBindings(Platform::DiContainer& container) {
    // The manager then keeps whatever roots it had before.
    if (!rootUICanvas_) return;
    auto manager = container.Resolve<IScreenManager>();
    manager->SetRootUICanvas(rootUICanvas_);
    // The transforms are read once, so later changes to the canvas fields do not reach the
    // manager. A root left unset arrives as the canvas's own transform only if the canvas has
    // awoken by now.
    manager->SetCurrentRootScreen(rootUICanvas_->RootUIShowTransform());
    manager->SetCurrentHiddenRoot(rootUICanvas_->RootUIClosedTransform());
    manager->SetCurrentOverlayRoot(rootUICanvas_->RootUIOverlayTransform());
}

}  // namespace Tovarin::Scripts::UIModule::ScreenFlow::Managers
