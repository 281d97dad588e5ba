/*
 * Binds the framework's shared services into a container and, when nothing else has bound the
 * sound settings, adds a hook that loads them. That hook reads the stored settings, copies them
 * into the shared instance, hands that instance to the store and then fires the loaded signal. The
 * work is a coroutine that Initialize starts without waiting, so other hooks may run before it is
 * done. The bus and the sound settings are tested for an existing binding, so installers that bind
 * them must run before this one.
 */
#include "app/FoundationServices.h"

#include <memory>

#include "framework/Scripts/AssetLibrary/GameAssets.h"
#include "framework/Scripts/Models/SoundSetting.h"
#include "framework/Scripts/Utilities/ApplicationServices/ApplicationServiceInstaller.h"
#include "framework/Scripts/Utilities/AudioService/AudioService.h"
#include "framework/Scripts/Utilities/Binding/ReflectionUtils.h"
#include "framework/Scripts/Utilities/LogService/LogService.h"
#include "framework/Scripts/Utilities/ObjectPool/GameAssetsTemplateSource.h"
#include "framework/Scripts/Utilities/ObjectPool/ObjectPoolManager.h"
#include "framework/Scripts/Utilities/UserData/HandleLocalUserDataServices.h"
#include "framework/Scripts/Utilities/UserData/UserDataLoadedSignal.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBusInstaller.h"

namespace RagdollPuzzle {

namespace {
using Tovarin::Scripts::AssetLibrary::GameAssets;
using Tovarin::Scripts::AssetLibrary::IGameAssets;
using Tovarin::Scripts::Models::SoundSetting;
using Tovarin::Scripts::Utilities::AudioService;
using Tovarin::Scripts::Utilities::Extension::ReflectionUtils;
using Tovarin::Scripts::Utilities::LogService::ILogService;
using Tovarin::Scripts::Utilities::LogService::LogService;
using Tovarin::Scripts::Utilities::ObjectPool::GameAssetsTemplateSource;
using Tovarin::Scripts::Utilities::ObjectPool::IPoolTemplateSource;
using Tovarin::Scripts::Utilities::ObjectPool::ObjectPoolManager;
using Tovarin::Scripts::Utilities::UserData::HandleLocalUserDataServices;
using Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices;
using Tovarin::Scripts::Utilities::UserData::UserDataLoadedSignal;

// Until the feature layer's data loader exists: loads the stored sound settings into the
// shared SoundSetting (which then is what the store saves) and fires UserDataLoadedSignal, so
// the audio service follows the stored volumes.
class SoundSettingLoader : public Platform::IInitializable {
public:
    using Inject = Platform::Deps<IHandleUserDataServices, SoundSetting, Platform::SignalBus>;

    SoundSettingLoader(std::shared_ptr<IHandleUserDataServices> store,
                       std::shared_ptr<SoundSetting> shared,
                       std::shared_ptr<Platform::SignalBus> bus)
        : store_(std::move(store)), shared_(std::move(shared)), bus_(std::move(bus)) {}

    void Initialize() override { Load().Forget(); }

private:
    Platform::Task<> Load() {
        // The coroutine uses the loader's members after each wait, so the loader has to stay alive
        // until the load is done.
        std::shared_ptr<SoundSetting> loaded = co_await store_->Load<SoundSetting>();
        // Values are copied into the existing object instead of replacing it, because others may
        // already hold the shared pointer. A null result leaves the shared settings as they were,
        // and the pointer test avoids copying an object onto itself.
        if (loaded && loaded != shared_) ReflectionUtils::CopyTo(loaded.get(), shared_.get());
        co_await store_->Save(shared_, false);
        // Fired last, so a listener that reads the shared settings finds the loaded values.
        bus_->Fire<UserDataLoadedSignal>();
    }

    std::shared_ptr<IHandleUserDataServices> store_;
    std::shared_ptr<SoundSetting> shared_;
    std::shared_ptr<Platform::SignalBus> bus_;
};

}  // namespace

void InstallFoundationServices(Platform::DiContainer& container) {
    // An earlier installer may have bound the bus already; installing it again is skipped then.
    if (!container.HasBinding<Platform::SignalBus>()) {
        Platform::SignalBusInstaller::Install(container);
    }
    container.Bind<IGameAssets, GameAssets>().AsCached();
    container.Bind<IPoolTemplateSource, GameAssetsTemplateSource>().AsCached();
    container.Bind<ObjectPoolManager>().AsCached().NonLazy();
    container.BindInterfacesTo<AudioService>().AsCached().NonLazy();
    container.Bind<ILogService, LogService>()
        .FromMethod([] { return LogService::Create(); })
        .AsSingle()
        .NonLazy();
    container.Bind<IHandleUserDataServices, HandleLocalUserDataServices>().AsCached();
    Platform::DeclareSignal<UserDataLoadedSignal>(container);
    Tovarin::Scripts::Utilities::ApplicationServices::ApplicationServiceInstaller::Install(
        container);
    // The feature layer's data installer binds every data class; until it runs here, the
    // shared sound settings are bound (and loaded) by the program.
    if (!container.HasBinding<SoundSetting>()) {
        // Settings and loader are bound together or not at all: when an installer has brought its
        // own settings, loading them and firing the signal is left to others.
        container.Bind<SoundSetting>().AsCached();
        container.BindInterfacesTo<SoundSettingLoader>().AsCached();
    }
}

}  // namespace RagdollPuzzle
