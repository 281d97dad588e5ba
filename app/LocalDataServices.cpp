/*
 * Brings the stored sound settings into the one instance that the container hands out.
 * InstallLocalDataServices only binds; the load begins when the container calls the loader's
 * Initialize hook. From there a coroutine loads, copies, saves and fires the signal strictly in
 * that order, so a listener finds the shared object already filled.
 */
#include "app/LocalDataServices.h"

#include <memory>

#include "framework/Scripts/Models/SoundSetting.h"
#include "framework/Scripts/Quellspan/APIHandler/BlueprintInfoData.h"
#include "framework/Scripts/Utilities/Binding/ReflectionUtils.h"
#include "framework/Scripts/Utilities/UserData/IHandleUserDataServices.h"
#include "framework/Scripts/Utilities/UserData/UserDataLoadedSignal.h"
#include "platform/async/Task.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Hooks.h"
#include "platform/di/SignalBus.h"

namespace RagdollPuzzle {

namespace {
using Tovarin::Scripts::Models::SoundSetting;
using Tovarin::Scripts::Utilities::Extension::ReflectionUtils;
using Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices;
using Tovarin::Scripts::Utilities::UserData::UserDataLoadedSignal;

class LocalDataLoader : public Platform::IInitializable {
public:
    using Inject = Platform::Deps<IHandleUserDataServices, SoundSetting, Platform::SignalBus>;

    LocalDataLoader(std::shared_ptr<IHandleUserDataServices> store,
                    std::shared_ptr<SoundSetting> shared, std::shared_ptr<Platform::SignalBus> bus)
        : store_(std::move(store)), shared_(std::move(shared)), bus_(std::move(bus)) {}

    // Returns without waiting for the load, so code that needs the stored values must wait for the
    // signal.
    void Initialize() override { Load().Forget(); }

private:
    Platform::Task<> Load() {
        std::shared_ptr<SoundSetting> loaded = co_await store_->Load<SoundSetting>();
        // Copies in place because others may already hold the shared pointer. A null result leaves
        // its current values, which the save below then writes.
        if (loaded && loaded != shared_) ReflectionUtils::CopyTo(loaded.get(), shared_.get());
        co_await store_->Save(shared_, false);
        bus_->Fire<UserDataLoadedSignal>();
    }

    std::shared_ptr<IHandleUserDataServices> store_;
    std::shared_ptr<SoundSetting> shared_;
    std::shared_ptr<Platform::SignalBus> bus_;
};

}  // namespace

void InstallLocalDataServices(Platform::DiContainer& container) {
    // A second call on the same container adds nothing, so there is one loader and one signal.
    if (container.HasBinding<SoundSetting>()) return;
    container.Bind<SoundSetting>().AsCached();
    container.Bind<Quellspan::APIHandler::BlueprintInfoData>().AsCached();
    container.BindInterfacesTo<LocalDataLoader>().AsCached();
}

}  // namespace RagdollPuzzle
