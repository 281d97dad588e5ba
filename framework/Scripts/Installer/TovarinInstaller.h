#pragma once
// TovarinInstaller: binds the whole framework into a container (the project container, once, at
// start-up, after the game's own signal declarations and before the feature layer's installer).
//
// InstallBindings, in this order:
//    1 the signal bus (unless one is bound already)
//    2 ZQXConfig from the resource "GameConfigs/ZQXConfig"            single, eager
//    3 IGameAssets -> GameAssets                                       cached, lazy
//      (the object pool's template source, IPoolTemplateSource -> GameAssetsTemplateSource)
//    4 ObjectPoolManager                                               cached, eager
//    5 AudioService to IAudioService and its hooks                     cached, eager
//    6 ILogService -> LogService                                       single, eager
//    7 IHandleUserDataServices -> HandleLocalUserDataServices          cached, lazy
//    8 UserDataLoadedSignal declared
//    9 PlayerState                                                     cached, lazy
//   10 Fps as a new component on a new object of its own              cached, eager
//   11 LoadImageHelper                                                 cached, lazy
//   12 BlueprintServicesInstaller, 13 ScreenFlowInstaller, 14 ApplicationServiceInstaller,
//   15 GameQueueActionInstaller.
// Eager instances are made when the container's installation ends (after every installer of the
// context), each from its constructor's collaborators: the log service before the audio
// service, which asks for it. SoundSetting is not bound here: the feature layer's data installer
// binds it (with every other data class) before the container makes the audio service.
// Register the framework's classes first (RegisterFoundationClasses, the table classes and
// RegisterUIModuleClasses) in the program's fixed order.
#include "platform/di/Installer.h"

namespace Tovarin::Scripts {

class TovarinInstaller : public Platform::Installer {
public:
    // The static install entry: runs InstallBindings on `container`.
    static void Install(Platform::DiContainer& container);
    void InstallBindings(Platform::DiContainer& container) override { Install(container); }
};

}  // namespace Tovarin::Scripts
