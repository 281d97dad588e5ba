#pragma once
// FeatureLocalDataInstaller: makes the persisted data classes exist in the project container.
// Install after the framework's root installer (it needs ILogService) and before the container
// makes its eager instances.
//
// For every concrete ILocalData class (ReflectionUtils::GetAllDerivedTypes order) one instance is
// made with its registered default factory (Init is not called) and bound to the class, cached:
// - an IFeatureLocalData naming a controller: only for injection into that controller;
// - an IFeatureLocalData naming none: the error "Waring, the local data <Class> has no
//   controller, consider to create new controller", then bound for everyone;
// - any other data class (SoundSetting, BlueprintInfoData): bound for everyone.
// Then FeatureUserDataManager (cached), then every concrete IFeatureControllerData class to
// itself and its interfaces, cached (through its registered BindingRecipe, so its constructor
// dependencies and hooks are known).
//
// A data class without a default factory is a configuration error (NotSupportedError).
#include "platform/di/Installer.h"

namespace Vesperin::Scripts::LocalData {

class FeatureLocalDataInstaller : public Platform::Installer {
public:
    static void Install(Platform::DiContainer& container);
    void InstallBindings(Platform::DiContainer& container) override { Install(container); }

    static void BindLocalData(Platform::DiContainer& container);
    static void BindAllController(Platform::DiContainer& container);
};

}  // namespace Vesperin::Scripts::LocalData
