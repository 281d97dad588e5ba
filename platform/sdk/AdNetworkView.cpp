/*
 * Paints the ad network's current state and turns taps into closes, keeping no state of its own:
 * each rectangle is worked out afresh from the network and the screen size. Draw paints the
 * banners first and then, while a full-screen ad is up, the overlay above them. Draw and Tap share
 * CloseButton, so the painted button and its tap area agree as long as Tap is given the same width
 * and height that the renderer reports.
 */
#include "platform/sdk/AdNetworkView.h"

#include <cmath>
#include <string>

#include "platform/render/IRenderer.h"
#include "platform/sdk/AdNetwork.h"

namespace Platform::Sdk {

namespace {

// Nearly opaque, so the screen and the banners beneath barely show through a full-screen ad.
constexpr Color kShade{0.04f, 0.05f, 0.09f, 0.94f};
constexpr Color kCard{0.97f, 0.97f, 0.99f, 1};
constexpr Color kAccent{0.16f, 0.44f, 0.96f, 1};
constexpr Color kReward{0.98f, 0.66f, 0.12f, 1};
constexpr Color kInk{0.12f, 0.13f, 0.18f, 1};
constexpr Color kMuted{0.45f, 0.47f, 0.55f, 1};
constexpr Color kBanner{1.0f, 0.86f, 0.26f, 1};
constexpr Color kBannerEdge{0.78f, 0.6f, 0.05f, 1};

void Text(IRenderer& r, const std::string& text, float x, float y, float size, Color color,
          TextAlign align = TextAlign::Center) {
    r.DrawText(text, {x, y}, TextStyle{size, color, align});
}

}  // namespace

// Leaves 24 free at the right edge: on a screen 720 wide the button spans x 648 to 696. Its centre
// is at y 52, level with the countdown ring that Draw paints.
Rect AdNetworkView::CloseButton(int width, int) {
    return Rect(static_cast<float>(width) - 72, 28, 48, 48);
}

// The last argument is looked up as a key of Banners(), which is the view id; for a banner made by
// ShowBanner that is also the unit id. An unknown key gives a default Rect.
Rect AdNetworkView::BannerRect(const AdNetwork& network, int width, int height,
                               const std::string& unitId) {
    auto found = network.Banners().find(unitId);
    if (found == network.Banners().end()) return {};
    const BannerState& banner = found->second;
    // The width is capped at the screen's, so a wider banner starts at x 0 instead of a negative
    // x; the height is used as given. On a 720 by 1280 screen a 320 by 50 banner gets centreX 200,
    // right 400 and bottom 1230.
    const float w = static_cast<float>(std::min(banner.width, width));
    const float h = static_cast<float>(banner.height);
    const float centreX = (static_cast<float>(width) - w) * 0.5f;
    const float right = static_cast<float>(width) - w;
    const float bottom = static_cast<float>(height) - h;
    switch (banner.position) {
        case BannerPosition::Top:
            return Rect(centreX, 0, w, h);
        case BannerPosition::TopLeft:
            return Rect(0, 0, w, h);
        case BannerPosition::TopRight:
            return Rect(right, 0, w, h);
        case BannerPosition::BottomLeft:
            return Rect(0, bottom, w, h);
        case BannerPosition::BottomRight:
            return Rect(right, bottom, w, h);
        case BannerPosition::Center:
            return Rect(centreX, (static_cast<float>(height) - h) * 0.5f, w, h);
        case BannerPosition::CenterLeft:
            return Rect(0, (static_cast<float>(height) - h) * 0.5f, w, h);
        case BannerPosition::CenterRight:
            return Rect(right, (static_cast<float>(height) - h) * 0.5f, w, h);
        // Bottom has no case of its own and is answered here.
        default:
            return Rect(centreX, bottom, w, h);
    }
}

void AdNetworkView::Draw(const AdNetwork& network, IRenderer& r) {
    const int width = r.Width();
    const int height = r.Height();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);

