/*
 * Translates the services' ad position into the network SDK's own enum, one case for each position
 * it knows. The header's overloads for view and banner positions convert to this type first, so
 * they end here too.
 */
#include "services/ServiceImplementation/AdsServices/AdMob/AdMobPosition.h"

namespace ServiceImplementation::AdsServices::AdMob {

namespace Net = ::Platform::Sdk::Network;
using Core::AdsServices::AdMobAdPosition;

Net::AdPosition ToNetworkPosition(AdMobAdPosition position) {
    switch (position) {
        case AdMobAdPosition::Top:
            return Net::AdPosition::Top;
        case AdMobAdPosition::Bottom:
            return Net::AdPosition::Bottom;
        case AdMobAdPosition::TopLeft:
            return Net::AdPosition::TopLeft;
        case AdMobAdPosition::TopRight:
            return Net::AdPosition::TopRight;
        case AdMobAdPosition::BottomLeft:
            return Net::AdPosition::BottomLeft;
        case AdMobAdPosition::BottomRight:
            return Net::AdPosition::BottomRight;
        case AdMobAdPosition::Center:
            return Net::AdPosition::Center;
    }
    // Reached only by a value that matches no case above; such an ad is centred.
    return Net::AdPosition::Center;
}

}  // namespace ServiceImplementation::AdsServices::AdMob
