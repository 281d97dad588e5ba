/*
 * Defines the data passed along when something happens with ads, levels, tutorials, buildings or
 * currency. Each event is a separate type derived from Core::Analytics::IEvent, with public
 * members and no checks on their values. Code builds one in a single step through the constructor,
 * or default-constructs it and assigns the members. RegisterFeatureAnalyticEventClasses then tells
 * a Platform::Registry which members each type has, so a type, its constructor and its
 * registration have to be kept in step.
 */
#pragma once
// The feature layer's analytics events: plain records whose class and field names are the wire
// names (a tracker sends the snake-case class name with one parameter per field, in field order,
// unless its name map says otherwise). "placememt" is spelt so on the wire. Each class has a
// constructor taking its fields in order; the app-open events have none.
#include <cstdint>
#include <string>
#include <utility>

#include "services/Core/Analytics/IAnalyticServices.h"

namespace Platform {
// A forward declaration is enough because the registry is only taken by reference here. The source
// file that calls its methods includes the full header.
class Registry;
}

namespace Vesperin::Scripts::Analytics {

class InterstitialAdEligibleEvent : public Core::Analytics::IEvent {
public:
    // Has to be written out, because declaring the other constructor stops the compiler from
    // supplying a default one. An event built this way has an empty placement.
    InterstitialAdEligibleEvent() = default;
    // Takes the string by value and moves it into the member, so a temporary passed in is not
    // copied. The explicit keyword stops a plain string from turning into an event by accident.
    explicit InterstitialAdEligibleEvent(std::string placememt_)
        : placememt(std::move(placememt_)) {}
    std::string placememt;
};

class InterstitialAdCalledEvent : public Core::Analytics::IEvent {
public:
    InterstitialAdCalledEvent() = default;
    explicit InterstitialAdCalledEvent(std::string placememt_) : placememt(std::move(placememt_)) {}
    std::string placememt;
};

class InterstitialAdClickedEvent : public Core::Analytics::IEvent {
public:
    InterstitialAdClickedEvent() = default;
    explicit InterstitialAdClickedEvent(std::string placememt_)
        : placememt(std::move(placememt_)) {}
    std::string placememt;
};

class InterstitialAdDownloadedEvent : public Core::Analytics::IEvent {
public:
    InterstitialAdDownloadedEvent() = default;
    InterstitialAdDownloadedEvent(std::string placememt_, std::int64_t loadingMilis_)
        : placememt(std::move(placememt_)), loadingMilis(loadingMilis_) {}
    std::string placememt;
    // Milliseconds by its name. The initial 0 also stands for "not set", so a reader of the event
    // cannot tell that apart from a load that took no measurable time.
    std::int64_t loadingMilis = 0;
};

class InterstitialAdLoadFailedEvent : public Core::Analytics::IEvent {
public:
    InterstitialAdLoadFailedEvent() = default;
    // Two strings come first, so swapping placement and message still compiles. Check the order at
    // the call: placement, message, then time.
    InterstitialAdLoadFailedEvent(std::string placememt_, std::string message_,
                                  std::int64_t loadingMilis_)
        : placememt(std::move(placememt_)),
          message(std::move(message_)),
          loadingMilis(loadingMilis_) {}
    std::string placememt;
    std::string message;
    std::int64_t loadingMilis = 0;
};

class InterstitialAdDisplayedEvent : public Core::Analytics::IEvent {
public:
    InterstitialAdDisplayedEvent() = default;
    InterstitialAdDisplayedEvent(std::string placememt_, int level_)
        : placememt(std::move(placememt_)), level(level_) {}
    std::string placememt;
    // 0 is both the default and what FeatureAnalyticHandler::CurrentLevel returns when it has no
    // level data, so do not read it as a sure level number.
    int level = 0;
};

class InterstitialAdDisplayedFailedEvent : public Core::Analytics::IEvent {
public:
    InterstitialAdDisplayedFailedEvent() = default;
    explicit InterstitialAdDisplayedFailedEvent(std::string placememt_)
        : placememt(std::move(placememt_)) {}
    std::string placememt;
};

class InterstitialAdClosedEvent : public Core::Analytics::IEvent {
public:
    InterstitialAdClosedEvent() = default;
    explicit InterstitialAdClosedEvent(std::string placememt_) : placememt(std::move(placememt_)) {}
    std::string placememt;
};

class RewardedAdOfferEvent : public Core::Analytics::IEvent {
public:
    RewardedAdOfferEvent() = default;
    explicit RewardedAdOfferEvent(std::string placememt_) : placememt(std::move(placememt_)) {}
    std::string placememt;
};

class RewardedAdEligibleEvent : public Core::Analytics::IEvent {
public:
    RewardedAdEligibleEvent() = default;
    explicit RewardedAdEligibleEvent(std::string placememt_) : placememt(std::move(placememt_)) {}
    std::string placememt;
};

class RewardedAdCalledEvent : public Core::Analytics::IEvent {
public:
    RewardedAdCalledEvent() = default;
    explicit RewardedAdCalledEvent(std::string placememt_) : placememt(std::move(placememt_)) {}
    std::string placememt;
};

class RewardedAdLoadClicked : public Core::Analytics::IEvent {
public:
    RewardedAdLoadClicked() = default;
    explicit RewardedAdLoadClicked(std::string placememt_) : placememt(std::move(placememt_)) {}
    std::string placememt;
};

class RewardedAdDisplayedEvent : public Core::Analytics::IEvent {
public:
    RewardedAdDisplayedEvent() = default;
    RewardedAdDisplayedEvent(std::string placememt_, int level_)
        : placememt(std::move(placememt_)), level(level_) {}
    std::string placememt;
    int level = 0;
};

// Carries the reason as text, whereas RewardedAdLoadFailedEvent carries the time spent loading.
// The two are not interchangeable.
class RewardAdFailed : public Core::Analytics::IEvent {
public:
    RewardAdFailed() = default;
    RewardAdFailed(std::string placememt_, std::string message_)
        : placememt(std::move(placememt_)), message(std::move(message_)) {}
    std::string placememt;
    std::string message;
};

class RewardedAdLoadedEvent : public Core::Analytics::IEvent {
public:
    RewardedAdLoadedEvent() = default;
    RewardedAdLoadedEvent(std::string placememt_, std::int64_t loadingMilis_)
        : placememt(std::move(placememt_)), loadingMilis(loadingMilis_) {}
    std::string placememt;
    std::int64_t loadingMilis = 0;
};

class RewardedAdLoadFailedEvent : public Core::Analytics::IEvent {
public:
    RewardedAdLoadFailedEvent() = default;
    RewardedAdLoadFailedEvent(std::string placememt_, std::int64_t loadingMilis_)
        : placememt(std::move(placememt_)), loadingMilis(loadingMilis_) {}
    std::string placememt;
    std::int64_t loadingMilis = 0;
};

// Completing and skipping are told apart by type, this class against RewardedSkippedEvent, and not
// by a flag in the data.
class RewardedAdCompleted : public Core::Analytics::IEvent {
public:
    RewardedAdCompleted() = default;
    explicit RewardedAdCompleted(std::string placememt_) : placememt(std::move(placememt_)) {}
    std::string placememt;
};

class RewardedSkippedEvent : public Core::Analytics::IEvent {
public:
    RewardedSkippedEvent() = default;
    explicit RewardedSkippedEvent(std::string placememt_) : placememt(std::move(placememt_)) {}
    std::string placememt;
};

// With no constructor declared, the compiler supplies the default one. The type itself is the
// whole message, which is why these app-open events stay separate classes despite having
// identical, empty bodies.
class AppOpenCalledEvent : public Core::Analytics::IEvent {
public:
};

class AppOpenEligibleEvent : public Core::Analytics::IEvent {
public:
};

class AppOpenLoadFailedEvent : public Core::Analytics::IEvent {
public:
};

class AppOpenLoadedEvent : public Core::Analytics::IEvent {
public:
};

class AppOpenClosedEvent : public Core::Analytics::IEvent {
public:
};

class AppOpenFailedEvent : public Core::Analytics::IEvent {
public:
};

class AppOpenOpenedEvent : public Core::Analytics::IEvent {
public:
};

class AppOpenClickedEvent : public Core::Analytics::IEvent {
public:
};

class LevelStartEvent : public Core::Analytics::IEvent {
public:
    LevelStartEvent() = default;
    // Both arguments are int, so the compiler will not notice a swap: LevelStartEvent(12, 300)
    // means level 12 with 300 gold.
    LevelStartEvent(int level_, int gold_) : level(level_), gold(gold_) {}
    int level = 0;
    int gold = 0;
};

// Shares its shape with the lose, first-win and skipped events but no common base beyond IEvent,
// so one cannot be passed where another is expected.
class LevelWinEvent : public Core::Analytics::IEvent {
public:
    LevelWinEvent() = default;
    LevelWinEvent(int level_, int timeSpent_) : level(level_), timeSpent(timeSpent_) {}
    int level = 0;
    // A whole number whose unit is not fixed by this type; whoever fills it must use the same unit
    // across the level events.
    int timeSpent = 0;
};

class LevelLoseEvent : public Core::Analytics::IEvent {
public:
    LevelLoseEvent() = default;
    LevelLoseEvent(int level_, int timeSpent_) : level(level_), timeSpent(timeSpent_) {}
    int level = 0;
    int timeSpent = 0;
};

// Comes on top of LevelWinEvent, not in its place: the handler asks its factory for both when a
// level is won for the first time.
class FirstWinEvent : public Core::Analytics::IEvent {
public:
    FirstWinEvent() = default;
    FirstWinEvent(int level_, int timeSpent_) : level(level_), timeSpent(timeSpent_) {}
    int level = 0;
    int timeSpent = 0;
};

class LevelSkippedEvent : public Core::Analytics::IEvent {
public:
    LevelSkippedEvent() = default;
    LevelSkippedEvent(int level_, int timeSpent_) : level(level_), timeSpent(timeSpent_) {}
    int level = 0;
    int timeSpent = 0;
};

class TutorialCompletionEvent : public Core::Analytics::IEvent {
public:
    TutorialCompletionEvent() = default;
    TutorialCompletionEvent(bool success_, std::string tutorialId_)
        : success(success_), tutorialId(std::move(tutorialId_)) {}
    // Starts as false, so a default-built event reads as an unsuccessful tutorial until the member
    // is assigned.
    bool success = false;
    std::string tutorialId;
};

// Same data as TutorialCompletionEvent under capitalised member names. The names reach the wire,
// so the capitals must stay.
class GameTutorialCompletion : public Core::Analytics::IEvent {
public:
    GameTutorialCompletion() = default;
    GameTutorialCompletion(bool Success_, std::string TutorialId_)
        : Success(Success_), TutorialId(std::move(TutorialId_)) {}
    bool Success = false;
    std::string TutorialId;
};

class BuildingUnlockEvent : public Core::Analytics::IEvent {
public:
    BuildingUnlockEvent() = default;
    // Being explicit matters more with bool, since pointers and numbers convert to it; without the
    // keyword such a value could silently become an event.
    explicit BuildingUnlockEvent(bool success_) : success(success_) {}
    bool success = false;
};

class FeatureBuildingUnlock : public Core::Analytics::IEvent {
public:
    FeatureBuildingUnlock() = default;
    explicit FeatureBuildingUnlock(bool IsSuccess_) : IsSuccess(IsSuccess_) {}
    bool IsSuccess = false;
};

class EarnVirtualCurrencyEvent : public Core::Analytics::IEvent {
public:
    EarnVirtualCurrencyEvent() = default;
    // The amount sits between the two strings. EarnVirtualCurrencyEvent("Coin", 50, "chest") sets
    // the currency to "Coin", value to 50 and source to "chest"; swapping the strings would still
    // compile.
    EarnVirtualCurrencyEvent(std::string virtualCurrencyName_, std::int64_t value_,
                             std::string source_)
        : virtualCurrencyName(std::move(virtualCurrencyName_)),
          value(value_),
          source(std::move(source_)) {}
    std::string virtualCurrencyName;
    std::int64_t value = 0;
    std::string source;
};

class SpendVirtualCurrencyEvent : public Core::Analytics::IEvent {
public:
    SpendVirtualCurrencyEvent() = default;
    SpendVirtualCurrencyEvent(std::string virtualCurrencyName_, std::int64_t value_,
                              std::string itemName_)
        : virtualCurrencyName(std::move(virtualCurrencyName_)),
          value(value_),
          itemName(std::move(itemName_)) {}
    std::string virtualCurrencyName;
    // 64 bits wide, unlike the int used for gold in LevelStartEvent, so copying it into an int
    // could lose the upper part. The sign is not checked here.
    std::int64_t value = 0;
    std::string itemName;
};

// Registers every class above with its fields.
void RegisterFeatureAnalyticEventClasses(Platform::Registry& registry);

}  // namespace Vesperin::Scripts::Analytics