    for (const auto& [unitId, banner] : network.Banners()) {
        // The two flags are separate: a view may be loaded while still hidden, or shown before its
        // load has answered. Neither state paints anything.
        if (!banner.loaded || !banner.visible) continue;
        const Rect rect = BannerRect(network, width, height, unitId);
        r.FillRect(rect, kBanner);
        r.DrawRect(rect, kBannerEdge, 2);
        // Centred on the banner's height: in a banner 50 high the badge starts 15 down. The label
        // then starts at 46, which is the 8 margin, the 30 wide badge and another 8.
        const Rect badge(rect.x + 8, rect.y + (rect.height - 20) * 0.5f, 30, 20);
        r.FillRect(badge, kInk);
        Text(r, "Ad", badge.x + 15, badge.y + 2, 14, kBanner);
        Text(r, banner.format == AdFormat::MRec ? "Sample MREC" : "Sample banner", rect.x + 46,
             rect.y + rect.height * 0.5f - 10, 18, kInk, TextAlign::Left);
    }

    if (!network.IsFullScreenUp()) return;
    // Rewarded has its own colour and wording; other full-screen formats, app-open included, are
    // drawn as an interstitial.
    const bool rewarded = network.FullScreenFormat() == AdFormat::Rewarded;
    const Color accent = rewarded ? kReward : kAccent;
    r.FillRect(Rect(0, 0, w, h), kShade);

    // The ad's card.
    const Rect card(36, h * 0.18f, w - 72, h * 0.62f);
    r.FillRect(card, kCard);
    r.FillRect(Rect(card.x, card.y, card.width, 64), accent);
    Text(r, "Advertisement", card.Center().x, card.y + 18, 26, Color::White());
    const Vector2 art{card.Center().x, card.y + card.height * 0.38f};
    r.FillCircle(art, card.width * 0.24f, Color(accent.r, accent.g, accent.b, 0.18f));
    r.FillCircle(art, card.width * 0.16f, accent);
    Text(r, rewarded ? "+" : "AD", art.x, art.y - 24, 44, Color::White());
    Text(r, rewarded ? "Rewarded video" : "Interstitial", card.Center().x,
         card.y + card.height * 0.64f, 32, kInk);
    Text(r, "Ad unit " + network.FullScreenUnit(), card.Center().x,
         card.y + card.height * 0.64f + 46, 18, kMuted);
    // Painted only: Tap has no hit test for this bar, so a tap on it is taken without effect.
    const Rect cta(card.x + 40, card.YMax() - 96, card.width - 80, 56);
    r.FillRect(cta, accent);
    Text(r, rewarded ? "Watch to the end for your reward" : "Learn more", cta.Center().x,
         cta.y + 16, 20, Color::White());

    // Countdown ring, top left; then the close button, top right.
    const double remaining = network.CountdownRemaining();
    const Vector2 ring{52, 52};
    r.FillCircle(ring, 24, Color(1, 1, 1, 0.12f));
    r.DrawCircle(ring, 24, remaining > 0 ? accent : kMuted, 3);
    // Rounded up, so the ring reads 0 exactly when canClose is true: 4.2 seconds left shows 5, and
    // 0.3 still shows 1.
    Text(r, remaining > 0 ? std::to_string(static_cast<int>(std::ceil(remaining))) : "0", ring.x,
         ring.y - 12, 22, Color::White());

    const Rect close = CloseButton(width, height);
    const bool canClose = remaining <= 0;
    r.FillCircle(close.Center(), close.width * 0.5f,
                 canClose ? Color(1, 1, 1, 0.95f) : Color(1, 1, 1, 0.18f));
    const Color cross = canClose ? kInk : Color(1, 1, 1, 0.45f);
    const float k = close.width * 0.2f;
    const Vector2 c = close.Center();
    r.DrawLine({c.x - k, c.y - k}, {c.x + k, c.y + k}, 4, cross);
    r.DrawLine({c.x - k, c.y + k}, {c.x + k, c.y - k}, 4, cross);
}

// False means no overlay is up and the tap is free for whatever lies below. Close's own answer is
// ignored, so a tap on the button during the countdown closes nothing yet still counts as taken.
bool AdNetworkView::Tap(AdNetwork& network, Vector2 point, int width, int height) {
    if (!network.IsFullScreenUp()) return false;
    if (CloseButton(width, height).Contains(point)) network.Close();
    return true;
}

}  // namespace Platform::Sdk
