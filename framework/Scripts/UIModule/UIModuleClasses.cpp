#include "framework/Scripts/UIModule/UIModuleClasses.h"

#include "framework/Scripts/Utilities/Components/DetectRotateOrientation.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/RegistryLookup.h"
#include "platform/engine/PrefabReferences.h"
#include "platform/render/Camera.h"

// Every RP_REGISTRATION(UIModule, ...) of the screen-flow library, sorted by class name.
RP_DECLARED_LIST(UIModule);

namespace Tovarin::Scripts::UIModule {

void RegisterUIModuleClasses(Platform::Registry& registry) {
    RP_RUN_DECLARED_LIST(UIModule, registry);
    // A foundation component whose fields the screen flow's prefabs reference.
    Platform::PrefabReferences::Register<::Tovarin::Scripts::Utilities::DetectRotateOrientation>(
        "DetectRotateOrientation");
    // The root canvas's uiCamera.
    Platform::PrefabReferences::Register<Platform::Camera>("Camera");
}

}  // namespace Tovarin::Scripts::UIModule
