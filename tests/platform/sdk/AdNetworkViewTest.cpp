/*
 * Draws the ad network's state into an off-screen renderer and checks single pixels and the effect
 * of taps. Step moves the clock and updates the network, while Render draws the state as it stands
 * without advancing time. A test therefore shows an ad, steps to the moment of interest and then
 * renders. The view is given the network on each call, so the network is what carries the state
 * from one picture to the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/SdlRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AdNetworkView.h"

namespace {

using namespace Platform;
using namespace Platform::Sdk;

constexpr int kW = 540;
constexpr int kH = 960;
const Color kBackground{0.3f, 0.6f, 0.4f, 1};

// A network with an interstitial and a banner ready, drawn off-screen over a plain background.
class AdNetworkViewTest : public ::testing::Test {
protected:
    // Initialization gets a second to finish before the loads are requested, and the loads get
    // another. The interstitial and the rewarded ad are then ready; a test that needs a banner
    // asks for it itself.
    AdNetworkViewTest() : network(Options(), [this] { return now; }) {
        network.Initialize();
        Step(1);
        network.Load(AdFormat::Interstitial, "inter-unit");
        network.Load(AdFormat::Rewarded, "reward-unit");
        Step(1);
    }
    static AdNetworkOptions Options() {
        AdNetworkOptions options;
        // Without the scripted viewer an overlay stays up until a tap closes it.
        options.scriptedViewer = false;
        return options;
    }
    void Step(double seconds) {
        now += seconds;
        network.Update();
    }
    // Draws one frame and returns its pixels, which are read after the frame has ended. The
    // picture is also saved in the temp folder under the given name and stays there.
    std::shared_ptr<Texture2D> Render(const char* name) {
        renderer->BeginFrame();
        renderer->Clear(kBackground);
        AdNetworkView::Draw(network, *renderer);
        renderer->EndFrame();
        auto image = renderer->ReadPixels(Rect(0, 0, kW, kH));
        const auto file = std::filesystem::temp_directory_path() / name;
        image->SavePng(file);
        return image;
    }
    // Compares a pixel with a colour given in 0 to 1, allowing 12 steps of 255 per channel. For
    // 0.6 the target is 153, so 141 to 165 pass. Alpha is not compared.
    static void ExpectNear(const std::shared_ptr<Texture2D>& image, int x, int y, Color c,
                           const char* what) {
        const auto p = image->GetPixel(x, y);
        const auto near = [](std::uint8_t v, float f) { return std::abs(v - f * 255) <= 12; };
        EXPECT_TRUE(near(p.r, c.r) && near(p.g, c.g) && near(p.b, c.b))
            << what << " at " << x << "," << y << ": " << int(p.r) << " " << int(p.g) << " "
            << int(p.b);
    }

    double now = 0;
    AdNetwork network;
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::CreateOffscreen(kW, kH);
};

TEST_F(AdNetworkViewTest, TheInterstitialOverlayCoversTheScreenWithCardCountdownAndClose) {
    network.Show("inter-unit");
    Step(0.1);
    // 2.1 s have now passed since Show, so the five-second countdown is still running.
    Step(2);
    auto running = Render("rp-ad-interstitial-overlay.png");
    // Shade over the background: dark, the background barely shows.
    const auto shade = running->GetPixel(12, kH - 12);
    // The bare background would sum to about 331, so a sum below 90 shows that the shade lies over
    // this corner.
    EXPECT_LT(shade.r + shade.g + shade.b, 90);
    // 18% of 960 is 172 after truncation, so this samples y = 178.
    ExpectNear(running, 60, static_cast<int>(kH * 0.18f) + 6, {0.16f, 0.44f, 0.96f, 1},
               "the card's header");
    ExpectNear(running, 60, static_cast<int>(kH * 0.5f), {0.97f, 0.97f, 0.99f, 1}, "the card");
    const Rect close = AdNetworkView::CloseButton(kW, kH);
    const auto greyed =
        running->GetPixel(static_cast<int>(close.x + 8), static_cast<int>(close.Center().y));
    EXPECT_LT(greyed.r, 120) << "the close button is greyed during the countdown";
    // Tap may return true here, as long as the overlay stays. The check fails just when the tap is
    // reported as taken and the ad is gone.
    EXPECT_FALSE(AdNetworkView::Tap(network, close.Center(), kW, kH) && !network.IsFullScreenUp());
    EXPECT_TRUE(network.IsFullScreenUp()) << "closing waits for the countdown";

    // This brings the time since Show to 5.1 s, past the countdown, so the same tap now closes the
    // ad.
    Step(3);
    auto done = Render("rp-ad-interstitial-overlay-closable.png");
    ExpectNear(done, static_cast<int>(close.x + 8), static_cast<int>(close.Center().y),
               {0.96f, 0.96f, 0.96f, 1}, "the close button once it works");
    EXPECT_TRUE(AdNetworkView::Tap(network, close.Center(), kW, kH));
    EXPECT_FALSE(network.IsFullScreenUp());
}

TEST_F(AdNetworkViewTest, ABannerSitsAtItsPositionAndLeavesTheRestOfTheScreen) {
    network.ShowBanner("banner-unit", BannerPosition::Bottom, 320, 50);
    Step(1);
    auto image = Render("rp-ad-banner-bottom.png");
    const Rect rect = AdNetworkView::BannerRect(network, kW, kH, "banner-unit");
    // Screen y grows downward: 960 - 50 = 910 puts the banner on the bottom edge. It is centred
    // across, with (540 - 320) / 2 = 110 px on either side.
    EXPECT_EQ(rect.y, kH - 50);
    EXPECT_EQ(rect.x, (kW - 320) / 2);
    ExpectNear(image, static_cast<int>(rect.XMax()) - 12, static_cast<int>(rect.Center().y),
               {1.0f, 0.86f, 0.26f, 1}, "the banner");
    ExpectNear(image, static_cast<int>(rect.x) - 10, static_cast<int>(rect.Center().y), kBackground,
               "beside the banner");
    ExpectNear(image, kW / 2, kH / 2, kBackground, "the middle of the screen");

    network.HideBanner("banner-unit");
    auto hidden = Render("rp-ad-banner-hidden.png");
    // Samples the point that was yellow before, using the rectangle taken while the banner was
    // visible.
    ExpectNear(hidden, static_cast<int>(rect.XMax()) - 12, static_cast<int>(rect.Center().y),
               kBackground, "a hidden banner");
}

TEST_F(AdNetworkViewTest, TheRewardedOverlayUsesTheRewardColour) {
    network.Show("reward-unit");
    Step(0.1);
    auto image = Render("rp-ad-rewarded-overlay.png");
    // The same point as in the interstitial test, so the header colour is what tells the two
    // formats apart.
    ExpectNear(image, 60, static_cast<int>(kH * 0.18f) + 6, {0.98f, 0.66f, 0.12f, 1},
               "the card's header");
}

}  // namespace
