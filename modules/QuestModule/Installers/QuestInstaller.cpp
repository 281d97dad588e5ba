/*
 * Wires the quest module into a container: signals first, then the load flags, the tracking
 * service, the providers and contexts, and last the service that routes requests to the providers.
 */
#include "modules/QuestModule/Installers/QuestInstaller.h"

#include "features/Vesperin/Scripts/Services/FeatureDataState.h"
#include "framework/Scripts/Utilities/Binding/ContainerBindingUtils.h"
#include "modules/QuestModule/Providers/QuestProviders.h"
#include "modules/QuestModule/QuestManager.h"
#include "modules/QuestModule/Signals/QuestSignals.h"
#include "modules/QuestModule/Tracking/TrackingQuestServices.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBusInstaller.h"

namespace QuestModule::Installers {

void QuestInstaller::Install(Platform::DiContainer& container) {
    using Tovarin::Scripts::Utilities::Extension::ContainerBindingUtils;
    Platform::DeclareSignal<Signals::TrackingQuestSignal>(container);
    Platform::DeclareSignal<Signals::RefreshQuestViewSignal>(container);
    Platform::DeclareSignal<Signals::ShowQuestInfoPopupSignal>(container);

    // The flags must be shared with whoever sets them, so an existing binding is kept; an
    // installer that makes its own has to run before this one.
    if (!container.HasBinding<Vesperin::Scripts::Services::FeatureDataState>()) {
        container.Bind<Vesperin::Scripts::Services::FeatureDataState>().AsCached();
    }

    container.BindInterfacesAndSelfTo<TrackingQuestServices>().AsSingle().NonLazy();
    // Bulk binding: a further provider or context needs no line of its own here.
    ContainerBindingUtils::BindInterfacesAndSelfToAllTypeDriveFrom<IQuestProvider>(container);
    ContainerBindingUtils::BindInterfacesAndSelfToAllTypeDriveFrom<IQuestContext>(container);
    container.BindInterfacesAndSelfTo<QuestProviderServices>().AsSingle().NonLazy();
}

}  // namespace QuestModule::Installers
