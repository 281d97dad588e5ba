/*
 * Describes the analytics event classes to a Platform::Registry, one chained statement per class.
 * Add gives the class its short and dotted names, Interface ties it to Core::Analytics::IEvent,
 * and Field pairs a name with a pointer to the member that holds the value. C++ keeps no member
 * names at run time, so a class or field left out here is unknown to the registry even though it
 * compiles. A change to an event in the header therefore usually needs a matching change in its
 * chain here.
 */
#include "features/Vesperin/Scripts/Analytics/FeatureAnalyticEvents.h"

#include "platform/core/Registry.h"

namespace Vesperin::Scripts::Analytics {

// Run this before code looks these classes up in the same registry. The order of the statements
// does not matter, because each starts afresh from registry and no class refers to another. The
// order of the Field calls inside a statement does matter, since parameters are sent in field
// order; here it follows the declaration order in the header.
void RegisterFeatureAnalyticEventClasses(Platform::Registry& registry) {
    // Prefix of the full name, written with dots rather than the C++ scope marks. LevelStartEvent,
    // for example, becomes "Vesperin.Scripts.Analytics.LevelStartEvent", while its short name
    // stays "LevelStartEvent".
    const std::string ns = "Vesperin.Scripts.Analytics.";
    // The two halves of a Field call are checked differently. Renaming the C++ member breaks the
    // build at the member pointer, but the compiler never compares the string with the member, so
    // a changed string silently changes the name that is sent.
    registry
        .Add<InterstitialAdEligibleEvent>("InterstitialAdEligibleEvent",
                                          ns + "InterstitialAdEligibleEvent")
        .Interface<Core::Analytics::IEvent>()
        .Field("placememt", &InterstitialAdEligibleEvent::placememt);
    registry
        .Add<InterstitialAdCalledEvent>("InterstitialAdCalledEvent",
                                        ns + "InterstitialAdCalledEvent")
        .Interface<Core::Analytics::IEvent>()
        .Field("placememt", &InterstitialAdCalledEvent::placememt);
    registry
        .Add<InterstitialAdClickedEvent>("InterstitialAdClickedEvent",
                                         ns + "InterstitialAdClickedEvent")
        .Interface<Core::Analytics::IEvent>()
        .Field("placememt", &InterstitialAdClickedEvent::placememt);
    // The member pointer also carries the type, so loadingMilis is registered as a 64-bit integer
    // without naming the type here.
    registry
        .Add<InterstitialAdDownloadedEvent>("InterstitialAdDownloadedEvent",
                                            ns + "InterstitialAdDownloadedEvent")
        .Interface<Core::Analytics::IEvent>()
        .Field("placememt", &InterstitialAdDownloadedEvent::placememt)
        .Field("loadingMilis", &InterstitialAdDownloadedEvent::loadingMilis);
    // Field order is placememt, message, loadingMilis, the same as the constructor's. A new field
    // put between them would shift the parameters after it.
    registry
        .Add<InterstitialAdLoadFailedEvent>("InterstitialAdLoadFailedEvent",
                                            ns + "InterstitialAdLoadFailedEvent")
        .Interface<Core::Analytics::IEvent>()
        .Field("placememt", &InterstitialAdLoadFailedEvent::placememt)
        .Field("message", &InterstitialAdLoadFailedEvent::message)
        .Field("loadingMilis", &InterstitialAdLoadFailedEvent::loadingMilis);
    registry
        .Add<InterstitialAdDisplayedEvent>("InterstitialAdDisplayedEvent",
                                           ns + "InterstitialAdDisplayedEvent")
        .Interface<Core::Analytics::IEvent>()
        .Field("placememt", &InterstitialAdDisplayedEvent::placememt)
        .Field("level", &InterstitialAdDisplayedEvent::level);
    registry
        .Add<InterstitialAdDisplayedFailedEvent>("InterstitialAdDisplayedFailedEvent",
                                                 ns + "InterstitialAdDisplayedFailedEvent")
        .Interface<Core::Analytics::IEvent>()
        .Field("placememt", &InterstitialAdDisplayedFailedEvent::placememt);
    // Closing carries the placement alone; the level is registered only for the displayed event.
    registry
        .Add<InterstitialAdClosedEvent>("InterstitialAdClosedEvent",
                                        ns + "InterstitialAdClosedEvent")
        .Interface<Core::Analytics::IEvent>()
        .Field("placememt", &InterstitialAdClosedEvent::placememt);
    registry.Add<RewardedAdOfferEvent>("RewardedAdOfferEvent", ns + "RewardedAdOfferEvent")
        .Interface<Core::Analytics::IEvent>()
        .Field("placememt", &RewardedAdOfferEvent::placememt);
    registry.Add<RewardedAdEligibleEvent>("RewardedAdEligibleEvent", ns + "RewardedAdEligibleEvent")
        .Interface<Core::Analytics::IEvent>()
        .Field("placememt", &RewardedAdEligibleEvent::placememt);
    registry.Add<RewardedAdCalledEvent>("RewardedAdCalledEvent", ns + "RewardedAdCalledEvent")
        .Interface<Core::Analytics::IEvent>()
        .Field("placememt", &RewardedAdCalledEvent::placememt);
    // This name has no "Event" suffix, unlike its neighbours. The class name feeds the wire name,
    // so adding the suffix for consistency would rename the event that is sent.
    registry.Add<RewardedAdLoadClicked>("RewardedAdLoadClicked", ns + "RewardedAdLoadClicked")
        .Interface<Core::Analytics::IEvent>()
        .Field("placememt", &RewardedAdLoadClicked::placememt);
    registry
        .Add<RewardedAdDisplayedEvent>("RewardedAdDisplayedEvent", ns + "RewardedAdDisplayedEvent")
        .Interface<Core::Analytics::IEvent>()
        .Field("placememt", &RewardedAdDisplayedEvent::placememt)
        .Field("level", &RewardedAdDisplayedEvent::level);
    // Registered as "RewardAd", not "RewardedAd", and without the suffix; the spelling is part of
    // the sent name. It holds the message but no loading time.
    registry.Add<RewardAdFailed>("RewardAdFailed", ns + "RewardAdFailed")
        .Interface<Core::Analytics::IEvent>()
        .Field("placememt", &RewardAdFailed::placememt)
        .Field("message", &RewardAdFailed::message);
    registry.Add<RewardedAdLoadedEvent>("RewardedAdLoadedEvent", ns + "RewardedAdLoadedEvent")
        .Interface<Core::Analytics::IEvent>()
        .Field("placememt", &RewardedAdLoadedEvent::placememt)
        .Field("loadingMilis", &RewardedAdLoadedEvent::loadingMilis);
    // Holds the loading time but no message, so its parameters differ from those of
    // InterstitialAdLoadFailedEvent.
    registry
        .Add<RewardedAdLoadFailedEvent>("RewardedAdLoadFailedEvent",
                                        ns + "RewardedAdLoadFailedEvent")
        .Interface<Core::Analytics::IEvent>()
        .Field("placememt", &RewardedAdLoadFailedEvent::placememt)
        .Field("loadingMilis", &RewardedAdLoadFailedEvent::loadingMilis);
    registry.Add<RewardedAdCompleted>("RewardedAdCompleted", ns + "RewardedAdCompleted")
        .Interface<Core::Analytics::IEvent>()
        .Field("placememt", &RewardedAdCompleted::placememt);
    registry.Add<RewardedSkippedEvent>("RewardedSkippedEvent", ns + "RewardedSkippedEvent")
        .Interface<Core::Analytics::IEvent>()
        .Field("placememt", &RewardedSkippedEvent::placememt);
    // The app-open classes have no Field calls because they hold no data. They still need
    // registering, since the class name is all that tells one from another.
    registry.Add<AppOpenCalledEvent>("AppOpenCalledEvent", ns + "AppOpenCalledEvent")
        .Interface<Core::Analytics::IEvent>();
    registry.Add<AppOpenEligibleEvent>("AppOpenEligibleEvent", ns + "AppOpenEligibleEvent")
        .Interface<Core::Analytics::IEvent>();
    registry.Add<AppOpenLoadFailedEvent>("AppOpenLoadFailedEvent", ns + "AppOpenLoadFailedEvent")
        .Interface<Core::Analytics::IEvent>();
    registry.Add<AppOpenLoadedEvent>("AppOpenLoadedEvent", ns + "AppOpenLoadedEvent")
        .Interface<Core::Analytics::IEvent>();
    registry.Add<AppOpenClosedEvent>("AppOpenClosedEvent", ns + "AppOpenClosedEvent")
        .Interface<Core::Analytics::IEvent>();
    registry.Add<AppOpenFailedEvent>("AppOpenFailedEvent", ns + "AppOpenFailedEvent")
        .Interface<Core::Analytics::IEvent>();
    registry.Add<AppOpenOpenedEvent>("AppOpenOpenedEvent", ns + "AppOpenOpenedEvent")
        .Interface<Core::Analytics::IEvent>();
    registry.Add<AppOpenClickedEvent>("AppOpenClickedEvent", ns + "AppOpenClickedEvent")
        .Interface<Core::Analytics::IEvent>();
    // For LevelStartEvent(12, 300) these two fields read level 12 and then gold 300.
    registry.Add<LevelStartEvent>("LevelStartEvent", ns + "LevelStartEvent")
        .Interface<Core::Analytics::IEvent>()
        .Field("level", &LevelStartEvent::level)
        .Field("gold", &LevelStartEvent::gold);
    registry.Add<LevelWinEvent>("LevelWinEvent", ns + "LevelWinEvent")
        .Interface<Core::Analytics::IEvent>()
        .Field("level", &LevelWinEvent::level)
        .Field("timeSpent", &LevelWinEvent::timeSpent);
    registry.Add<LevelLoseEvent>("LevelLoseEvent", ns + "LevelLoseEvent")
        .Interface<Core::Analytics::IEvent>()
        .Field("level", &LevelLoseEvent::level)
        .Field("timeSpent", &LevelLoseEvent::timeSpent);
    // Has the same fields as LevelWinEvent but is registered separately, so a first win can be
    // reported under its own name.
    registry.Add<FirstWinEvent>("FirstWinEvent", ns + "FirstWinEvent")
        .Interface<Core::Analytics::IEvent>()
        .Field("level", &FirstWinEvent::level)
        .Field("timeSpent", &FirstWinEvent::timeSpent);
    registry.Add<LevelSkippedEvent>("LevelSkippedEvent", ns + "LevelSkippedEvent")
        .Interface<Core::Analytics::IEvent>()
        .Field("level", &LevelSkippedEvent::level)
        .Field("timeSpent", &LevelSkippedEvent::timeSpent);
    registry.Add<TutorialCompletionEvent>("TutorialCompletionEvent", ns + "TutorialCompletionEvent")
        .Interface<Core::Analytics::IEvent>()
        .Field("success", &TutorialCompletionEvent::success)
        .Field("tutorialId", &TutorialCompletionEvent::tutorialId);
    // The field names start with capitals here and with small letters in TutorialCompletionEvent.
    // They are separate keys, so neither spelling can stand in for the other.
    registry.Add<GameTutorialCompletion>("GameTutorialCompletion", ns + "GameTutorialCompletion")
        .Interface<Core::Analytics::IEvent>()
        .Field("Success", &GameTutorialCompletion::Success)
        .Field("TutorialId", &GameTutorialCompletion::TutorialId);
    registry.Add<BuildingUnlockEvent>("BuildingUnlockEvent", ns + "BuildingUnlockEvent")
        .Interface<Core::Analytics::IEvent>()
        .Field("success", &BuildingUnlockEvent::success);
    // Uses the key "IsSuccess" where BuildingUnlockEvent uses "success"; merging the two classes
    // would change what is sent.
    registry.Add<FeatureBuildingUnlock>("FeatureBuildingUnlock", ns + "FeatureBuildingUnlock")
        .Interface<Core::Analytics::IEvent>()
        .Field("IsSuccess", &FeatureBuildingUnlock::IsSuccess);
    registry
        .Add<EarnVirtualCurrencyEvent>("EarnVirtualCurrencyEvent", ns + "EarnVirtualCurrencyEvent")
        .Interface<Core::Analytics::IEvent>()
        .Field("virtualCurrencyName", &EarnVirtualCurrencyEvent::virtualCurrencyName)
        .Field("value", &EarnVirtualCurrencyEvent::value)
        .Field("source", &EarnVirtualCurrencyEvent::source);
    // Mirrors the earning event except for the last field, which is itemName instead of source.
    registry
        .Add<SpendVirtualCurrencyEvent>("SpendVirtualCurrencyEvent",
                                        ns + "SpendVirtualCurrencyEvent")
        .Interface<Core::Analytics::IEvent>()
        .Field("virtualCurrencyName", &SpendVirtualCurrencyEvent::virtualCurrencyName)
        .Field("value", &SpendVirtualCurrencyEvent::value)
        .Field("itemName", &SpendVirtualCurrencyEvent::itemName);
}

}  // namespace Vesperin::Scripts::Analytics
