/*
 * Makes the feature signals known to the container it is given, one declaration per signal type,
 * and keeps no state of its own. The static form lets FeaturesInstaller run it without creating an
 * installer object.
 */
#include "features/Vesperin/Scripts/Installers/FeatureSignalInstaller.h"

#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBusInstaller.h"

namespace Vesperin::Scripts::Installers {

void FeatureSignalInstaller::Install(Platform::DiContainer& container) {
    using namespace Vesperin::Scripts::Signals;
    // A new general feature signal needs its own line in this list. FeatureDeepLinkActiveSignal is
    // not among them: FeatureDeepLinkInstaller declares it beside the service it belongs to.
    Platform::DeclareSignal<FeatureTutorialCompletionSignal>(container);
    Platform::DeclareSignal<FeatureOnNotEnoughCurrencySignal>(container);
    Platform::DeclareSignal<FeatureOnUpdateCurrencySignal>(container);
    Platform::DeclareSignal<FeatureLevelStartedSignal>(container);
    Platform::DeclareSignal<FeatureLevelEndedSignal>(container);
    Platform::DeclareSignal<FeatureLevelSkippedSignal>(container);
    Platform::DeclareSignal<FeatureOnRemoveAdsSucceedSignal>(container);
    Platform::DeclareSignal<FeatureOnUpdateBannerStateSignal>(container);
    Platform::DeclareSignal<FeaturePreProcessButtonClickSignal>(container);
    Platform::DeclareSignal<FeaturePostProcessButtonClickSignal>(container);
    Platform::DeclareSignal<FeatureManuallyPreloadSignal>(container);
    Platform::DeclareSignal<FeatureManuallyChangeStateSignal>(container);
}

}  // namespace Vesperin::Scripts::Installers
