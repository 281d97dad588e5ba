/*
 * Wires the table pipeline into a container: the manager with its two helpers, the configuration,
 * every table class and the three signals. It then routes the signal bus's main-thread work into
 * the current scheduler's queue, the same kind of queue ReadAllBlueprint posts its progress to.
 * The scheduler is looked up once during installation, so it has to be current by then for the
 * routing to take effect.
 */
#include "framework/Scripts/Quellspan/BlueprintControlFlow/BlueprintServicesInstaller.h"

#include "framework/Scripts/Models/ZQXConfig.h"
#include "framework/Scripts/Quellspan/BlueprintControlFlow/BlueprintReaderManager.h"
#include "framework/Scripts/Quellspan/BlueprintControlFlow/PreProcessBlueprintMobile.h"
#include "framework/Scripts/Utilities/Binding/ContainerBindingUtils.h"
#include "platform/async/Scheduler.h"
#include "platform/core/Console.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBusInstaller.h"

namespace Quellspan::BlueprintControlFlow {

void BlueprintServicesInstaller::Install(Platform::DiContainer& container) {
    container.Bind<PreProcessBlueprintMobile>().AsCached().NonLazy();
    container.Bind<APIHandler::FetchBlueprintInfo>().WhenInjectedInto<BlueprintReaderManager>();
    container.Bind<APIHandler::BlueprintDownloader>().WhenInjectedInto<BlueprintReaderManager>();
    container.Bind<BlueprintReaderManager>().AsCached();
    container.Bind<BlueprintConfig>()
        .FromFactory([](Platform::DiContainer& c) -> std::shared_ptr<BlueprintConfig> {
            // Stays null both when no ZQXConfig asset resolves and when the asset has no such
            // entry. Either way a default BlueprintConfig is returned, whose isResourceMode is
            // true.
            std::shared_ptr<BlueprintConfig> config;
            if (auto asset = c.TryResolve<::Models::ZQXConfig>()) {
                config = asset->GetGameConfig<BlueprintConfig>();
            }
            // Without an entry the tables still load, from the resources folder.
            return config ? config : std::make_shared<BlueprintConfig>();
        })
        .AsCached();
    // The manager resolves each table by its concrete type, so a table class left unbound could
    // not be obtained through the container.
    Tovarin::Scripts::Utilities::Extension::ContainerBindingUtils::BindAllTypeDriveFrom<
        BlueprintReader::IGenericBlueprintReader>(container);
    Platform::DeclareSignal<Signals::LoadBlueprintDataSucceedSignal>(container);
    Platform::DeclareSignal<Signals::LoadBlueprintDataProgressSignal>(container);
    Platform::DeclareSignal<Signals::ReadBlueprintProgressSignal>(container);

    if (Platform::Scheduler* scheduler = Platform::Scheduler::Current()) {
        // The callback shares ownership of the queue and does not hold the scheduler, so it stays
        // usable if the scheduler goes first; a refused post then ends in a warning.
        std::shared_ptr<Platform::Detail::MainQueue> queue = scheduler->Queue();
        container.Resolve<Platform::SignalBus>()->SetMainThreadPost(
            [queue](std::function<void()> work) {
                if (!queue->Post(std::move(work)))
                    Platform::Console::Warning(
                        "A table progress signal was dropped: the main loop stopped");
            });
    } else {
        Platform::Console::Warning(
            "BlueprintServicesInstaller: no scheduler is current; table progress fired on "
            "workers keeps the bus's own main-thread post");
    }
}

}  // namespace Quellspan::BlueprintControlFlow
