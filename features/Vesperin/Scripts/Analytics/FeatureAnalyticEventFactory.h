/*
 * Declares an interface that makes analytics events, a base class that implements all of it, and a
 * derived class that overrides part of it. A caller asks for an event through the interface and
 * passes the returned shared pointer on itself; only ad revenue arrives by signal and is tracked
 * from inside. The same object also hands out user property names and per-tracker config objects,
 * which can be replaced through setters. The derived class keeps its own copies of two of those
 * configs, so its getters and setters must be overridden in pairs.
 */
#pragma once
// The analytics event factories: which event record stands for each thing the game reports, the
// user property names, and each tracker's name map.
//
// IFeatureBaseAnalyticEventFactory is what the feature layer talks to. FeatureBaseAnalyticEvent-
// Factory implements every operation (an operation with no event answers an unnamed CustomEvent,
// which the analytics handler drops) and reports every paid ad impression itself: on each
// AdRevenueSignal it tracks, straight through the hub, the custom event "ad_impression" with
// ad_platform, ad_source, ad_unit_name, ad_format, placement, currency (texts) and value (the
// revenue, a double), in that order.
//
// KVQAnalyticEventFactory, the one factory of this program, changes six events (a failed
// interstitial show carries the message as its placement, a failed or clicked rewarded video and
// the tutorial and building events have records of their own, a loss carries the lose count as
// its time) and carries the two trackers' name maps:
//   attribution: ignores GameStarted, InterstitialAdClickedEvent, RewardedAdLoadFailedEvent,
//     RewardedAdOfferEvent, RewardedAdLoadClicked, GameTutorialCompletion,
//     InterstitialAdCalledEvent, RewardedAdCalledEvent, RewardedAdCompleted; renames fourteen
//     names to their "af_" forms (LevelWinEvent -> af_level_achieved, ...);
//   analytics: ignores nothing; AdsRevenueEvent -> ad_impression_kvq, its members to the
//     revenue names, LevelWinEvent -> checkpoint (the project installer replaces these names).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/di/Inject.h"
#include "platform/di/SignalBus.h"
#include "services/Core/Analytics/AnalyticEvents.h"
#include "services/Core/Analytics/BaseTracker.h"

namespace Platform {
// A forward declaration is enough because the registration function takes the registry by
// reference; the source file includes the full type.
class Registry;
}
namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter {
// Used only inside a shared_ptr alias, which allows an incomplete type. Code that creates or
// dereferences a presenter needs the real header.
class IScreenPresenter;
}

namespace Vesperin::Scripts::Analytics {

using EventPtr = std::shared_ptr<Core::Analytics::IEvent>;
using CustomizationPtr = std::shared_ptr<Core::Analytics::AnalyticsEventCustomizationConfig>;
using PresenterPtr = std::shared_ptr<
    Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::IScreenPresenter>;

// Every operation is pure virtual, so adding one here means adding a body in the base class too.
// The ByteBrew config accessors are not part of this interface, and callers holding it cannot
// reach them.
class IFeatureBaseAnalyticEventFactory {
public:
    // Virtual so that deleting through the interface also runs the base factory's destructor,
    // which ends its signal subscription.
    virtual ~IFeatureBaseAnalyticEventFactory() = default;

