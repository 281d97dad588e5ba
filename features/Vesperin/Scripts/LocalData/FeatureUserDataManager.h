#pragma once
// FeatureUserDataManager: loads the player's data into the instances the container handed out.
//
// LoadUserData (once per launch, from the loading screen):
// 1. Load(every concrete ILocalData class, same order as the installer) from the user-data store;
//    a key with nothing stored gives a fresh object with Init run (the store's rule).
// 2. For each class and its loaded object, unless the object carries
//    IIgnoreCreateFromReflection or IFeatureIgnoreCreateLocalDataFromReflection:
//    - the target is, for an IFeatureLocalData naming a controller, the value of the controller's
//      first registered field that is a std::shared_ptr of exactly the data class; otherwise the
//      container's instance of the class;
//    - every field of the loaded object is copied into the target (ReflectionUtils::CopyTo) and
//      the store's cache entry "LD-<Class>" is pointed at the target, so every later SaveAll
//      writes what the controllers change.
//    When the store gave no object for a class (a stored "null"), the error
//    "Failed to copy data <key>: nothing was loaded, starting it fresh" is logged, the target's
//    Init runs and the target is cached as above: the next save repairs the key.
// 3. UserDataLoadedSignal, once.
// A controller without such a field, or a class the container cannot give, ends the task with
// that error (InvalidOperationError / the container's error); the signal is not fired then.
// The local store reads synchronously, so the task has finished when the call returns.
#include <memory>

#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "framework/Scripts/Utilities/UserData/IHandleUserDataServices.h"
#include "platform/async/Task.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBus.h"

namespace Vesperin::Scripts::LocalData {

class FeatureUserDataManager {
public:
    using Inject = Platform::Deps<Platform::DiContainer, Platform::SignalBus,
                                  Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices,
                                  Tovarin::Scripts::Utilities::LogService::ILogService>;

    FeatureUserDataManager(
        Platform::DiContainer& container, std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices>
            handleUserDataServices,
        std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService);

    Platform::Task<> LoadUserData();

private:
    Platform::SharedObject Target(const Platform::ClassInfo& type,
                                  const Platform::SharedObject& loaded);

    Platform::DiContainer& container_;
    std::shared_ptr<Platform::SignalBus> signalBus_;
    std::shared_ptr<Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices> store_;
    std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService_;
};

}  // namespace Vesperin::Scripts::LocalData
