/*
 * Wires purchasing into a dependency container: code that resolves the store interface gets the
 * dummy store, and each purchase signal is declared on that same container for the code that fires
 * or subscribes to it.
 */
#include "services/ServiceImplementation/IAPServices/IIapServices.h"

#include "platform/di/DiContainer.h"
#include "platform/di/SignalBusInstaller.h"

namespace ServiceImplementation::IAPServices {

void IapInstaller::Install(Platform::DiContainer& container) {
    container.Bind<IIapServices, DummyIapServices>().AsCached().NonLazy();
    Platform::DeclareSignal<OnRestorePurchaseCompleteSignal>(container);
    Platform::DeclareSignal<OnStartDoingIAPSignal>(container);
    Platform::DeclareSignal<OnIAPPurchaseSuccessSignal>(container);
    Platform::DeclareSignal<OnIAPPurchaseFailedSignal>(container);
}

}  // namespace ServiceImplementation::IAPServices
