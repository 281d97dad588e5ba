/*
 * Turns signals from the bus into analytics events and user properties. The constructor demands
 * exactly one event factory; Initialize then starts the analytics service and subscribes the
 * handlers. A typical handler sets properties, asks the factory for an event and gives it to
 * Track, which refreshes the factory's properties, drops empty events and forwards the rest. Some
 * handlers also send a custom event with the placement, level or screen in its name. The handlers
 * hold a raw this, so Dispose must end the subscriptions before the object goes away, and the
 * destructor sees to that.
 */
#include "features/Vesperin/Scripts/Analytics/FeatureAnalyticHandler.h"

#include <exception>

#include "features/Vesperin/Scripts/Models/FeatureInventoryDataControllerData.h"
#include "features/Vesperin/Scripts/Models/FeatureLevelDataControllerData.h"
#include "features/Vesperin/Scripts/Models/FeatureSettingControllers.h"
#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/IScreenPresenter.h"
#include "framework/Scripts/UIModule/ScreenFlow/Signals/ScreenSignals.h"
#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "services/Core/AdsServices/AdsSignals.h"
#include "services/Core/Analytics/AnalyticEvents.h"
#include "services/Core/Analytics/UserProperties.h"

namespace Vesperin::Scripts::Analytics {

using namespace Core::AdsServices;
using namespace Vesperin::Scripts::Signals;
using Core::Analytics::CustomEvent;

FeatureAnalyticHandler::FeatureAnalyticHandler(
    std::shared_ptr<Platform::SignalBus> signalBus,
    std::shared_ptr<Core::Analytics::IAnalyticServices> analyticServices,
    std::vector<std::shared_ptr<IFeatureBaseAnalyticEventFactory>> analyticEventFactories,
    std::shared_ptr<Models::FeatureLevelDataControllerData> levelDataController,
    std::shared_ptr<Models::FeatureInventoryDataControllerData> inventoryDataController,
    std::shared_ptr<Models::FeatureAdsControllerData> adsDataController)
    : signalBus_(std::move(signalBus)),
      analyticServices_(std::move(analyticServices)),
      factories_(std::move(analyticEventFactories)),
      levelData_(std::move(levelDataController)),
      inventoryData_(std::move(inventoryDataController)),
      adsData_(std::move(adsDataController)) {
    // The checks read the member and not the parameter, because the parameter was moved from above
    // and no longer holds the list. Throwing here leaves nothing to undo, as subscriptions are
    // made only in Initialize.
    if (factories_.empty())
        throw Platform::InvalidOperationError(
            "Error: No analytic event factory found. Please add one into (Project Setting/Script "
            "Define Symbols).");
    // Two factories would make each handler track its event twice, once per factory.
    if (factories_.size() > 1)
        throw Platform::InvalidOperationError(
            "Error: More than one analytic event factory found. Please remove one of them "
            "(Project Setting/Script Define Symbols).");
}

// Covers owners that never call Dispose. After an explicit Dispose this second call finds no
// tokens and does nothing.
FeatureAnalyticHandler::~FeatureAnalyticHandler() {
    Dispose();
}

// S is named by the caller and F is deduced from the lambda. Keeping the token is what lets
// Dispose end the subscription later. The template body lives in this source file, so other files
// cannot instantiate it.
template <class S, class F>
void FeatureAnalyticHandler::On(F&& handler) {
    tokens_.push_back(signalBus_->Subscribe<S>(std::forward<F>(handler)));
}

// Runs the step at once for each factory, which after the constructor's check means exactly once.
// Because nothing is stored, the steps may capture the signal and other locals by reference.
void FeatureAnalyticHandler::ForEachFactory(
    const std::function<void(IFeatureBaseAnalyticEventFactory&)>& step) {
    for (auto& factory : factories_) step(*factory);
}

void FeatureAnalyticHandler::Track(const EventPtr& trackedEvent) {
    // Comes before the null test, so the factory's properties are refreshed even when there turns
    // out to be no event to send.
    for (auto& factory : factories_) factory->ForceUpdateAllProperties();
    // A factory can return null for an event it does not want reported; the handlers rely on this
    // test and do not check for themselves.
    if (!trackedEvent) return;
    // Compares the exact type, so a class derived from CustomEvent would not match. Once it
    // matches, the static_cast is valid, and a custom event with an empty name is dropped.
    if (typeid(*trackedEvent) == typeid(CustomEvent) &&
        static_cast<const CustomEvent&>(*trackedEvent).EventName.empty())
        return;
    analyticServices_->Track(trackedEvent);
}

// Goes through Track and not straight to the service, so custom events get the same property
// refresh and empty-name check.
void FeatureAnalyticHandler::TrackCustom(const std::string& name) {
    Track(std::make_shared<CustomEvent>(name));
}

void FeatureAnalyticHandler::SetProperty(const std::string& name,
                                         Core::Analytics::EventValue value) {
    analyticServices_->UserProperties().Set(name, std::move(value));
}

// Asks for the level on each call and keeps no copy, so the answer follows the level data. Without
// a level controller it returns 0.
int FeatureAnalyticHandler::CurrentLevel() const {
    return levelData_ ? levelData_->GetCurrentLevelData()->Level : 0;
}

std::string FeatureAnalyticHandler::ScreenEventName(const std::string& className) {
    std::string name = className;
    // Removes the words one after another, wherever they stand in the name. "ShopScreenPresenter"
    // loses "Screen", then "Presenter", and comes out as "Enter_Shop"; a name made only of these
    // words gives just "Enter_".
    for (const char* word : {"Screen", "Popup", "Presenter"}) {
        const std::string w = word;
        // Searches from the start again after each erase, so it also catches a word that forms
        // when the pieces on either side join up.
        for (auto at = name.find(w); at != std::string::npos; at = name.find(w))
            name.erase(at, w.size());
    }
    return "Enter_" + name;
}

// Sets the properties first so that they are in place when the event is tracked. Each display
// sends two events: the factory's own and a custom one, so placement "shop" gives
// "Inters_Display_shop". Without adsData_ the total is left as it was and both events still go
// out.
void FeatureAnalyticHandler::InterstitialAdDisplayedHandler(const std::string& placement) {
    ForEachFactory([&](IFeatureBaseAnalyticEventFactory& f) {
        SetProperty(f.LastAdsPlacementProperty(), placement);
        if (adsData_)
            SetProperty(f.TotalInterstitialAdsProperty(), adsData_->WatchInterstitialAdsCount());
        Track(f.InterstitialShow(CurrentLevel(), placement));
        TrackCustom("Inters_Display_" + placement);
    });
}

// Rewarded counterpart of InterstitialAdDisplayedHandler, with its own total and the prefix
// "Reward_Display_".
void FeatureAnalyticHandler::RewardedDisplayed(const std::string& placement) {
    ForEachFactory([&](IFeatureBaseAnalyticEventFactory& f) {
        SetProperty(f.LastAdsPlacementProperty(), placement);
        if (adsData_) SetProperty(f.TotalRewardedAdsProperty(), adsData_->WatchRewardedAdsCount());
        Track(f.RewardedVideoShow(CurrentLevel(), placement));
        TrackCustom("Reward_Display_" + placement);
    });
}

// Call it once: a repeat call would subscribe every handler again and each signal would then be
// reported twice.
void FeatureAnalyticHandler::Initialize() {
    // Starting comes before the subscriptions, so no signal can lead to a Track call on a service
    // that has not been started.
    analyticServices_->Start();
    using Factory = IFeatureBaseAnalyticEventFactory;
    On<FeatureTutorialCompletionSignal>([this](const FeatureTutorialCompletionSignal& s) {
        ForEachFactory([&](Factory& f) { Track(f.TutorialCompletion(s.Success, s.TutorialId)); });
    });
    On<FeatureLevelStartedSignal>([this](const FeatureLevelStartedSignal& s) {
        ForEachFactory([&](Factory& f) {
            // The property takes the level from the level data, while the two events below use the
            // number carried by the signal.
            SetProperty(f.LastLevelProperty(), CurrentLevel());
            // Reports 0 gold when there is no inventory controller, so a 0 does not always mean an
            // empty purse.
            int gold = inventoryData_ ? inventoryData_->GetCurrencyData("Coin")->Value : 0;
            Track(f.LevelStart(s.Level, gold));
            // The number becomes part of the name, so level 7 is sent as "play_level_7" and each
            // level has its own event.
            TrackCustom("play_level_" + std::to_string(s.Level));
        });
    });
    On<FeatureLevelEndedSignal>([this](const FeatureLevelEndedSignal& s) {
        // Fetched once, outside the step, so the win, lose and first-win decisions all look at the
        // same record.
        auto record = levelData_->GetLevelData(s.Level);
        ForEachFactory([&](Factory& f) {
            SetProperty(f.LevelMaxProperty(), levelData_->MaxLevel());
            if (s.IsWin) {
                Track(f.LevelWin(s.Level, s.Time, record->WinCount));
            } else {
                Track(f.LevelLose(s.Level, s.Time, record->LoseCount));
            }
            // Compares with 1, so the stored count must already include this win when the signal
            // arrives. At 1 both LevelWin and FirstWin are tracked; at 2 only LevelWin is.
            if (s.IsWin && record->WinCount == 1) Track(f.FirstWin(s.Level, s.Time));
        });
    });
    On<FeatureLevelSkippedSignal>([this](const FeatureLevelSkippedSignal& s) {
        ForEachFactory([&](Factory& f) { Track(f.LevelSkipped(s.Level, s.Time)); });
    });
    // Updates properties only and tracks no event.
    On<FeatureOnUpdateCurrencySignal>([this](const FeatureOnUpdateCurrencySignal& s) {
        auto currency = inventoryData_->GetCurrencyData(s.Id);
        ForEachFactory([&](Factory& f) {
            if (s.Amount > 0) {
                SetProperty(f.TotalVirtualCurrencyEarnedProperty(), currency->TotalEarned);
            } else {
                // Spending is derived, not stored: with 500 earned in total and 120 left, 380 is
                // reported as spent. A change of exactly 0 also takes this branch.
                SetProperty(f.TotalVirtualCurrencySpentProperty(),
                            currency->TotalEarned - currency->Value);
            }
        });
    });
    On<Tovarin::Scripts::UIModule::ScreenFlow::Signals::ScreenShowSignal>(
        [this](const Tovarin::Scripts::UIModule::ScreenFlow::Signals::ScreenShowSignal& s) {
            if (!s.ScreenPresenter) return;
            Platform::ObjectRef ref;
            // The event name needs the presenter's registered class name, and the lookup throws
            // for a class that is not registered. Catching it here costs only this screen's event
            // and keeps the exception from reaching whoever fired the signal.
            try {
                ref = Platform::Registry::Instance().Ref(s.ScreenPresenter.get());
            } catch (const std::exception& e) {
                Platform::Console::Error(std::string("Analytics: a shown screen's class is not "
                                                     "registered: ") +
                                         e.what());
                return;
            }
            // No ForEachFactory here, since the name is built from the class alone and the factory
            // has no part in it.
            TrackCustom(ScreenEventName(ref.info->ShortName()));
        });
    On<FeaturePreProcessButtonClickSignal>([this](const FeaturePreProcessButtonClickSignal& s) {
        ForEachFactory(
            [&](Factory& f) { Track(f.ButtonClick(s.ScreenPresenter, s.ScreenViewName)); });
    });
    On<InterstitialAdEligibleSignal>([this](const InterstitialAdEligibleSignal& s) {
        ForEachFactory([&](Factory& f) {
            Track(f.InterstitialEligible(s.Placement));
            TrackCustom("Inters_Eligible_" + s.Placement);
        });
    });
    On<InterstitialAdCalledSignal>([this](const InterstitialAdCalledSignal& s) {
        ForEachFactory([&](Factory& f) { Track(f.InterstitialCalled(s.Placement)); });
    });
    On<InterstitialAdClickedSignal>([this](const InterstitialAdClickedSignal& s) {
        ForEachFactory([&](Factory& f) { Track(f.InterstitialClick(s.Placement)); });
    });
    On<InterstitialAdLoadedSignal>([this](const InterstitialAdLoadedSignal& s) {
        ForEachFactory(
            [&](Factory& f) { Track(f.InterstitialDownloaded(s.Placement, s.LoadingMilis)); });
    });
    On<InterstitialAdLoadFailedSignal>([this](const InterstitialAdLoadFailedSignal& s) {
        ForEachFactory([&](Factory& f) {
            Track(f.InterstitialDownloadFailed(s.Placement, s.Message, s.LoadingMilis));
        });
    });
    On<InterstitialAdDisplayedSignal>([this](const InterstitialAdDisplayedSignal& s) {
        InterstitialAdDisplayedHandler(s.Placement);
    });
    On<InterstitialAdClosedSignal>([this](const InterstitialAdClosedSignal& s) {
        // The first argument is a fixed 0 and not CurrentLevel(), unlike the call made when the ad
        // is displayed.
        ForEachFactory([&](Factory& f) { Track(f.InterstitialShowCompleted(0, s.Placement)); });
    });
    // Counts towards the rewarded total, not the interstitial one, and sends no custom event
    // beside the factory's.
    On<RewardedInterstitialAdCompletedSignal>(
        [this](const RewardedInterstitialAdCompletedSignal& s) {
            ForEachFactory([&](Factory& f) {
                SetProperty(f.LastAdsPlacementProperty(), s.Placement);
                if (adsData_)
                    SetProperty(f.TotalRewardedAdsProperty(), adsData_->WatchRewardedAdsCount());
                Track(f.RewardedInterstitialAdDisplayed(CurrentLevel(), s.Placement));
            });
        });
    On<RewardedAdOfferSignal>([this](const RewardedAdOfferSignal& s) {
        ForEachFactory([&](Factory& f) { Track(f.RewardedVideoOffer(s.Placement)); });
    });
    On<RewardedAdEligibleSignal>([this](const RewardedAdEligibleSignal& s) {
        ForEachFactory([&](Factory& f) {
            Track(f.RewardedVideoEligible(s.Placement));
            TrackCustom("Reward_Eligible_" + s.Placement);
        });
    });
    On<RewardedAdCalledSignal>([this](const RewardedAdCalledSignal& s) {
        ForEachFactory([&](Factory& f) { Track(f.RewardedVideoCalled(s.Placement)); });
    });
    On<RewardedAdClickedSignal>([this](const RewardedAdClickedSignal& s) {
        ForEachFactory([&](Factory& f) { Track(f.RewardedVideoClick(s.Placement)); });
    });
    On<RewardedAdDisplayedSignal>(
        [this](const RewardedAdDisplayedSignal& s) { RewardedDisplayed(s.Placement); });
    On<RewardedAdLoadFailedSignal>([this](const RewardedAdLoadFailedSignal& s) {
        ForEachFactory([&](Factory& f) { Track(f.RewardedVideoShowFail(s.Placement, s.Message)); });
    });
    On<RewardedAdLoadedSignal>([this](const RewardedAdLoadedSignal& s) {
        ForEachFactory(
            [&](Factory& f) { Track(f.RewardedVideoDownloaded(s.Placement, s.LoadingTime)); });
    });
    On<RewardedAdCompletedSignal>([this](const RewardedAdCompletedSignal& s) {
        // Completed and skipped ads go through the same factory method; the last argument, true
        // here and false for a skip, is what separates them.
        ForEachFactory(
            [&](Factory& f) { Track(f.RewardedVideoShowCompleted(0, s.Placement, true)); });
    });
    On<RewardedSkippedSignal>([this](const RewardedSkippedSignal& s) {
        ForEachFactory(
            [&](Factory& f) { Track(f.RewardedVideoShowCompleted(0, s.Placement, false)); });
    });
    // The app-open handlers take no parameter because they use nothing from the signal; its type
    // alone picks the factory method.
    On<AppOpenFullScreenContentOpenedSignal>(
        [this] { ForEachFactory([&](Factory& f) { Track(f.AppOpenFullScreenContentOpened()); }); });
    On<AppOpenFullScreenContentFailedSignal>(
        [this] { ForEachFactory([&](Factory& f) { Track(f.AppOpenFullScreenContentFailed()); }); });
    On<AppOpenFullScreenContentClosedSignal>(
        [this] { ForEachFactory([&](Factory& f) { Track(f.AppOpenFullScreenContentClosed()); }); });
    On<AppOpenLoadedSignal>(
        [this] { ForEachFactory([&](Factory& f) { Track(f.AppOpenLoaded()); }); });
    On<AppOpenLoadFailedSignal>(
        [this] { ForEachFactory([&](Factory& f) { Track(f.AppOpenLoadFailed()); }); });
    On<AppOpenEligibleSignal>(
        [this] { ForEachFactory([&](Factory& f) { Track(f.AppOpenEligible()); }); });
    On<AppOpenCalledSignal>(
        [this] { ForEachFactory([&](Factory& f) { Track(f.AppOpenCalled()); }); });
    On<AppOpenClickedSignal>(
        [this] { ForEachFactory([&](Factory& f) { Track(f.AppOpenClicked()); }); });
}

// Can be called repeatedly: clearing the tokens leaves nothing for a later call to release. With
// no bus there is nothing to unsubscribe from, so it returns at once.
void FeatureAnalyticHandler::Dispose() {
    if (!signalBus_) return;
    for (auto token : tokens_) signalBus_->TryUnsubscribe(token);
    tokens_.clear();
}

}  // namespace Vesperin::Scripts::Analytics
