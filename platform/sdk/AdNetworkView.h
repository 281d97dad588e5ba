#pragma once
// AdNetworkView: draws the stand-in network in a window: banners at their positions and, while a
// full-screen ad is up, an overlay over the whole screen with the ad's card, a countdown ring and
// the close button (greyed until the countdown has run out). Tapping the close button ends the
// ad (AdNetwork::Close); the overlay takes every tap while it is up.
#include <string>

#include "platform/engine/Math.h"

namespace Platform {
class IRenderer;
}

namespace Platform::Sdk {

class AdNetwork;

struct AdNetworkView {
    static void Draw(const AdNetwork& network, IRenderer& renderer);
    // Screen rectangles, for drawing and hit tests.
    static Rect CloseButton(int width, int height);
    static Rect BannerRect(const AdNetwork& network, int width, int height,
                           const std::string& unitId);
    // A tap at `point`: true when the overlay took it (closing the ad when it hit the button).
    static bool Tap(AdNetwork& network, Vector2 point, int width, int height);
};

}  // namespace Platform::Sdk