    virtual EventPtr InterstitialEligible(const std::string& place) = 0;
    virtual EventPtr InterstitialShow(int level, const std::string& place) = 0;
    virtual EventPtr InterstitialShowCompleted(int level, const std::string& place) = 0;
    // Which of the two texts survives depends on the implementation: the base stores the place,
    // the KVQ factory the message.
    virtual EventPtr InterstitialShowFail(const std::string& place, const std::string& msg) = 0;
    virtual EventPtr InterstitialClick(const std::string& place) = 0;
    // The loading time is handed to the record unchanged, as a 64-bit count.
    virtual EventPtr InterstitialDownloaded(const std::string& place,
                                            std::int64_t loadingMilis) = 0;
    virtual EventPtr InterstitialDownloadFailed(const std::string& place,
                                                const std::string& message,
                                                std::int64_t loadingMilis) = 0;
    virtual EventPtr InterstitialCalled(const std::string& place) = 0;
    // Neither factory has a record for this, so the answer is an unnamed event whatever the
    // arguments.
    virtual EventPtr RewardedInterstitialAdDisplayed(int level, const std::string& place) = 0;
    virtual EventPtr RewardedVideoEligible(const std::string& place) = 0;
    virtual EventPtr RewardedVideoOffer(const std::string& place) = 0;
    virtual EventPtr RewardedVideoDownloaded(const std::string& place,
                                             std::int64_t loadingMilis) = 0;
    virtual EventPtr RewardedVideoDownloadFailed(const std::string& place,
                                                 std::int64_t loadingMilis) = 0;
    virtual EventPtr RewardedVideoCalled(const std::string& place) = 0;
    virtual EventPtr RewardedVideoShow(int level, const std::string& place) = 0;
    // The base answers an unnamed event; the KVQ factory returns a record with both texts.
    virtual EventPtr RewardedVideoShowFail(const std::string& place, const std::string& msg) = 0;
    // The flag selects the type of the record, completed or skipped, and is not stored as a value
    // in it.
    virtual EventPtr RewardedVideoShowCompleted(int level, const std::string& place,
                                                bool isRewarded) = 0;
    virtual EventPtr RewardedVideoClick(const std::string& place) = 0;
    virtual EventPtr AppOpenCalled() = 0;
    virtual EventPtr AppOpenEligible() = 0;
    virtual EventPtr AppOpenLoadFailed() = 0;
    virtual EventPtr AppOpenLoaded() = 0;
    virtual EventPtr AppOpenFullScreenContentClosed() = 0;
    virtual EventPtr AppOpenFullScreenContentFailed() = 0;
    virtual EventPtr AppOpenFullScreenContentOpened() = 0;
    virtual EventPtr AppOpenClicked() = 0;
    // Implementations keep the level and just one of the two numbers: the time in the base, the
    // lose count in the KVQ factory.
    virtual EventPtr LevelLose(int level, int timeSpent, int loseCount) = 0;
    virtual EventPtr LevelStart(int level, int gold) = 0;
    // The win count is accepted but no implementation here uses it.
    virtual EventPtr LevelWin(int level, int timeSpent, int winCount) = 0;
    virtual EventPtr FirstWin(int level, int timeSpent) = 0;
    virtual EventPtr LevelSkipped(int level, int timeSpent) = 0;
    // The presenter is not read by the implementation; the view name alone identifies the screen.
    virtual EventPtr ButtonClick(const PresenterPtr& objScreenPresenter,
                                 const std::string& objScreenViewName) = 0;
    virtual EventPtr EarnVirtualCurrency(const std::string& virtualCurrencyName, std::int64_t value,
                                         const std::string& source) = 0;
    virtual EventPtr SpendVirtualCurrency(const std::string& virtualCurrencyName,
                                          std::int64_t value, const std::string& itemName) = 0;
    virtual EventPtr TutorialCompletion(bool success, const std::string& tutorialId) = 0;
    virtual EventPtr BuildingUnlock(bool success) = 0;
    virtual void ForceUpdateAllProperties() = 0;
    // This and the property methods after it return the name of a user property, not its value:
    // LevelMaxProperty() gives "level_max", never a level number.
    virtual std::string LevelMaxProperty() const = 0;
    virtual std::string LastLevelProperty() const = 0;
    virtual std::string LastAdsPlacementProperty() const = 0;
    virtual std::string TotalInterstitialAdsProperty() const = 0;
    virtual std::string TotalRewardedAdsProperty() const = 0;
    virtual std::string TotalVirtualCurrencySpentProperty() const = 0;
    virtual std::string TotalVirtualCurrencyEarnedProperty() const = 0;
    virtual std::string DaysPlayedProperty() const = 0;
    // The getter shares the config instead of copying it, so edits made through the returned
    // pointer are seen by everyone holding it.
    virtual CustomizationPtr AppsFlyerAnalyticsEventCustomizationConfig() const = 0;
    // Swaps the pointer only. Code that fetched the earlier config keeps using that one, so a
    // replacement must be set before the config is read.
    virtual void SetAppsFlyerAnalyticsEventCustomizationConfig(CustomizationPtr config) = 0;
    virtual CustomizationPtr FireBaseAnalyticsEventCustomizationConfig() const = 0;
    virtual void SetFireBaseAnalyticsEventCustomizationConfig(CustomizationPtr config) = 0;
};

// Every pure virtual has a body, so C++ itself would allow an instance; it is the registry entry
// that marks the class abstract.
class FeatureBaseAnalyticEventFactory : public IFeatureBaseAnalyticEventFactory {
public:
    // Either pointer may be null: without a bus nothing is subscribed, and without services each
    // revenue signal is ignored.
    FeatureBaseAnalyticEventFactory(
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<Core::Analytics::IAnalyticServices> analyticServices);
    ~FeatureBaseAnalyticEventFactory() override;

