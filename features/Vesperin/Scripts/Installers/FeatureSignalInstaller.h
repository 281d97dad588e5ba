#pragma once
// FeatureSignalInstaller: declares the feature signals on the container's signal bus, in this
// order: FeatureTutorialCompletionSignal, FeatureOnNotEnoughCurrencySignal,
// FeatureOnUpdateCurrencySignal, FeatureLevelStartedSignal, FeatureLevelEndedSignal,
// FeatureLevelSkippedSignal, FeatureOnRemoveAdsSucceedSignal, FeatureOnUpdateBannerStateSignal,
// FeaturePreProcessButtonClickSignal, FeaturePostProcessButtonClickSignal,
// FeatureManuallyPreloadSignal, FeatureManuallyChangeStateSignal. The signal bus must be bound
// (the framework's root installer binds it). Declaring twice is harmless.
#include "platform/di/Installer.h"

namespace Vesperin::Scripts::Installers {

class FeatureSignalInstaller : public Platform::Installer {
public:
    static void Install(Platform::DiContainer& container);
    void InstallBindings(Platform::DiContainer& container) override { Install(container); }
};

}  // namespace Vesperin::Scripts::Installers
