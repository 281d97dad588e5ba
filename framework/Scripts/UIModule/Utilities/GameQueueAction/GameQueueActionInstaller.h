#pragma once
// Binds the UI queue and its front door, each as one cached instance made on first request.
#include "platform/di/Installer.h"

namespace Tovarin::Scripts::UIModule::Utilities::GameQueueAction {

class GameQueueActionInstaller : public Platform::Installer {
public:
    static void Install(Platform::DiContainer& container);
    void InstallBindings(Platform::DiContainer& container) override { Install(container); }
};

}  // namespace Tovarin::Scripts::UIModule::Utilities::GameQueueAction
