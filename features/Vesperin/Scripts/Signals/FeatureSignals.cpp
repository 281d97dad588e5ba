/*
 * Builds one registry entry per signal type declared in FeatureSignals.h: a short name, a dotted
 * full name and, for types with plain members, a chain of Field calls that pairs a string with a
 * member pointer. Strings, ints, bools and string lists become fields; shared pointers, the
 * optional map, the TypeId and the std::any get no Field call. Nothing is fired or subscribed
 * here, and the only thing the entries share is the name prefix.
 */
#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"

#include "features/Vesperin/Scripts/Signals/FeatureSignalClasses.h"
#include "platform/core/Registry.h"

namespace Vesperin::Scripts::Signals {

void RegisterFeatureSignalClasses(Platform::Registry& registry) {
    // Kept as a std::string because two string literals cannot be joined with +. The trailing dot
    // is part of the prefix: the level-started entry becomes
    // "Vesperin.Scripts.Signals.FeatureLevelStartedSignal".
    const std::string ns = "Vesperin.Scripts.Signals.";
    // The compiler checks the member pointer but not the string beside it, so after renaming a
    // member the string has to be changed by hand. ScreenPresenter is left out, so code going
    // through the registered fields sees only the two names.
    registry
        .Add<FeaturePreProcessButtonClickSignal>("FeaturePreProcessButtonClickSignal",
                                                 ns + "FeaturePreProcessButtonClickSignal")
        .Field("ButtonName", &FeaturePreProcessButtonClickSignal::ButtonName)
        .Field("ScreenViewName", &FeaturePreProcessButtonClickSignal::ScreenViewName);
    registry
        .Add<FeaturePostProcessButtonClickSignal>("FeaturePostProcessButtonClickSignal",
                                                  ns + "FeaturePostProcessButtonClickSignal")
        .Field("ButtonName", &FeaturePostProcessButtonClickSignal::ButtonName)
        .Field("ScreenViewName", &FeaturePostProcessButtonClickSignal::ScreenViewName);
    // The explicit constructor does not matter to the Field call, which needs only a public
    // member.
    registry
        .Add<FeatureDeepLinkActiveSignal>("FeatureDeepLinkActiveSignal",
                                          ns + "FeatureDeepLinkActiveSignal")
        .Field("Url", &FeatureDeepLinkActiveSignal::Url);
    registry
        .Add<FeatureLevelStartedSignal>("FeatureLevelStartedSignal",
                                        ns + "FeatureLevelStartedSignal")
        .Field("Level", &FeatureLevelStartedSignal::Level);
    // CurrentIdToValue is not registered, so a reader of the fields cannot tell whether the map
    // was present.
    registry.Add<FeatureLevelEndedSignal>("FeatureLevelEndedSignal", ns + "FeatureLevelEndedSignal")
        .Field("Level", &FeatureLevelEndedSignal::Level)
        .Field("IsWin", &FeatureLevelEndedSignal::IsWin)
        .Field("Time", &FeatureLevelEndedSignal::Time);
    registry
        .Add<FeatureLevelSkippedSignal>("FeatureLevelSkippedSignal",
                                        ns + "FeatureLevelSkippedSignal")
        .Field("Level", &FeatureLevelSkippedSignal::Level)
        .Field("Time", &FeatureLevelSkippedSignal::Time);
    // The target scene and all six key lists are exposed; a list added to the struct stays
    // invisible here until it gets its own Field call.
    registry
        .Add<FeatureManuallyPreloadSignal>("FeatureManuallyPreloadSignal",
                                           ns + "FeatureManuallyPreloadSignal")
        .Field("TargetScene", &FeatureManuallyPreloadSignal::TargetScene)
        .Field("ListGameObject", &FeatureManuallyPreloadSignal::ListGameObject)
        .Field("ListTextures", &FeatureManuallyPreloadSignal::ListTextures)
        .Field("ListSprite", &FeatureManuallyPreloadSignal::ListSprite)
        .Field("ListScriptableObject", &FeatureManuallyPreloadSignal::ListScriptableObject)
        .Field("ListTextAssets", &FeatureManuallyPreloadSignal::ListTextAssets)
        .Field("ListAudioClips", &FeatureManuallyPreloadSignal::ListAudioClips);
    registry
        .Add<FeatureOnNotEnoughCurrencySignal>("FeatureOnNotEnoughCurrencySignal",
                                               ns + "FeatureOnNotEnoughCurrencySignal")
        .Field("Id", &FeatureOnNotEnoughCurrencySignal::Id);
    // The struct is empty, so the entry ends without a Field call: the signal's arrival is the
    // whole message.
    registry.Add<FeatureOnRemoveAdsSucceedSignal>("FeatureOnRemoveAdsSucceedSignal",
                                                  ns + "FeatureOnRemoveAdsSucceedSignal");
    registry
        .Add<FeatureTutorialCompletionSignal>("FeatureTutorialCompletionSignal",
                                              ns + "FeatureTutorialCompletionSignal")
        .Field("Success", &FeatureTutorialCompletionSignal::Success)
        .Field("TutorialId", &FeatureTutorialCompletionSignal::TutorialId);
    registry
        .Add<FeatureOnUpdateBannerStateSignal>("FeatureOnUpdateBannerStateSignal",
                                               ns + "FeatureOnUpdateBannerStateSignal")
        .Field("IsActive", &FeatureOnUpdateBannerStateSignal::IsActive);
    // Amount is a signed difference and FinalValue a separate number, so the balance before the
    // change is FinalValue - Amount: 70 with -30 means it was 100.
    registry
        .Add<FeatureOnUpdateCurrencySignal>("FeatureOnUpdateCurrencySignal",
                                            ns + "FeatureOnUpdateCurrencySignal")
        .Field("Id", &FeatureOnUpdateCurrencySignal::Id)
        .Field("Amount", &FeatureOnUpdateCurrencySignal::Amount)
        .Field("FinalValue", &FeatureOnUpdateCurrencySignal::FinalValue);
    // Registered by name only: NextStateType and Model hold a type identity and a type-erased
    // value, not plain data.
    registry.Add<FeatureManuallyChangeStateSignal>("FeatureManuallyChangeStateSignal",
                                                   ns + "FeatureManuallyChangeStateSignal");
    // The state pointer is private and reached through a getter, so there is no public member to
    // pass to Field; the exit signal below is the same.
    registry.Add<FeatureOnStateEnterSignal>("FeatureOnStateEnterSignal",
                                            ns + "FeatureOnStateEnterSignal");
    registry.Add<FeatureOnStateExitSignal>("FeatureOnStateExitSignal",
                                           ns + "FeatureOnStateExitSignal");
}

}  // namespace Vesperin::Scripts::Signals
