/*
 * Translates the two position enums into the ad network's positions and gives enum members
 * printable names. Each function is a stateless switch over its argument. The converters absorb
 * unlisted values in a default case, while the ToString overloads let them fall out of the switch
 * to a shared "Unknown".
 */
#include "services/Core/AdsServices/AdTypes.h"

namespace Core::AdsServices {

// Goes from nine positions to seven, so the result cannot always be mapped back.
AdMobAdPosition AdViewPositionExtensions::ToAdMobAdPosition(AdViewPosition position) {
    switch (position) {
        case AdViewPosition::TopLeft:
            return AdMobAdPosition::TopLeft;
        case AdViewPosition::TopCenter:
            return AdMobAdPosition::Top;
        case AdViewPosition::TopRight:
            return AdMobAdPosition::TopRight;
        case AdViewPosition::BottomLeft:
            return AdMobAdPosition::BottomLeft;
        case AdViewPosition::BottomCenter:
            return AdMobAdPosition::Bottom;
        case AdViewPosition::BottomRight:
            return AdMobAdPosition::BottomRight;
        // CenterLeft, Centered and CenterRight all arrive here, because the target enum has a
        // single centre; the left or right side is lost.
        default:
            return AdMobAdPosition::Center;
    }
}

AdMobAdPosition BannerAdsPositionExtensions::ToAdMobAdPosition(BannerAdsPosition position) {
    switch (position) {
        case BannerAdsPosition::Top:
            return AdMobAdPosition::Top;
        case BannerAdsPosition::Bottom:
            return AdMobAdPosition::Bottom;
        case BannerAdsPosition::TopLeft:
            return AdMobAdPosition::TopLeft;
        case BannerAdsPosition::TopRight:
            return AdMobAdPosition::TopRight;
        case BannerAdsPosition::BottomLeft:
            return AdMobAdPosition::BottomLeft;
        case BannerAdsPosition::BottomRight:
            return AdMobAdPosition::BottomRight;
        // Every named member has its own case, so just a value cast from outside the enum gets
        // here; 9, for instance, becomes Bottom.
        default:
            return AdMobAdPosition::Bottom;
    }
}

// Returns string literals, which live for the whole program and must not be freed. The switch has
// no default, so compilers that warn about unhandled enumerators can point out a newly added
// member.
const char* ToString(BannerAdsPosition position) {
    switch (position) {
        case BannerAdsPosition::Top:
            return "Top";
        case BannerAdsPosition::Bottom:
            return "Bottom";
        case BannerAdsPosition::TopLeft:
            return "TopLeft";
        case BannerAdsPosition::TopRight:
            return "TopRight";
        case BannerAdsPosition::BottomLeft:
            return "BottomLeft";
        case BannerAdsPosition::BottomRight:
            return "BottomRight";
    }
    // Reached by values without an enumerator, such as 6 cast to this enum.
    return "Unknown";
}

// Unlike the conversion above, this keeps the three centre positions distinct, so a log line can
// show which one was requested.
const char* ToString(AdViewPosition position) {
    switch (position) {
        case AdViewPosition::TopLeft:
            return "TopLeft";
        case AdViewPosition::TopCenter:
            return "TopCenter";
        case AdViewPosition::TopRight:
            return "TopRight";
        case AdViewPosition::CenterLeft:
            return "CenterLeft";
        case AdViewPosition::Centered:
            return "Centered";
        case AdViewPosition::CenterRight:
            return "CenterRight";
        case AdViewPosition::BottomLeft:
            return "BottomLeft";
        case AdViewPosition::BottomCenter:
            return "BottomCenter";
        case AdViewPosition::BottomRight:
            return "BottomRight";
    }
    return "Unknown";
}

// Also serves InterstitialAdNetwork and RewardedAdNetwork, which are aliases of AdNetwork.
// BannerAdNetwork is a separate scoped enum and does not convert to this parameter.
const char* ToString(AdNetwork network) {
    switch (network) {
        case AdNetwork::None:
            return "None";
        case AdNetwork::AdColony:
            return "AdColony";
        case AdNetwork::AdMob:
            return "AdMob";
        case AdNetwork::AppLovin:
            return "AppLovin";
        case AdNetwork::AudienceNetwork:
            return "AudienceNetwork";
        case AdNetwork::Chartboost:
            return "Chartboost";
        case AdNetwork::FairBid:
            return "FairBid";
        case AdNetwork::IronSource:
            return "IronSource";
        case AdNetwork::TapJoy:
            return "TapJoy";
        case AdNetwork::Vungle:
            return "Vungle";
    }
    // The numbering jumps from 8 to 10, so a raw 9 ends here.
    return "Unknown";
}

}  // namespace Core::AdsServices
