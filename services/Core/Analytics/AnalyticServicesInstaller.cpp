/*
 * Fills the dependency container with the analytics hub, its trackers and sinks, and the
 * components that live on engine objects. Objects that need special construction get a factory
 * lambda, while the signals are declared directly on the bus during Install. Components are handed
 * out through NewPersistentComponent, so their lifetime follows the engine object and not the
 * container.
 */
#include "services/Core/Analytics/AnalyticServicesInstaller.h"

#include <filesystem>
#include <memory>

#include "framework/Scripts/Models/ZQXConfig.h"
#include "framework/Scripts/Utilities/Binding/ContainerBindingUtils.h"
#include "platform/core/Console.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/sdk/AnalyticsSinks.h"
#include "platform/storage/UserDataFolder.h"
#include "services/Core/Analytics/AnalyticServices.h"
#include "services/Core/Analytics/BaseTracker.h"
#include "services/Core/Analytics/SessionController.h"
#include "services/Core/Analytics/UnScaleInGameStopWatch.h"

namespace Core::Analytics {

namespace {

// The object owns the component; the container only refers to it.
template <class C>
std::shared_ptr<C> NewPersistentComponent(const char* objectName) {
    auto* holder = Platform::GameObject::Create(objectName);
    Platform::Object::DontDestroyOnLoad(holder);
    auto* component = holder->AddComponent<C>();
    // Aliasing constructor with an empty owner: the pointer is not null, but its use count is 0
    // and it never deletes the component. It must not be used after the engine object is
    // destroyed.
    return std::shared_ptr<C>(std::shared_ptr<void>(), component);
}

}  // namespace

void AnalyticServicesInstaller::Install(Platform::DiContainer& container) {
    container.Bind<AnalyticConfig>()
        .FromMethod([](Platform::DiContainer& c) {
            std::shared_ptr<AnalyticConfig> config;
            if (auto asset = c.TryResolve<Models::ZQXConfig>()) {
                if (asset->HasGameConfig<AnalyticConfig>())
                    config = asset->GetGameConfig<AnalyticConfig>();
            }
            // Covers a missing asset, an asset without the entry and a null entry alike, so
            // whoever resolves AnalyticConfig gets an object and need not test for null.
            if (!config) {
                Platform::Console::Error(
                    "No AnalyticConfig in ZQXConfig: the attribution tracker stays off this run");
                config = std::make_shared<AnalyticConfig>();
            }
            return config;
        })
        .AsSingle();
    container.Bind<IAnalyticServices, AnalyticServices>().AsCached();
    container.Bind<DeviceInfo>().AsCached();
    container.Bind<SessionController>()
        .FromMethod([](Platform::DiContainer& c) {
            auto controller = NewPersistentComponent<SessionController>("SessionController");
            // StartSession returns without doing anything while either dependency is null, so Init
            // has to run before the component starts.
            controller->Init(c.Resolve<IAnalyticServices>(), c.Resolve<DeviceInfo>());
            return controller;
        })
        .AsSingle()
        .NonLazy();

    container.Bind<Platform::Sdk::AnalyticsSink>()
        .FromMethod([] {
            // The file path is worked out inside the factory, so it reflects the user data folder
            // at the moment the sink is made.
            return std::make_shared<Platform::Sdk::AnalyticsSink>(
                Platform::UserDataFolder::StateFile(AnalyticsFileName));
        })
        .AsCached();
    container.Bind<Platform::Sdk::AttributionSink>()
        .FromMethod([] {
            return std::make_shared<Platform::Sdk::AttributionSink>(
                Platform::UserDataFolder::StateFile(AttributionFileName));
        })
        .AsCached();
    Tovarin::Scripts::Utilities::Extension::ContainerBindingUtils::BindAllTypeDriveFrom<
        BaseTracker>(container);
    container.Bind<AnalyticsEventCustomizationConfig>().AsCached();

    // Resolved at once, not inside a factory, so the container must be able to supply the bus when
    // Install runs. The trackers and the hub meet on these signals: BaseTracker::Begin subscribes
    // to the first two and AnalyticServices fires them.
    auto bus = container.Resolve<Platform::SignalBus>();
    bus->DeclareSignal<EventTrackedSignal>();
    bus->DeclareSignal<SetUserIdSignal>();
    bus->DeclareSignal<AdRevenueSignal>();

    container.Bind<UnScaleInGameStopWatchManager>()
        .FromMethod([] {
            return NewPersistentComponent<UnScaleInGameStopWatchManager>(
                "UnScaleInGameTimerManager");
        })
        .AsSingle();
}

}  // namespace Core::Analytics
