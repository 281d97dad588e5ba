/*
 * Turns the persisted data classes and their controllers, found by reflection, into container
 * bindings. BindLocalData creates the data objects at once and gives the container finished
 * instances, while BindAllController registers recipes and leaves construction to the container.
 * The two halves meet in the controller type that a data object reports, which limits who can be
 * given that object. FeatureUserDataManager later copies loaded values into these same instances,
 * so the container has to keep returning them.
 */
#include "features/Vesperin/Scripts/LocalData/FeatureLocalDataInstaller.h"

#include <memory>

#include "features/Vesperin/Scripts/LocalData/FeatureUserDataManager.h"
#include "features/Vesperin/Scripts/LocalData/IFeatureLocalData.h"
#include "framework/Scripts/Models/ILocalData.h"
#include "framework/Scripts/Utilities/Binding/ReflectionUtils.h"
#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/di/RegistryRecipe.h"

namespace Vesperin::Scripts::LocalData {

namespace {
using Tovarin::Scripts::Interfaces::ILocalData;
using Tovarin::Scripts::Utilities::Extension::ReflectionUtils;
using Tovarin::Scripts::Utilities::LogService::ILogService;
}  // namespace

void FeatureLocalDataInstaller::Install(Platform::DiContainer& container) {
    BindLocalData(container);
    BindAllController(container);
}

void FeatureLocalDataInstaller::BindLocalData(Platform::DiContainer& container) {
    const Platform::Registry& registry = Platform::Registry::Instance();
    auto log = container.Resolve<ILogService>();
    for (const Platform::ClassInfo* type : ReflectionUtils::GetAllDerivedTypes<ILocalData>(false)) {
        // Checked before Create, so a class that cannot be built stops the installation with its
        // own name in the error.
        if (!type->CanCreate()) {
            throw Platform::NotSupportedError("The data class " + type->FullName() +
                                              " has no constructor without arguments");
        }
        Platform::SharedObject instance = type->Create();
        const Platform::BindingRecipe recipe = Platform::RecipeOf(*type);
        auto binder = container.BindRecipe(recipe, true, false);
        // The binder stays open after this line: the controller condition below narrows this same
        // binding. A class that is no IFeatureLocalData gets no condition and no log entry.
        binder.FromInstanceErased(instance.ptr).AsCached();
        if (const auto* feature = registry.Cast<IFeatureLocalData>(instance.Ref())) {
            const Platform::TypeId controller = feature->ControllerType();
            if (controller.IsValid()) {
                binder.WhenInjectedInto(controller);
                continue;
            }
            // This only reports. The binding made above stays in place without a condition.
            log->Error("Waring, the local data " + type->ShortName() +
                       " has no controller, consider to create new controller");
        }
    }
    container.Bind<FeatureUserDataManager>().AsCached();
}

void FeatureLocalDataInstaller::BindAllController(Platform::DiContainer& container) {
    for (const Platform::ClassInfo* type :
         ReflectionUtils::GetAllDerivedTypes<IFeatureControllerData>(false)) {
        container.BindRecipe(Platform::RecipeOf(*type), true, true).AsCached();
    }
}

}  // namespace Vesperin::Scripts::LocalData
