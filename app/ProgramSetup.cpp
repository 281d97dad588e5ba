#include "app/ProgramSetup.h"

#include "app/GameHost.h"
#include "app/LocalDataServices.h"
#include "features/Vesperin/Scripts/FeatureClasses.h"
#include "features/Vesperin/Scripts/Installers/FeatureSignalInstaller.h"
#include "framework/Scripts/Installer/TovarinInstaller.h"
#include "framework/Scripts/Quellspan/BlueprintClasses.h"
#include "framework/Scripts/UIModule/UIModuleClasses.h"
#include "framework/Scripts/UIModule/Utilities/UIHelperClasses.h"
#include "framework/Scripts/Utilities/FoundationClasses.h"
#include "framework/Scripts/Utilities/LogService/LogService.h"
#include "platform/core/Registry.h"

namespace RagdollPuzzle {

void RegisterProgramClasses() {
    Platform::Registry& reg = Platform::Registry::Instance();
    // Idempotent for a second host in one process (tests): the first registration wins.
    if (reg.Find<Tovarin::Scripts::Utilities::LogService::ILogService>()) return;
    Tovarin::Scripts::Utilities::RegisterFoundationClasses(reg);
    Quellspan::RegisterBlueprintClasses(reg);
    Tovarin::Scripts::UIModule::RegisterUIModuleClasses(reg);
    Tovarin::Scripts::UIModule::Utilities::RegisterUIHelperClasses(reg);
    Vesperin::Scripts::RegisterFeatureClasses(reg);
}

void InstallProgram(GameHost& host) {
    RegisterProgramClasses();
    host.Project().AddInstaller(Tovarin::Scripts::TovarinInstaller::Install);
    host.Project().AddInstaller(Vesperin::Scripts::Installers::FeatureSignalInstaller::Install);
    host.Project().AddInstaller(InstallLocalDataServices);
}

}  // namespace RagdollPuzzle
