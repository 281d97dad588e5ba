/*
 * Moves stored player data into objects that are already in use. The store returns freshly loaded
 * objects, but controllers hold the instances bound at installation, so LoadUserData copies values
 * across instead of swapping pointers. Target finds the instance in use, either through the
 * controller that owns it or straight from the container. The store's cache is then redirected to
 * that instance, and the loaded signal goes out last, when the loop has finished. The data classes
 * and controllers must be bound before loading starts.
 */
#include "features/Vesperin/Scripts/LocalData/FeatureUserDataManager.h"

#include <any>
#include <string>
#include <utility>
#include <vector>

#include "features/Vesperin/Scripts/LocalData/IFeatureLocalData.h"
#include "framework/Scripts/Models/ILocalData.h"
#include "framework/Scripts/Utilities/Binding/ReflectionUtils.h"
#include "framework/Scripts/Utilities/UserData/BaseHandleUserDataServices.h"
#include "framework/Scripts/Utilities/UserData/UserDataLoadedSignal.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"

namespace Vesperin::Scripts::LocalData {

namespace {
using Tovarin::Scripts::Interfaces::IIgnoreCreateFromReflection;
using Tovarin::Scripts::Interfaces::ILocalData;
using Tovarin::Scripts::Utilities::Extension::ReflectionUtils;
using Tovarin::Scripts::Utilities::UserData::BaseHandleUserDataServices;
using Tovarin::Scripts::Utilities::UserData::UserDataLoadedSignal;
using Cache = BaseHandleUserDataServices::Cache;

// Registered name of the store's cache field. It must match the store class's registration
// exactly, or LoadUserData throws before copying anything.
constexpr const char* kCacheField = "userDataCache";
}  // namespace

FeatureUserDataManager::FeatureUserDataManager(
    Platform::DiContainer& container, std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices>
        handleUserDataServices,
    std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService)
    : container_(container),
      signalBus_(std::move(signalBus)),
      store_(std::move(handleUserDataServices)),
      logService_(std::move(logService)) {}

Platform::Task<> FeatureUserDataManager::LoadUserData() {
    const Platform::Registry& registry = Platform::Registry::Instance();
    // The position in this list ties each class to its result: loaded[i] belongs to types[i]. Keep
    // the list unchanged between Load and the loop.
    std::vector<const Platform::ClassInfo*> types =
        ReflectionUtils::GetAllDerivedTypes<ILocalData>(false).ToVector();
    auto loading = store_->Load(types);
    std::vector<std::shared_ptr<ILocalData>> loaded = co_await loading;

    const Platform::ObjectRef storeRef = registry.Ref(store_.get());
    const Platform::FieldInfo* cacheField = storeRef.info->FindField(kCacheField);
    if (cacheField == nullptr) {
        throw Platform::InvalidOperationError("The user-data store " + storeRef.info->FullName() +
                                              " has no field " + kCacheField);
    }

    // Bounded by both lengths, so with 5 classes and 4 results the fifth class is left untouched.
    for (std::size_t i = 0; i < types.size() && i < loaded.size(); ++i) {
        const Platform::ClassInfo& type = *types[i];
        const std::string key = BaseHandleUserDataServices::KeyOf(type);
        Platform::SharedObject source;
        if (loaded[i]) {
            const Platform::ObjectRef ref = registry.Ref(loaded[i].get());
            // The new pointer shares ownership with loaded[i] but holds the address that matches
            // ref.info. With several base classes, that address can differ from the ILocalData
            // address.
            source = Platform::SharedObject{ref.info, std::shared_ptr<void>(loaded[i], ref.ptr)};
            if (registry.Cast<IIgnoreCreateFromReflection>(ref) != nullptr ||
                registry.Cast<IFeatureIgnoreCreateLocalDataFromReflection>(ref) != nullptr) {
                // Skips the class before Target runs, so nothing is resolved for it and its cache
                // entry is not redirected. The markers are looked for on a loaded object only; a
                // class with a null result carries on below.
                continue;
            }
        }
        const Platform::SharedObject target = Target(type, source);
        // The target is type-erased, so the registry has to supply its ILocalData address. Both
        // Init and the cache entry need that address.
        ILocalData* targetData = registry.Cast<ILocalData>(target.Ref());
        if (targetData == nullptr) {
            throw Platform::InvalidCastError(target.info->FullName() + " is not a data class");
        }
        if (source) {
            ReflectionUtils::CopyTo(source.Ref(), target.Ref());
        } else {
            // One unreadable key must not keep the game from starting.
            logService_->Error("Failed to copy data " + key +
                               ": nothing was loaded, starting it fresh");
            targetData->Init();
        }
        // any_cast yields a copy of the map, so the change takes effect only through the Set
        // below. Writing back on each pass means that if the third class throws, the entries of
        // the first two already point at their targets.
        Cache cache = std::any_cast<Cache>(cacheField->Get(storeRef));
        // Shares ownership with the target, so the cached pointer keeps the object in use alive.
        // An entry already under this key is replaced.
        cache.insert_or_assign(key, std::shared_ptr<ILocalData>(target.ptr, targetData));
        cacheField->Set(storeRef, std::any(std::move(cache)));
    }
    signalBus_->Fire<UserDataLoadedSignal>();
}

// Returns the instance that the game works with for one data class. It first learns the controller
// from the loaded object or a fresh probe, then either asks the container for the data or reads it
// out of the controller's registered fields. The probe serves only for that question and is never
// returned.
Platform::SharedObject FeatureUserDataManager::Target(const Platform::ClassInfo& type,
                                                      const Platform::SharedObject& loaded) {
    const Platform::Registry& registry = Platform::Registry::Instance();
    // A class without a loaded object still names its controller; ask a fresh one.
    const Platform::SharedObject probe = loaded ? loaded : type.Create();
    const auto* feature = registry.Cast<IFeatureLocalData>(probe.Ref());
    // An invalid id covers two cases here: a class that is no IFeatureLocalData, and one that
    // names no controller. Both are bound without a condition and can be resolved directly.
    const Platform::TypeId controllerType =
        feature != nullptr ? feature->ControllerType() : Platform::TypeId{};
    if (!controllerType.IsValid()) {
        std::shared_ptr<void> instance =
            container_.ResolveErased(Platform::TypeIdOf(*type.Type()), true);
        return Platform::SharedObject{&type, std::move(instance)};
    }

    // Data with a controller is bound for injection into that controller only, so it is reached
    // through its owner. This shared pointer also keeps the controller alive while its fields are
    // read.
    std::shared_ptr<void> controller = container_.ResolveErased(controllerType, true);
    const Platform::ClassInfo* controllerInfo = registry.Find(controllerType.Type());
    if (controllerInfo == nullptr) {
        throw Platform::KeyNotFoundError("The controller " + Platform::TypeName(controllerType) +
                                         " of " + type.ShortName() + " is not registered");
    }
    const Platform::ObjectRef controllerRef{controllerInfo, controller.get()};
    for (const Platform::FieldInfo* field : controllerInfo->Fields()) {
        // The element type must be equal, not merely related: a field declared with a base class
        // of the data is passed over.
        if (field->Kind() != Platform::FieldKind::Pointer || field->ElementType() != type.Type() ||
            !field->Ops().getPointer) {
            continue;
        }
        Platform::SharedObject held =
            field->Ops().getPointer(registry, field->Adjust(controllerRef));
        // The first matching field decides. If it is empty, later fields of the same type are not
        // tried and the error below is raised, just as when no field matches.
        if (!held) break;
        return held;
    }
    throw Platform::InvalidOperationError("The controller " + controllerInfo->ShortName() +
                                          " holds no " + type.ShortName());
}

}  // namespace Vesperin::Scripts::LocalData
