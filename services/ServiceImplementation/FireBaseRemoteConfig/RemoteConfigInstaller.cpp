/*
 * Prepares the settings registry and the value source, then binds both as ready instances beside
 * the service that fetches and answers the values.
 */
#include "services/ServiceImplementation/FireBaseRemoteConfig/RemoteConfigInstaller.h"

#include <utility>

#include "platform/di/DiContainer.h"
#include "platform/di/SignalBusInstaller.h"
#include "services/ServiceImplementation/FireBaseRemoteConfig/FirebaseRemoteConfigMobile.h"
#include "services/ServiceImplementation/FireBaseRemoteConfig/RemoteConfigSetting.h"

namespace ServiceImplementation::FireBaseRemoteConfig {

void RemoteConfigInstaller::Install(Platform::DiContainer& container,
                                    Platform::Sdk::RemoteConfigSourceOptions source,
                                    std::shared_ptr<RemoteConfigSetting> setting) {
    Platform::DeclareSignal<RemoteConfigFetchedSucceededSignal>(container);
    // A registry passed in keeps its own texts for ad keys it already holds, since OnEnable adds
    // only the missing ones.
    if (!setting) setting = std::make_shared<RemoteConfigSetting>();
    setting->OnEnable();
    container.Bind<RemoteConfigSetting>().FromInstance(setting);
    container.Bind<Platform::Sdk::RemoteConfigSource>().FromInstance(
        std::make_shared<Platform::Sdk::RemoteConfigSource>(std::move(source)));
    // The service's Tick starts the fetch, so it must exist even when nothing asks for it.
    container.BindInterfacesAndSelfTo<FirebaseRemoteConfigMobile>().AsCached().NonLazy();
}

}  // namespace ServiceImplementation::FireBaseRemoteConfig
