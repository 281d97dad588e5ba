#pragma once
// Installs remote configuration: declares RemoteConfigFetchedSucceededSignal, binds the registry
// (seeded with the ad-policy keys), the remote-values source and FirebaseRemoteConfigMobile under
// its interfaces and itself, created at once. The game ships an empty values file, so a normal
// run fetches and keeps every default.
#include <memory>

#include "platform/sdk/RemoteConfigSource.h"

namespace Platform {
class DiContainer;
}

namespace ServiceImplementation::FireBaseRemoteConfig {

class RemoteConfigSetting;

struct RemoteConfigInstaller {
    // A null setting binds a new registry.
    static void Install(Platform::DiContainer& container,
                        Platform::Sdk::RemoteConfigSourceOptions source,
                        std::shared_ptr<RemoteConfigSetting> setting = nullptr);
};

}  // namespace ServiceImplementation::FireBaseRemoteConfig