    EventPtr InterstitialEligible(const std::string& place) override;
    EventPtr InterstitialShow(int level, const std::string& place) override;
    EventPtr InterstitialShowCompleted(int level, const std::string& place) override;
    EventPtr InterstitialShowFail(const std::string& place, const std::string& msg) override;
    EventPtr InterstitialClick(const std::string& place) override;
    EventPtr InterstitialDownloaded(const std::string& place, std::int64_t loadingMilis) override;
    EventPtr InterstitialDownloadFailed(const std::string& place, const std::string& message,
                                        std::int64_t loadingMilis) override;
    EventPtr InterstitialCalled(const std::string& place) override;
    EventPtr RewardedInterstitialAdDisplayed(int level, const std::string& place) override;
    EventPtr RewardedVideoEligible(const std::string& place) override;
    EventPtr RewardedVideoOffer(const std::string& place) override;
    EventPtr RewardedVideoDownloaded(const std::string& place, std::int64_t loadingMilis) override;
    EventPtr RewardedVideoDownloadFailed(const std::string& place,
                                         std::int64_t loadingMilis) override;
    EventPtr RewardedVideoCalled(const std::string& place) override;
    EventPtr RewardedVideoShow(int level, const std::string& place) override;
    EventPtr RewardedVideoShowFail(const std::string& place, const std::string& msg) override;
    EventPtr RewardedVideoShowCompleted(int level, const std::string& place,
                                        bool isRewarded) override;
    EventPtr RewardedVideoClick(const std::string& place) override;
    EventPtr AppOpenCalled() override;
    EventPtr AppOpenEligible() override;
    EventPtr AppOpenLoadFailed() override;
    EventPtr AppOpenLoaded() override;
    EventPtr AppOpenFullScreenContentClosed() override;
    EventPtr AppOpenFullScreenContentFailed() override;
    EventPtr AppOpenFullScreenContentOpened() override;
    EventPtr AppOpenClicked() override;
    EventPtr LevelLose(int level, int timeSpent, int loseCount) override;
    EventPtr LevelStart(int level, int gold) override;
    EventPtr LevelWin(int level, int timeSpent, int winCount) override;
    EventPtr FirstWin(int level, int timeSpent) override;
    EventPtr LevelSkipped(int level, int timeSpent) override;
    EventPtr ButtonClick(const PresenterPtr& objScreenPresenter,
                         const std::string& objScreenViewName) override;
    EventPtr EarnVirtualCurrency(const std::string& virtualCurrencyName, std::int64_t value,
                                 const std::string& source) override;
    EventPtr SpendVirtualCurrency(const std::string& virtualCurrencyName, std::int64_t value,
                                  const std::string& itemName) override;
    EventPtr TutorialCompletion(bool success, const std::string& tutorialId) override;
    EventPtr BuildingUnlock(bool success) override;
    // Does nothing here, and the KVQ factory inherits this, so calling it updates no property.
    void ForceUpdateAllProperties() override {}
    std::string LevelMaxProperty() const override { return "level_max"; }
    std::string LastLevelProperty() const override { return "last_level"; }
    std::string LastAdsPlacementProperty() const override { return "last_placement"; }
    std::string TotalInterstitialAdsProperty() const override { return "total_interstitial_ads"; }
    std::string TotalRewardedAdsProperty() const override { return "total_rewarded_ads"; }
    std::string TotalVirtualCurrencySpentProperty() const override { return "total_spent"; }
    std::string TotalVirtualCurrencyEarnedProperty() const override { return "total_earned"; }
    std::string DaysPlayedProperty() const override { return "days_played"; }
    CustomizationPtr AppsFlyerAnalyticsEventCustomizationConfig() const override {
        return appsFlyerConfig_;
    }
    // A null config is stored as it is, and the getter then returns null.
    void SetAppsFlyerAnalyticsEventCustomizationConfig(CustomizationPtr config) override {
        appsFlyerConfig_ = std::move(config);
    }
    CustomizationPtr FireBaseAnalyticsEventCustomizationConfig() const override {
        return fireBaseConfig_;
    }
    void SetFireBaseAnalyticsEventCustomizationConfig(CustomizationPtr config) override {
        fireBaseConfig_ = std::move(config);
    }
    // Introduced by this class and not by the interface. The KVQ factory does not override it, so
    // it returns the base's config, which starts empty.
    virtual CustomizationPtr ByteBrewAnalyticsEventCustomizationConfig() const {
        return byteBrewConfig_;
    }
    virtual void SetByteBrewAnalyticsEventCustomizationConfig(CustomizationPtr config) {
        byteBrewConfig_ = std::move(config);
    }
    // Supplies the name of the revenue event. It is asked for on each signal, so an override takes
    // effect without any change to OnAdsRevenue.
    virtual std::string EvenName() const { return evenName_; }
    // Called by the subscription for each revenue signal. An override replaces the whole report,
    // so it must do its own tracking and its own null checks.
    virtual void OnAdsRevenue(const Core::Analytics::AdRevenueSignal& signal);

protected:
    // Protected so that subclasses can track events directly. It may be null, so test it before
    // use as OnAdsRevenue does.
    std::shared_ptr<Core::Analytics::IAnalyticServices> analyticServices;

private:
    // The constructor fills all three configs with empty objects, so the getters return non-null
    // until a setter stores null.
    CustomizationPtr appsFlyerConfig_;
    CustomizationPtr fireBaseConfig_;
    CustomizationPtr byteBrewConfig_;
    std::string evenName_ = "ad_impression";
    // Holding a share keeps the bus alive until the destructor has unsubscribed.
    std::shared_ptr<Platform::SignalBus> signalBus_;
    // Assigned only when a bus was given. The destructor needs it to remove the right handler.
    Platform::SignalToken revenueToken_;
};

// Overrides six event methods and the accessors of two configs. Everything else, including the
// revenue subscription and the property names, comes from the base.
class KVQAnalyticEventFactory : public FeatureBaseAnalyticEventFactory {
public:
    using Interfaces = Platform::Interfaces<IFeatureBaseAnalyticEventFactory>;

