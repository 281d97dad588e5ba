/*
 * Supplies the framework's share of a host boot: class registration, a reset of process-wide state
 * and the root installer. FrameworkHostOptions hooks the other two functions into the options'
 * lists, and the host that receives the options is what runs them.
 */
#include "framework/Scripts/Installer/FrameworkSetup.h"

#include "framework/Scripts/Installer/TovarinInstaller.h"
#include "framework/Scripts/Quellspan/BlueprintClasses.h"
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/CsvHelper.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/SceneDirector.h"
#include "framework/Scripts/UIModule/UIModuleClasses.h"
#include "framework/Scripts/UIModule/Utilities/GameQueueAction/GameQueueActionServices.h"
#include "framework/Scripts/UIModule/Utilities/TimeText/GlobalCountDown.h"
#include "framework/Scripts/UIModule/Utilities/UIHelperClasses.h"
#include "framework/Scripts/Utilities/FoundationClasses.h"
#include "framework/Scripts/Utilities/TimelineUtils/Extensions/TimelineDirectorExtensions.h"

namespace Tovarin::Scripts {

void RegisterFrameworkClasses(Platform::Registry& registry) {
    Utilities::RegisterFoundationClasses(registry);
    Quellspan::RegisterBlueprintClasses(registry);
    UIModule::RegisterUIModuleClasses(registry);
    UIModule::Utilities::RegisterUIHelperClasses(registry);
}

// These statics outlive a host, so without the reset a second boot in the same process, as in a
// test run, would start with the previous run's values.
void ResetFrameworkGlobals() {
    UIModule::ScreenFlow::Managers::SceneDirector::CurrentSceneName.clear();
    Quellspan::BlueprintReader::Converter::CsvHelper::ResetCaches();
    ::UIModule::Utilities::GlobalCountDown::timeStarted = {};
    ::UIModule::Utilities::GlobalCountDown::totalTime = {};
    UIModule::Utilities::GameQueueAction::GameQueueActionServices::Instance = nullptr;
    Utilities::TimelineUtils::Extensions::TimelineDirectorExtensions::ResetStatics();
}

Platform::EngineHostOptions FrameworkHostOptions(Platform::EngineHostOptions options,
                                                 bool rootInstaller) {
    // Each insertion goes to the front, so the framework's entry precedes those the caller
    // supplied: installers {A} become {TovarinInstaller::Install, A}. Calling this twice on the
    // same options would add the entries twice.
    options.resets.insert(options.resets.begin(), ResetFrameworkGlobals);
    options.classLists.insert(options.classLists.begin(), RegisterFrameworkClasses);
    if (rootInstaller)
        options.installers.insert(options.installers.begin(), TovarinInstaller::Install);
    return options;
}

}  // namespace Tovarin::Scripts
