#include "app/ProgramSetup.h"

#include <exception>
#include <string>

#include "app/FeatureDataStartup.h"
#include "app/RewardedAdQuestTracking.h"
#include "features/Vesperin/Scripts/FeatureClasses.h"
#include "features/Vesperin/Scripts/Installers/FeatureSignalInstaller.h"
#include "framework/Scripts/Installer/FrameworkSetup.h"
#include "framework/Scripts/Installer/TovarinInstaller.h"
#include "framework/Scripts/Models/ILocalData.h"
#include "game/Scripts/GameClasses.h"
#include "modules/ModuleClasses.h"
#include "modules/QuestModule/Installers/QuestInstaller.h"
#include "platform/core/Console.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/host/EngineHost.h"

namespace RagdollPuzzle {

void RegisterProgramClasses() {
    Platform::Registry& reg = Platform::Registry::Instance();
    // Idempotent for a second host in one process (tests): the first registration wins.
    if (reg.Find<Tovarin::Scripts::Interfaces::ILocalData>()) return;
    Tovarin::Scripts::RegisterFrameworkClasses(reg);
    Vesperin::Scripts::RegisterFeatureClasses(reg);
    QuestModule::RegisterModuleClasses(reg);
    Game::Scripts::RegisterGameClasses(reg);
}

void InstallProgram(Platform::EngineHost& host) {
    RegisterProgramClasses();
    host.Project().AddInstaller(Tovarin::Scripts::TovarinInstaller::Install);
    host.Project().AddInstaller(Vesperin::Scripts::Installers::FeatureSignalInstaller::Install);
    host.Project().AddInstaller(InstallFeatureData);
    host.Project().AddInstaller(QuestModule::Installers::QuestInstaller::Install);
    host.Project().AddInstaller([](Platform::DiContainer& container) {
        container.BindInterfacesTo<RewardedAdQuestTracking>().AsCached();
    });
}

void PlaceDeveloperConsole() {
    try {
        Platform::GameObject* console =
            Platform::PrefabLibrary::Default().Instantiate("Prefabs/DeveloperConsole");
        if (console) Platform::Object::DontDestroyOnLoad(console);
    } catch (const std::exception& e) {
        Platform::Console::Error(std::string("No developer console: ") + e.what());
    }
}

}  // namespace RagdollPuzzle
