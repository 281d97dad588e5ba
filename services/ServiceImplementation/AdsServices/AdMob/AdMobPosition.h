#pragma once
// The ad network's position for a view or banner position: both ad services place their views
// through this one mapping.
#include "platform/sdk/NetworkAds.h"
#include "services/Core/AdsServices/AdTypes.h"

namespace ServiceImplementation::AdsServices::AdMob {

::Platform::Sdk::Network::AdPosition ToNetworkPosition(Core::AdsServices::AdMobAdPosition position);

inline ::Platform::Sdk::Network::AdPosition ToNetworkPosition(
    Core::AdsServices::AdViewPosition position) {
    return ToNetworkPosition(
        Core::AdsServices::AdViewPositionExtensions::ToAdMobAdPosition(position));
}

inline ::Platform::Sdk::Network::AdPosition ToNetworkPosition(
    Core::AdsServices::BannerAdsPosition position) {
    return ToNetworkPosition(
        Core::AdsServices::BannerAdsPositionExtensions::ToAdMobAdPosition(position));
}

}  // namespace ServiceImplementation::AdsServices::AdMob
