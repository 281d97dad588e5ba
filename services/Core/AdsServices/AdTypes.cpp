#include "services/Core/AdsServices/AdTypes.h"

namespace Core::AdsServices {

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
        default:
            return AdMobAdPosition::Bottom;
    }
}

}  // namespace Core::AdsServices
