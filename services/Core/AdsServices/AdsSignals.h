/*
 * Gives each ad event its own plain data type, so that events are told apart by C++ type and not
 * by a tag field. All of them derive from BaseAdsSignal, which stores the placement and the ad
 * record; a derived type adds at most a message and a loading time. Constructors take their
 * strings and records by value and move them into the base or the member. The default constructors
 * leave strings empty and numbers at zero. A new type also needs its own line in
 * AdSignalInstaller::Install.
 */
#pragma once
// The ad signals: every ad event, fired once per event on the project signal bus. Each carries
// the placement it is for ("" stays "") and, where the network knows it, the ad's record.
// AdSignalInstaller declares them all.
#include <string>
#include <utility>

#include "services/Core/AdsServices/AdTypes.h"

namespace Platform {
// A forward declaration is enough, because Install takes the container by reference; users of the
// signals need not include the container header.
class DiContainer;
}

namespace Core::AdsServices {

// Has no virtual members, so copying a derived signal into a BaseAdsSignal silently drops extras
// such as Message. Pass signals on by their concrete type.
struct BaseAdsSignal {
    BaseAdsSignal() = default;
    // The defaulted record lets derived types pass a placement alone, which leaves the record with
    // empty strings and Value 0. Being explicit, it stops a bare string from turning into a
    // signal.
    explicit BaseAdsSignal(std::string placement, AdInfo adInfo = {})
        : Placement(std::move(placement)), AdInfo(std::move(adInfo)) {}
    std::string Placement;
    // The member has the same name as its type, hence the struct keyword. Derived constructors
    // repeat it because inside them the inherited member hides the type.
    struct AdInfo AdInfo;
};

// Built from the placement alone, so a listener finds the AdInfo record at its defaults.
struct AppOpenEligibleSignal : BaseAdsSignal {
    AppOpenEligibleSignal() = default;
    explicit AppOpenEligibleSignal(std::string placement) : BaseAdsSignal(std::move(placement)) {}
};
// Takes no record, unlike the interstitial and rewarded "Called" signals.
struct AppOpenCalledSignal : BaseAdsSignal {
    AppOpenCalledSignal() = default;
    explicit AppOpenCalledSignal(std::string placement) : BaseAdsSignal(std::move(placement)) {}
};
struct AppOpenLoadedSignal : BaseAdsSignal {
    AppOpenLoadedSignal() = default;
    AppOpenLoadedSignal(std::string placement, struct AdInfo adInfo)
        : BaseAdsSignal(std::move(placement), std::move(adInfo)) {}
};
// Carries neither an error text nor a record; the placement is all a listener gets.
struct AppOpenLoadFailedSignal : BaseAdsSignal {
    AppOpenLoadFailedSignal() = default;
    explicit AppOpenLoadFailedSignal(std::string placement) : BaseAdsSignal(std::move(placement)) {}
};
// Opened and closed have the same constructor shape, so only the type tells the two events apart.
struct AppOpenFullScreenContentOpenedSignal : BaseAdsSignal {
    AppOpenFullScreenContentOpenedSignal() = default;
    AppOpenFullScreenContentOpenedSignal(std::string placement, struct AdInfo adInfo)
        : BaseAdsSignal(std::move(placement), std::move(adInfo)) {}
};
// Both constructor arguments are strings, so swapping them still compiles: the placement comes
// first, the error text second.
struct AppOpenFullScreenContentFailedSignal : BaseAdsSignal {
    AppOpenFullScreenContentFailedSignal() = default;
    AppOpenFullScreenContentFailedSignal(std::string placement, std::string message)
        : BaseAdsSignal(std::move(placement)), Message(std::move(message)) {}
    std::string Message;
};
struct AppOpenFullScreenContentClosedSignal : BaseAdsSignal {
    AppOpenFullScreenContentClosedSignal() = default;
    AppOpenFullScreenContentClosedSignal(std::string placement, struct AdInfo adInfo)
        : BaseAdsSignal(std::move(placement), std::move(adInfo)) {}
};
struct AppOpenClickedSignal : BaseAdsSignal {
    AppOpenClickedSignal() = default;
    AppOpenClickedSignal(std::string placement, struct AdInfo adInfo)
        : BaseAdsSignal(std::move(placement), std::move(adInfo)) {}
};
struct BannerAdLoadedSignal : BaseAdsSignal {
    BannerAdLoadedSignal() = default;
    BannerAdLoadedSignal(std::string placement, struct AdInfo adInfo)
        : BaseAdsSignal(std::move(placement), std::move(adInfo)) {}
};
// Pairs the placement with the failure text and leaves the record at its defaults.
struct BannerAdLoadFailedSignal : BaseAdsSignal {
    BannerAdLoadFailedSignal() = default;
    BannerAdLoadFailedSignal(std::string placement, std::string message)
        : BaseAdsSignal(std::move(placement)), Message(std::move(message)) {}
    std::string Message;
};
// Placement only: code that needs the ad's record can take it from the loaded or clicked signal of
// this family.
struct BannerAdPresentedSignal : BaseAdsSignal {
    BannerAdPresentedSignal() = default;
    explicit BannerAdPresentedSignal(std::string placement) : BaseAdsSignal(std::move(placement)) {}
};
struct BannerAdDismissedSignal : BaseAdsSignal {
    BannerAdDismissedSignal() = default;
    explicit BannerAdDismissedSignal(std::string placement) : BaseAdsSignal(std::move(placement)) {}
};
struct BannerAdClickedSignal : BaseAdsSignal {
    BannerAdClickedSignal() = default;
    BannerAdClickedSignal(std::string placement, struct AdInfo adInfo)
        : BaseAdsSignal(std::move(placement), std::move(adInfo)) {}
};
// The collapsible types are siblings of the plain banner types, not derived from them, so a
// handler taking BannerAdLoadedSignal cannot accept this one.
struct CollapsibleBannerAdLoadedSignal : BaseAdsSignal {
    CollapsibleBannerAdLoadedSignal() = default;
    CollapsibleBannerAdLoadedSignal(std::string placement, struct AdInfo adInfo)
        : BaseAdsSignal(std::move(placement), std::move(adInfo)) {}
};
// Has the same two-string order as BannerAdLoadFailedSignal, placement and then message.
struct CollapsibleBannerAdLoadFailedSignal : BaseAdsSignal {
    CollapsibleBannerAdLoadFailedSignal() = default;
    CollapsibleBannerAdLoadFailedSignal(std::string placement, std::string message)
        : BaseAdsSignal(std::move(placement)), Message(std::move(message)) {}
    std::string Message;
};
// Like its plain banner counterpart, it leaves the record at its defaults.
struct CollapsibleBannerAdPresentedSignal : BaseAdsSignal {
    CollapsibleBannerAdPresentedSignal() = default;
    explicit CollapsibleBannerAdPresentedSignal(std::string placement)
        : BaseAdsSignal(std::move(placement)) {}
};
struct CollapsibleBannerAdDismissedSignal : BaseAdsSignal {
    CollapsibleBannerAdDismissedSignal() = default;
    explicit CollapsibleBannerAdDismissedSignal(std::string placement)
        : BaseAdsSignal(std::move(placement)) {}
};
struct CollapsibleBannerAdClickedSignal : BaseAdsSignal {
    CollapsibleBannerAdClickedSignal() = default;
    CollapsibleBannerAdClickedSignal(std::string placement, struct AdInfo adInfo)
        : BaseAdsSignal(std::move(placement), std::move(adInfo)) {}
};
struct MRecAdLoadedSignal : BaseAdsSignal {
    MRecAdLoadedSignal() = default;
    MRecAdLoadedSignal(std::string placement, struct AdInfo adInfo)
        : BaseAdsSignal(std::move(placement), std::move(adInfo)) {}
};
// Has no Message field, in contrast to the load failures of both banner families.
struct MRecAdLoadFailedSignal : BaseAdsSignal {
    MRecAdLoadFailedSignal() = default;
    explicit MRecAdLoadFailedSignal(std::string placement) : BaseAdsSignal(std::move(placement)) {}
};
// Does carry the record, while the corresponding "Presented" signals of the banner families do
// not.
struct MRecAdDisplayedSignal : BaseAdsSignal {
    MRecAdDisplayedSignal() = default;
    MRecAdDisplayedSignal(std::string placement, struct AdInfo adInfo)
        : BaseAdsSignal(std::move(placement), std::move(adInfo)) {}
};
// Dismissal returns to placement only, so a listener that needs the record has to keep it from an
// earlier signal.
struct MRecAdDismissedSignal : BaseAdsSignal {
    MRecAdDismissedSignal() = default;
    explicit MRecAdDismissedSignal(std::string placement) : BaseAdsSignal(std::move(placement)) {}
};
struct MRecAdClickedSignal : BaseAdsSignal {
    MRecAdClickedSignal() = default;
    MRecAdClickedSignal(std::string placement, struct AdInfo adInfo)
        : BaseAdsSignal(std::move(placement), std::move(adInfo)) {}
};
// The record stays at its defaults here, whereas the "Called" signal that follows in this family
// accepts one.
struct InterstitialAdEligibleSignal : BaseAdsSignal {
    InterstitialAdEligibleSignal() = default;
    explicit InterstitialAdEligibleSignal(std::string placement)
        : BaseAdsSignal(std::move(placement)) {}
};
struct InterstitialAdCalledSignal : BaseAdsSignal {
    InterstitialAdCalledSignal() = default;
    InterstitialAdCalledSignal(std::string placement, struct AdInfo adInfo)
        : BaseAdsSignal(std::move(placement), std::move(adInfo)) {}
};
// The duration sits between the placement and the record: ("menu", 850, info) stores 850 in
// LoadingMilis.
struct InterstitialAdLoadedSignal : BaseAdsSignal {
    InterstitialAdLoadedSignal() = default;
    InterstitialAdLoadedSignal(std::string placement, long long loadingMilis, struct AdInfo adInfo)
        : BaseAdsSignal(std::move(placement), std::move(adInfo)), LoadingMilis(loadingMilis) {}
    long long LoadingMilis = 0;
};
// The message comes before the duration here, and there is no record to pass.
struct InterstitialAdLoadFailedSignal : BaseAdsSignal {
    InterstitialAdLoadFailedSignal() = default;
    InterstitialAdLoadFailedSignal(std::string placement, std::string message,
                                   long long loadingMilis)
        : BaseAdsSignal(std::move(placement)),
          Message(std::move(message)),
          LoadingMilis(loadingMilis) {}
    std::string Message;
    // Same type as in the loaded signal, so durations of successful and failed loads compare
    // without conversion.
    long long LoadingMilis = 0;
};
struct InterstitialAdDisplayedSignal : BaseAdsSignal {
    InterstitialAdDisplayedSignal() = default;
    InterstitialAdDisplayedSignal(std::string placement, struct AdInfo adInfo)
        : BaseAdsSignal(std::move(placement), std::move(adInfo)) {}
};
// Reports a failed display with the placement alone; RewardedAdShowFailedSignal, its rewarded
// counterpart, also holds a message and a record.
struct InterstitialAdDisplayedFailedSignal : BaseAdsSignal {
    InterstitialAdDisplayedFailedSignal() = default;
    explicit InterstitialAdDisplayedFailedSignal(std::string placement)
        : BaseAdsSignal(std::move(placement)) {}
};
struct InterstitialAdClickedSignal : BaseAdsSignal {
    InterstitialAdClickedSignal() = default;
    InterstitialAdClickedSignal(std::string placement, struct AdInfo adInfo)
        : BaseAdsSignal(std::move(placement), std::move(adInfo)) {}
};
struct InterstitialAdClosedSignal : BaseAdsSignal {
    InterstitialAdClosedSignal() = default;
    InterstitialAdClosedSignal(std::string placement, struct AdInfo adInfo)
        : BaseAdsSignal(std::move(placement), std::move(adInfo)) {}
};
// Offer and eligible are distinct types with identical content, each holding a placement and a
// default record.
struct RewardedAdOfferSignal : BaseAdsSignal {
    RewardedAdOfferSignal() = default;
    explicit RewardedAdOfferSignal(std::string placement) : BaseAdsSignal(std::move(placement)) {}
};
struct RewardedAdEligibleSignal : BaseAdsSignal {
    RewardedAdEligibleSignal() = default;
    explicit RewardedAdEligibleSignal(std::string placement)
        : BaseAdsSignal(std::move(placement)) {}
};
// Expects a record at call time; a caller that has none can pass {} and get the default one.
struct RewardedAdCalledSignal : BaseAdsSignal {
    RewardedAdCalledSignal() = default;
    RewardedAdCalledSignal(std::string placement, struct AdInfo adInfo)
        : BaseAdsSignal(std::move(placement), std::move(adInfo)) {}
};
// LoadingTime is a whole number, so a fractional argument is cut: 850.7 is stored as 850.
struct RewardedAdLoadedSignal : BaseAdsSignal {
    RewardedAdLoadedSignal() = default;
    RewardedAdLoadedSignal(std::string placement, long long loadingTime, struct AdInfo adInfo)
        : BaseAdsSignal(std::move(placement), std::move(adInfo)), LoadingTime(loadingTime) {}
    long long LoadingTime = 0;
};
// LoadingTime is a float here but an integer in RewardedAdLoadedSignal, so shared code has to
// convert. A float holds whole numbers exactly only up to 16777216.
struct RewardedAdLoadFailedSignal : BaseAdsSignal {
    RewardedAdLoadFailedSignal() = default;
    RewardedAdLoadFailedSignal(std::string placement, std::string message, float loadingTime)
        : BaseAdsSignal(std::move(placement)),
          Message(std::move(message)),
          LoadingTime(loadingTime) {}
    std::string Message;
    float LoadingTime = 0;
};
struct RewardedAdDisplayedSignal : BaseAdsSignal {
    RewardedAdDisplayedSignal() = default;
    RewardedAdDisplayedSignal(std::string placement, struct AdInfo adInfo)
        : BaseAdsSignal(std::move(placement), std::move(adInfo)) {}
};
struct RewardedAdClickedSignal : BaseAdsSignal {
    RewardedAdClickedSignal() = default;
    RewardedAdClickedSignal(std::string placement, struct AdInfo adInfo)
        : BaseAdsSignal(std::move(placement), std::move(adInfo)) {}
};
// Completed, skipped and closed take the same arguments, so the outcome can be read from the type
// and from no field.
struct RewardedAdCompletedSignal : BaseAdsSignal {
    RewardedAdCompletedSignal() = default;
    RewardedAdCompletedSignal(std::string placement, struct AdInfo adInfo)
        : BaseAdsSignal(std::move(placement), std::move(adInfo)) {}
};
struct RewardedSkippedSignal : BaseAdsSignal {
    RewardedSkippedSignal() = default;
    RewardedSkippedSignal(std::string placement, struct AdInfo adInfo)
        : BaseAdsSignal(std::move(placement), std::move(adInfo)) {}
};
struct RewardedAdClosedSignal : BaseAdsSignal {
    RewardedAdClosedSignal() = default;
    RewardedAdClosedSignal(std::string placement, struct AdInfo adInfo)
        : BaseAdsSignal(std::move(placement), std::move(adInfo)) {}
};
// The one signal that holds both a failure text and an ad record.
struct RewardedAdShowFailedSignal : BaseAdsSignal {
    RewardedAdShowFailedSignal() = default;
    RewardedAdShowFailedSignal(std::string placement, std::string message, struct AdInfo adInfo)
        : BaseAdsSignal(std::move(placement), std::move(adInfo)), Message(std::move(message)) {}
    std::string Message;
};
// Placement only, unlike RewardedAdCompletedSignal, so reward code shared by both formats cannot
// count on a filled record.
struct RewardedInterstitialAdCompletedSignal : BaseAdsSignal {
    RewardedInterstitialAdCompletedSignal() = default;
    explicit RewardedInterstitialAdCompletedSignal(std::string placement)
        : BaseAdsSignal(std::move(placement)) {}
};
// Shares no base with RewardedSkippedSignal apart from BaseAdsSignal, so skips of the two formats
// need separate handlers.
struct RewardInterstitialAdSkippedSignal : BaseAdsSignal {
    RewardInterstitialAdSkippedSignal() = default;
    explicit RewardInterstitialAdSkippedSignal(std::string placement)
        : BaseAdsSignal(std::move(placement)) {}
};
struct RewardInterstitialAdCalledSignal : BaseAdsSignal {
    RewardInterstitialAdCalledSignal() = default;
    explicit RewardInterstitialAdCalledSignal(std::string placement)
        : BaseAdsSignal(std::move(placement)) {}
};
struct RewardInterstitialAdClosedSignal : BaseAdsSignal {
    RewardInterstitialAdClosedSignal() = default;
    explicit RewardInterstitialAdClosedSignal(std::string placement)
        : BaseAdsSignal(std::move(placement)) {}
};
// Its type names no ad format, so the format can only come from the AdFormat string of the record.
struct AdRequestSignal : BaseAdsSignal {
    AdRequestSignal() = default;
    AdRequestSignal(std::string placement, struct AdInfo adInfo)
        : BaseAdsSignal(std::move(placement), std::move(adInfo)) {}
};

// Declares every ad signal on the container's bus (once per container).
struct AdSignalInstaller {
    // Static, so no installer object is needed.
    static void Install(Platform::DiContainer& container);
};

}  // namespace Core::AdsServices
