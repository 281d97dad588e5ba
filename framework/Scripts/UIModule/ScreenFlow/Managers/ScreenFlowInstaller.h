#pragma once
// ScreenFlowInstaller: binds the scene director (one cached instance), the screen manager (to
// its interfaces and itself, one instance made as a new component on a new object of the
// project context as soon as installation ends), declares every screen-flow signal and binds
// the cooldown timer AutoCooldownTimer transient (a new timer per request).
// BaseSceneInstaller::Install hands a scene's canvas roots to the screen manager while the
// scene's container installs; without a canvas it changes nothing.
#include "platform/di/Installer.h"

namespace Tovarin::Scripts::UIModule::ScreenFlow::Managers {

class RootUICanvas;

class ScreenFlowInstaller : public Platform::Installer {
public:
    static void Install(Platform::DiContainer& container);
    void InstallBindings(Platform::DiContainer& container) override { Install(container); }
};

class BaseSceneInstaller : public Platform::Installer {
public:
    explicit BaseSceneInstaller(RootUICanvas* rootUICanvas) : rootUICanvas_(rootUICanvas) {}
    void InstallBindings(Platform::DiContainer& container) override;

private:
    RootUICanvas* rootUICanvas_;
};

}  // namespace Tovarin::Scripts::UIModule::ScreenFlow::Managers
