/*
 * Turns game reports into analytics event records and pushes ad revenue to the analytics services.
 * Most methods only build a record and hand it back, so the caller must send it on. The exception
 * is OnAdsRevenue, which runs from a signal subscription that the base constructor opens and its
 * destructor closes, and which tracks its event directly. The derived factory replaces some
 * records and starts with two filled name maps, built by local helpers, in place of the base's
 * empty ones. The function at the end registers the types and gives only the derived factory a
 * binding recipe.
 */
#include "features/Vesperin/Scripts/Analytics/FeatureAnalyticEventFactory.h"

#include "features/Vesperin/Scripts/Analytics/FeatureAnalyticEvents.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/di/RegistryRecipe.h"

namespace Vesperin::Scripts::Analytics {

using Core::Analytics::AnalyticsEventCustomizationConfig;
using Core::Analytics::CustomEvent;

namespace {
// E is named by the caller and Args are deduced. The new shared_ptr<E> converts to EventPtr on
// return, so E must derive from IEvent. Each call makes a fresh record, so no two callers share
// one.
template <class E, class... Args>
EventPtr Make(Args&&... args) {
    return std::make_shared<E>(std::forward<Args>(args)...);
}
// The record an operation without an event answers; the analytics handler drops it.
EventPtr Unnamed() {
    return std::make_shared<CustomEvent>();
}
}  // namespace

// The parameter signalBus is empty once it has been moved into signalBus_, which is why the body
// tests and uses the member. With a null bus the factory still builds events but never hears of ad
// revenue.
FeatureBaseAnalyticEventFactory::FeatureBaseAnalyticEventFactory(
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<Core::Analytics::IAnalyticServices> services)
    : analyticServices(std::move(services)),
      appsFlyerConfig_(std::make_shared<AnalyticsEventCustomizationConfig>()),
      fireBaseConfig_(std::make_shared<AnalyticsEventCustomizationConfig>()),
      byteBrewConfig_(std::make_shared<AnalyticsEventCustomizationConfig>()),
      signalBus_(std::move(signalBus)) {
    if (signalBus_) {
        // The lambda holds a bare this, so the subscription must not outlive the object; the
        // destructor sees to that. OnAdsRevenue is virtual, so an override in a derived class
        // receives the signal.
        revenueToken_ = signalBus_->Subscribe<Core::Analytics::AdRevenueSignal>(
            [this](const Core::Analytics::AdRevenueSignal& s) { OnAdsRevenue(s); });
    }
}

// The bus is shared and may live longer than this factory, so the handler is removed here. Without
// a bus there was no subscription, and the check skips the call.
FeatureBaseAnalyticEventFactory::~FeatureBaseAnalyticEventFactory() {
    if (signalBus_ && revenueToken_) signalBus_->TryUnsubscribe(revenueToken_);
}

// A signal is dropped silently when there are no services to track with or when it carries no
// revenue event. Otherwise the fields are copied under fixed keys and tracked at once, without
// passing through the caller of the factory.
void FeatureBaseAnalyticEventFactory::OnAdsRevenue(const Core::Analytics::AdRevenueSignal& signal) {
    if (!analyticServices || !signal.AdsRevenueEvent) return;
    const auto& revenue = *signal.AdsRevenueEvent;
    Core::Analytics::EventProperties values;
    values["ad_platform"] = revenue.AdsRevenueSourceId;
    values["ad_source"] = revenue.AdNetwork;
    values["ad_unit_name"] = revenue.AdUnit;
    values["ad_format"] = revenue.AdFormat;
    values["placement"] = revenue.Placement;
    values["currency"] = revenue.Currency;
    values["value"] = revenue.Revenue;
    // The name is read through the virtual EvenName() for each signal, so a subclass can rename
    // the event without touching this method. The values are moved because they are not used
    // again.
    analyticServices->Track(std::make_shared<CustomEvent>(EvenName(), std::move(values)));
}

EventPtr FeatureBaseAnalyticEventFactory::InterstitialEligible(const std::string& place) {
    return Make<InterstitialAdEligibleEvent>(place);
}
// The record takes the place first and the level second, the reverse of this method's parameters.
// RewardedVideoShow does the same.
EventPtr FeatureBaseAnalyticEventFactory::InterstitialShow(int level, const std::string& place) {
    return Make<InterstitialAdDisplayedEvent>(place, level);
}
// The level is accepted for the interface but does not reach the record.
EventPtr FeatureBaseAnalyticEventFactory::InterstitialShowCompleted(int, const std::string& place) {
    return Make<InterstitialAdClosedEvent>(place);
}
// Only the place is kept here and the error message is dropped. KVQAnalyticEventFactory does the
// opposite.
EventPtr FeatureBaseAnalyticEventFactory::InterstitialShowFail(const std::string& place,
                                                               const std::string&) {
    return Make<InterstitialAdDisplayedFailedEvent>(place);
}
EventPtr FeatureBaseAnalyticEventFactory::InterstitialClick(const std::string& place) {
    return Make<InterstitialAdClickedEvent>(place);
}
EventPtr FeatureBaseAnalyticEventFactory::InterstitialDownloaded(const std::string& place,
                                                                 std::int64_t loadingMilis) {
    return Make<InterstitialAdDownloadedEvent>(place, loadingMilis);
}
// Unlike the rewarded counterpart, which has no message parameter, this record also carries the
// failure text.
EventPtr FeatureBaseAnalyticEventFactory::InterstitialDownloadFailed(const std::string& place,
                                                                     const std::string& message,
                                                                     std::int64_t loadingMilis) {
    return Make<InterstitialAdLoadFailedEvent>(place, message, loadingMilis);
}
EventPtr FeatureBaseAnalyticEventFactory::InterstitialCalled(const std::string& place) {
    return Make<InterstitialAdCalledEvent>(place);
}
EventPtr FeatureBaseAnalyticEventFactory::RewardedInterstitialAdDisplayed(int, const std::string&) {
    return Unnamed();
}
EventPtr FeatureBaseAnalyticEventFactory::RewardedVideoEligible(const std::string& place) {
    return Make<RewardedAdEligibleEvent>(place);
}
EventPtr FeatureBaseAnalyticEventFactory::RewardedVideoOffer(const std::string& place) {
    return Make<RewardedAdOfferEvent>(place);
}
EventPtr FeatureBaseAnalyticEventFactory::RewardedVideoDownloaded(const std::string& place,
                                                                  std::int64_t loadingMilis) {
    return Make<RewardedAdLoadedEvent>(place, loadingMilis);
}
EventPtr FeatureBaseAnalyticEventFactory::RewardedVideoDownloadFailed(const std::string& place,
                                                                      std::int64_t loadingMilis) {
    return Make<RewardedAdLoadFailedEvent>(place, loadingMilis);
}
EventPtr FeatureBaseAnalyticEventFactory::RewardedVideoCalled(const std::string& place) {
    return Make<RewardedAdCalledEvent>(place);
}
EventPtr FeatureBaseAnalyticEventFactory::RewardedVideoShow(int level, const std::string& place) {
    return Make<RewardedAdDisplayedEvent>(place, level);
}
// Both arguments are dropped because the base has no record for this case. The derived factory
// overrides it with a real one, as it does for RewardedVideoClick.
EventPtr FeatureBaseAnalyticEventFactory::RewardedVideoShowFail(const std::string&,
                                                                const std::string&) {
    return Unnamed();
}
// One callback covers two outcomes: for place "shop", true gives RewardedAdCompleted("shop") and
// false gives RewardedSkippedEvent("shop"). The level is not recorded in either case.
EventPtr FeatureBaseAnalyticEventFactory::RewardedVideoShowCompleted(int, const std::string& place,
                                                                     bool isRewarded) {
    if (isRewarded) return Make<RewardedAdCompleted>(place);
    return Make<RewardedSkippedEvent>(place);
}
EventPtr FeatureBaseAnalyticEventFactory::RewardedVideoClick(const std::string&) {
    return Unnamed();
}
// The app-open events carry no data, so neither this method nor the ones after it up to
// AppOpenClicked take a place or level.
EventPtr FeatureBaseAnalyticEventFactory::AppOpenCalled() {
    return Make<AppOpenCalledEvent>();
}
EventPtr FeatureBaseAnalyticEventFactory::AppOpenEligible() {
    return Make<AppOpenEligibleEvent>();
}
EventPtr FeatureBaseAnalyticEventFactory::AppOpenLoadFailed() {
    return Make<AppOpenLoadFailedEvent>();
}
EventPtr FeatureBaseAnalyticEventFactory::AppOpenLoaded() {
    return Make<AppOpenLoadedEvent>();
}
EventPtr FeatureBaseAnalyticEventFactory::AppOpenFullScreenContentClosed() {
    return Make<AppOpenClosedEvent>();
}
EventPtr FeatureBaseAnalyticEventFactory::AppOpenFullScreenContentFailed() {
    return Make<AppOpenFailedEvent>();
}
EventPtr FeatureBaseAnalyticEventFactory::AppOpenFullScreenContentOpened() {
    return Make<AppOpenOpenedEvent>();
}
EventPtr FeatureBaseAnalyticEventFactory::AppOpenClicked() {
    return Make<AppOpenClickedEvent>();
}
// The lose count is ignored: LevelLose(7, 42, 3) yields LevelLoseEvent(7, 42). The derived factory
// fills the same second slot differently.
EventPtr FeatureBaseAnalyticEventFactory::LevelLose(int level, int timeSpent, int) {
    return Make<LevelLoseEvent>(level, timeSpent);
}
EventPtr FeatureBaseAnalyticEventFactory::LevelStart(int level, int gold) {
    return Make<LevelStartEvent>(level, gold);
}
// The win count is ignored, and the derived factory does not override this, so a win keeps its
// time in both classes.
EventPtr FeatureBaseAnalyticEventFactory::LevelWin(int level, int timeSpent, int) {
    return Make<LevelWinEvent>(level, timeSpent);
}
// Nothing here checks that this is the first win; the caller decides when to ask for this record.
EventPtr FeatureBaseAnalyticEventFactory::FirstWin(int level, int timeSpent) {
    return Make<FirstWinEvent>(level, timeSpent);
}
EventPtr FeatureBaseAnalyticEventFactory::LevelSkipped(int level, int timeSpent) {
    return Make<LevelSkippedEvent>(level, timeSpent);
}
// The presenter is never read, so a null one makes no difference. Only the view name is reported,
// under "screen_location".
EventPtr FeatureBaseAnalyticEventFactory::ButtonClick(const PresenterPtr&,
                                                      const std::string& objScreenViewName) {
    Core::Analytics::EventProperties values;
    values["screen_location"] = objScreenViewName;
    return std::make_shared<CustomEvent>("button_click", std::move(values));
}
EventPtr FeatureBaseAnalyticEventFactory::EarnVirtualCurrency(const std::string& name,
                                                              std::int64_t value,
                                                              const std::string& source) {
    return Make<EarnVirtualCurrencyEvent>(name, value, source);
}
EventPtr FeatureBaseAnalyticEventFactory::SpendVirtualCurrency(const std::string& name,
                                                               std::int64_t value,
                                                               const std::string& itemName) {
    return Make<SpendVirtualCurrencyEvent>(name, value, itemName);
}
EventPtr FeatureBaseAnalyticEventFactory::TutorialCompletion(bool success,
                                                             const std::string& tutorialId) {
    return Make<TutorialCompletionEvent>(success, tutorialId);
}
EventPtr FeatureBaseAnalyticEventFactory::BuildingUnlock(bool success) {
    return Make<BuildingUnlockEvent>(success);
}

namespace {

// Four types are both ignored and renamed: GameTutorialCompletion, InterstitialAdCalledEvent,
// RewardedAdCalledEvent and RewardedAdCompleted. Removing one of their Ignore calls therefore
// leaves a rename entry already in place.
CustomizationPtr AttributionMap() {
    auto config = std::make_shared<AnalyticsEventCustomizationConfig>();
    config->Ignore<Core::Analytics::GameStarted>();
    config->Ignore<InterstitialAdClickedEvent>();
    config->Ignore<RewardedAdLoadFailedEvent>();
    config->Ignore<RewardedAdOfferEvent>();
    config->Ignore<RewardedAdLoadClicked>();
    config->Ignore<GameTutorialCompletion>();
    config->Ignore<InterstitialAdCalledEvent>();
    config->Ignore<RewardedAdCalledEvent>();
    config->Ignore<RewardedAdCompleted>();
    // Only the first entry spells out std::pair. It fixes the element type for the entries in bare
    // braces, so the list needs at least one typed entry to compile.
    for (auto [name, sent] : {std::pair{"BannerShown", "af_banner_displayed"},
                              {"GameTutorialCompletion", "af_tutorial_completion"},
                              {"LevelWinEvent", "af_level_achieved"},
                              {"InterstitialAdEligibleEvent", "af_inters_logicgame"},
                              {"InterstitialAdDownloadedEvent", "af_inters_successfullyloaded"},
                              {"InterstitialAdCalledEvent", "af_inters_api_called"},
                              {"InterstitialAdDisplayedEvent", "af_inters_displayed"},
                              {"RewardedAdEligibleEvent", "af_rewarded_logicgame"},
                              {"RewardedAdLoadedEvent", "af_rewarded_successfullyloaded"},
                              {"RewardedAdCalledEvent", "af_rewarded_api_called"},
                              {"RewardedAdDisplayedEvent", "af_rewarded_displayed"},
                              {"RewardedAdCompleted", "af_rewarded_ad_completed"},
                              {"MRecAdDisplayedSignal", "af_mrec_displayed"},
                              {"AppOpenLoadedSignal", "af_appopen_displayed"}})
        config->CustomEventKeys[name] = sent;
    return config;
}

// One table holds both event names and property names. The seven entries from AdsRevenueSourceId
// to Revenue map to the same texts OnAdsRevenue uses as keys, so a change to one list calls for a
// look at the other.
CustomizationPtr AnalyticsMap() {
    auto config = std::make_shared<AnalyticsEventCustomizationConfig>();
    for (auto [name, sent] : {std::pair{"AdsRevenueEvent", "ad_impression_kvq"},
                              {"AdsRevenueSourceId", "ad_platform"},
                              {"AdNetwork", "ad_source"},
                              {"AdUnit", "ad_unit_name"},
                              {"AdFormat", "ad_format"},
                              {"Placement", "placement"},
                              {"Currency", "currency"},
                              {"Revenue", "value"},
                              {"LevelWinEvent", "checkpoint"}})
        config->CustomEventKeys[name] = sent;
    return config;
}

}  // namespace

// The base constructor runs first and creates its own empty configs. The attribution and analytics
// ones are then hidden by this class's overridden accessors, while the ByteBrew one stays in use
// from the base.
KVQAnalyticEventFactory::KVQAnalyticEventFactory(
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<Core::Analytics::IAnalyticServices> services)
    : FeatureBaseAnalyticEventFactory(std::move(signalBus), std::move(services)),
      kvqAppsFlyerConfig_(AttributionMap()),
      kvqFireBaseConfig_(AnalyticsMap()) {}

// The record's single text is the message here: ("shop", "no ad") gives a record holding "no ad",
// where the base would store "shop".
EventPtr KVQAnalyticEventFactory::InterstitialShowFail(const std::string&, const std::string& msg) {
    return Make<InterstitialAdDisplayedFailedEvent>(msg);
}
EventPtr KVQAnalyticEventFactory::RewardedVideoShowFail(const std::string& place,
                                                        const std::string& msg) {
    return Make<RewardAdFailed>(place, msg);
}
// AttributionMap ignores this record type, so the click is meant for the other trackers.
EventPtr KVQAnalyticEventFactory::RewardedVideoClick(const std::string& place) {
    return Make<RewardedAdLoadClicked>(place);
}
// The second slot, which holds the time in the base, receives the count: LevelLose(7, 42, 3)
// yields LevelLoseEvent(7, 3). Anything reading that field must know which factory made the
// record.
EventPtr KVQAnalyticEventFactory::LevelLose(int level, int, int loseCount) {
    return Make<LevelLoseEvent>(level, loseCount);
}
// This type is on AttributionMap's ignore list, unlike the base's TutorialCompletionEvent, so
// switching records also changes what that config filters.
EventPtr KVQAnalyticEventFactory::TutorialCompletion(bool success, const std::string& tutorialId) {
    return Make<GameTutorialCompletion>(success, tutorialId);
}
EventPtr KVQAnalyticEventFactory::BuildingUnlock(bool success) {
    return Make<FeatureBuildingUnlock>(success);
}

void RegisterFeatureAnalyticFactoryClasses(Platform::Registry& registry) {
    registry.AddInterface<IFeatureBaseAnalyticEventFactory>(
        "IFeatureBaseAnalyticEventFactory",
        "Vesperin.Scripts.Analytics.IFeatureBaseAnalyticEventFactory");
    // Marked abstract and given no recipe, so this entry describes the type and its interface but
    // offers no way to build it.
    registry
        .Add<FeatureBaseAnalyticEventFactory>(
            "FeatureBaseAnalyticEventFactory",
            "Vesperin.Scripts.Analytics.FeatureBaseAnalyticEventFactory")
        .Abstract()
        .Interface<IFeatureBaseAnalyticEventFactory>();
    // The recipe is what lets the container construct this class. Base links it to the entry added
    // just above.
    registry
        .Add<KVQAnalyticEventFactory>("KVQAnalyticEventFactory",
                                      "Vesperin.Scripts.Analytics.KVQAnalyticEventFactory")
        .Base<FeatureBaseAnalyticEventFactory>()
        .Meta(Platform::BindingRecipe::Of<KVQAnalyticEventFactory>());
}

}  // namespace Vesperin::Scripts::Analytics