    // Both arguments go straight to the base, which subscribes before this class's own members
    // exist.
    KVQAnalyticEventFactory(std::shared_ptr<Platform::SignalBus> signalBus,
                            std::shared_ptr<Core::Analytics::IAnalyticServices> analyticServices);

    EventPtr InterstitialShowFail(const std::string& place, const std::string& msg) override;
    EventPtr RewardedVideoShowFail(const std::string& place, const std::string& msg) override;
    EventPtr RewardedVideoClick(const std::string& place) override;
    // Reuses the base's record type with a different meaning for its second number, so losses from
    // the two factories cannot be compared on that field.
    EventPtr LevelLose(int level, int timeSpent, int loseCount) override;
    EventPtr TutorialCompletion(bool success, const std::string& tutorialId) override;
    EventPtr BuildingUnlock(bool success) override;
    // Virtual, so a caller holding only the interface still gets this class's filled map and not
    // the base's empty one.
    CustomizationPtr AppsFlyerAnalyticsEventCustomizationConfig() const override {
        return kvqAppsFlyerConfig_;
    }
    // Must be overridden along with the getter. Otherwise a new config would land in the base's
    // private field and the getter above would go on returning the old one.
    void SetAppsFlyerAnalyticsEventCustomizationConfig(CustomizationPtr config) override {
        kvqAppsFlyerConfig_ = std::move(config);
    }
    CustomizationPtr FireBaseAnalyticsEventCustomizationConfig() const override {
        return kvqFireBaseConfig_;
    }
    // Replaces the whole map. Names set by the constructor are not merged in, so a new config must
    // contain every rename that is still wanted.
    void SetFireBaseAnalyticsEventCustomizationConfig(CustomizationPtr config) override {
        kvqFireBaseConfig_ = std::move(config);
    }

private:
    // Separate from the base's fields of similar name, which are private and which this class
    // never reads.
    CustomizationPtr kvqAppsFlyerConfig_;
    CustomizationPtr kvqFireBaseConfig_;
};

// The interface, the abstract base and the KVQ factory (with its binding recipe).
void RegisterFeatureAnalyticFactoryClasses(Platform::Registry& registry);

}  // namespace Vesperin::Scripts::Analytics
