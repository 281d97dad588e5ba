// The screen-flow installer in a project context: the manager exists once installation ends,
// every signal is declared, and a scene installer hands its canvas roots over.
#include <gtest/gtest.h>

#include "TemplateAssets.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/SceneDirector.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/ScreenFlowInstaller.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/ScreenManager.h"
#include "framework/Scripts/UIModule/ScreenFlow/Signals/ScreenSignals.h"
#include "framework/Scripts/Utilities/LogService/LogService.h"
#include "platform/di/SignalBusInstaller.h"
#include "platform/engine/ProjectContext.h"
#include "platform/host/EngineHost.h"

namespace UiTest {
namespace {

using namespace Tovarin::Scripts::UIModule::ScreenFlow::Managers;
using namespace Tovarin::Scripts::UIModule::ScreenFlow::Signals;

// Installs the screen flow into a project context and checks what the container then hands out.
// The first half starts the project and looks at the manager, the director and the declared
// signals; the second half builds a canvas by hand and runs the scene installer on it, first with
// that canvas and then with none.
TEST(ScreenFlowInstallerTest, BindsTheManagerEagerlyDeclaresSignalsAndTakesSceneRoots) {
    Platform::EngineHost host(Platform::EngineHost::ForTests());
    Platform::ProjectContext& project = host.Project();
    // The installer is added before Start(), and the signal bus, log service and assets are bound
    // ahead of the screen flow, which relies on them.
    project.AddInstaller([](Platform::DiContainer& c) {
        Platform::SignalBusInstaller::Install(c);
        c.Bind<Tovarin::Scripts::Utilities::LogService::ILogService,
               Tovarin::Scripts::Utilities::LogService::LogService>()
            .AsSingle();
        c.Bind<Tovarin::Scripts::AssetLibrary::IGameAssets, TemplateAssets>().AsSingle();
        ScreenFlowInstaller::Install(c);
    });
    project.Start();
    auto& c = project.Container();
    auto manager = c.Resolve<ScreenManager>();
    // Interface and class must resolve to one object. The cast makes both sides the same pointer
    // type, so the addresses can be compared.
    EXPECT_EQ(c.Resolve<IScreenManager>().get(), static_cast<IScreenManager*>(manager.get()));
    EXPECT_NE(Platform::GameObject::Find("ScreenManager"), nullptr);
    // Two resolves giving the same pointer show that the director is shared and not made anew for
    // each request.
    EXPECT_EQ(c.Resolve<SceneDirector>(), c.Resolve<SceneDirector>());
    auto bus = c.Resolve<Platform::SignalBus>();
    EXPECT_TRUE(bus->IsDeclared<PopupBlurBgShowedSignal>());
    EXPECT_TRUE(bus->IsDeclared<FinishLoadingNewSceneSignal>());

    auto* canvasGo = Platform::GameObject::Create("Canvas");
    auto* overlay = Platform::GameObject::Create("Overlay", canvasGo->GetTransform());
    auto* canvas = canvasGo->AddComponent<RootUICanvas>();
    // Only the overlay root is set, so the main root has to fall back to the canvas's own
    // transform.
    canvas->rootUIOverlayTransform = overlay->GetTransform();
    BaseSceneInstaller(canvas).InstallBindings(c);
    EXPECT_EQ(manager->CurrentRootScreen(), canvasGo->GetTransform())
        << "unset roots are the canvas";
    EXPECT_EQ(manager->CurrentOverlayRoot(), overlay->GetTransform());
    BaseSceneInstaller(nullptr).InstallBindings(c);
    EXPECT_EQ(manager->RootUICanvas(), canvas) << "no canvas leaves the roots in place";
}

}  // namespace
}  // namespace UiTest
