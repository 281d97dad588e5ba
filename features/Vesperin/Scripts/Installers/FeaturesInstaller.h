#pragma once
// FeaturesInstaller: binds the whole feature layer into the project container, once, right after
// the framework's root installer. In this order:
//   1 the target frame rate 60
//   2 IapInstaller (the purchase service, the dummy store)
//   3 FeatureSignalInstaller
//   4 FeatureServicesInstaller, given the toast
//   5 FeatureLocalDataInstaller (every persisted data class and its controller)
//   6 FeatureThirdPartyInstaller
//   7 FeatureAdsInstaller
//   8 FeatureDeepLinkInstaller: FeatureDeepLinkService to its interfaces (single, eager), its
//     initialise hook last of all (execution order INT_MAX); declares FeatureDeepLinkActiveSignal
//   9 FeatureIapServices, the purchase wrapper (interfaces and self, cached, eager)
//
// FeatureServicesInstaller, in order: FeatureDataState (cached, eager); FeatureSoundServices
// (cached); FeatureScreenShowServices (interfaces and self, cached) and every concrete
// FeatureBaseScreenShow; FeatureFlyingAnimationController (interfaces and self, cached, eager);
// IFeatureVibrationService as FeatureVibrateServices (cached);
// FeatureHandleSoundWhenOpenAdsServices (cached, eager); the break-ads popup's helper (one per
// presenter); every concrete reward executor; FeatureRewardHandler (interfaces and self, cached,
// eager); the toast from the given instance when there is one (cached); every concrete item
// factory; FeaturePreLoadServices (interfaces and self, cached, eager); LocalizationService, the
// localisation hook (cached, eager); then CheckToDisableLog: on a device that the stored
// "DebugDevices" preference does not list, ILogService becomes the silent FeatureDummyLog for the
// run.
//
// FeatureThirdPartyInstaller, in order: the ad side (AdServiceInstaller: the ad configuration,
// the network adapters over the stand-in network, preloading, revenue trackers, consent and every
// ad signal), AnalyticServicesInstaller (the hub, sessions, the
// two trackers over their stand-in sinks) and the remote configuration (values from the resources
// file "GameConfigs/RemoteConfigValues.json"); the settings assets ThirdPartiesConfig
// ("GameConfigs/ThirdPartiesConfig", defaults when missing or broken) and GameFeaturesSetting
// (single); every concrete FeatureBaseAnalyticEventFactory (interfaces and self, eager); then the
// first factory's two name maps, each bound only for injection into its own tracker (none when no
// factory is bound).
//
// FeatureAdsInstaller: FeatureAnalyticHandler, then FeatureAdsServices, each to its interfaces
// and itself, cached (their initialise hooks make them at start; the handler starts the hub).
//
// Stand-ins while their services do not exist: no ad network adapter is bound, so the ad policy
// finds no ready ad. Not bound yet: the remote copy of the debug-device list.
#include "platform/di/Installer.h"

namespace Vesperin::Scripts::Services {
class FeatureToastController;
}

namespace Vesperin::Scripts::Installers {

class FeatureServicesInstaller : public Platform::Installer {
public:
    explicit FeatureServicesInstaller(Services::FeatureToastController* toast) : toast_(toast) {}
    void InstallBindings(Platform::DiContainer& container) override;
    static void CheckToDisableLog(Platform::DiContainer& container);
    void DebugLogView() {}
    void QuantumTool() {}

private:
    Services::FeatureToastController* toast_;
};

class FeatureThirdPartyInstaller : public Platform::Installer {
public:
    void InstallBindings(Platform::DiContainer& container) override;
};

class FeatureAdsInstaller : public Platform::Installer {
public:
    void InstallBindings(Platform::DiContainer& container) override;
};

class FeatureDeepLinkInstaller : public Platform::Installer {
public:
    void InstallBindings(Platform::DiContainer& container) override;
};

class FeaturesInstaller : public Platform::Installer {
public:
    // The toast lives on a scene object of the project; null binds none.
    explicit FeaturesInstaller(Services::FeatureToastController* featureToastController)
        : toast_(featureToastController) {}
    void InstallBindings(Platform::DiContainer& container) override;

private:
    Services::FeatureToastController* toast_;
};

}  // namespace Vesperin::Scripts::Installers
