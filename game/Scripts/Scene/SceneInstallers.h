#pragma once
// The installers of the game's three scenes. Each runs when its scene loads, in the scene's own
// container; what it binds dies with the scene.
//
//   BaseSceneInstallerTemplate  the scene's root canvas (the first RootUICanvas among the
//                               scene's root objects) hands its show, hidden and overlay roots to
//                               the screen manager; a scene without one changes nothing.
//   LoadingSceneInstaller       "0.LoadingScene": the base step, then its first screen.
//   MainSceneInstaller          "1.MainScene": the base step, then its first screen.
//   GameplayInstaller           "2.Gameplay": the sixteen gameplay signals, the state machine
//                               (GameStateMachineInstaller), the level runner
//                               (PlayInstaller), the input systems, the figure's handler, the
//                               explosion handler and the camera shake (each made at once),
//                               then the base step. It names
//                               no first screen: the level runner opens the head-up display.
// A first screen is one presenter, single and made at once, whose view lies under the scene's
// show root named by its view key; the screen manager attaches it without binding its data and
// the presenter opens itself.
//
// RegisterSceneInstallers hangs the three on the project context by scene name. Screens of
// later work bind in the scene installer of the scene they belong to (see the .cpp).
#include <string>

namespace Platform {
class DiContainer;
class ProjectContext;
class Scene;
}  // namespace Platform

namespace Tovarin::Scripts::UIModule::ScreenFlow::Managers {
class RootUICanvas;
}

namespace Game::Scripts::Scene {

struct SceneNames {
    static inline const std::string Loading = "0.LoadingScene";
};

class BaseSceneInstallerTemplate {
public:
    static Tovarin::Scripts::UIModule::ScreenFlow::Managers::RootUICanvas* FindRootCanvas(
        Platform::Scene& scene);
    static void InstallBase(Platform::DiContainer& container, Platform::Scene& scene);
};

struct LoadingSceneInstaller {
    static void Install(Platform::DiContainer& container, Platform::Scene& scene);
};

struct MainSceneInstaller {
    static void Install(Platform::DiContainer& container, Platform::Scene& scene);
};

struct GameplayInstaller {
    static void Install(Platform::DiContainer& container, Platform::Scene& scene);
};

void RegisterSceneInstallers(Platform::ProjectContext& project);

}  // namespace Game::Scripts::Scene
