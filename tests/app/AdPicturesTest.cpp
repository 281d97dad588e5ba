// The ad stand-ins in the program's pictures (off-screen, 540 x 960): the home screen with its
// bottom banner, the same screen with its MREC instead, and the consent form over it, whose
// consent button answers the form.
#include <memory>
#include <string>

#include "ShellFixture.h"
#include "features/Vesperin/Scripts/Services/Ads/FeatureAdsServices.h"
#include "game/Scripts/UI/MainScreenPresenter.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/ConsentFormView.h"
#include "platform/sdk/ConsentInformation.h"
#include "services/ServiceImplementation/AdsServices/Consent/ConsentInformation.h"

namespace ShellTest {
namespace {

using Core::AdsServices::AdViewPosition;
using Game::Scripts::UI::MainScreenPresenter;
using Vesperin::Scripts::Services::FeatureAdsServices;

// Accepts a narrow band instead of one exact colour. White fails on green and blue: (255, 255,
// 255) is out, while (255, 220, 60) is in.
bool IsAdYellow(const Platform::SpriteData::Rgba& c) {
    return c.r > 240 && c.g > 200 && c.g < 235 && c.b < 90;
}

class AdPicturesTest : public ShellFixture {
protected:
    // Loads the main scene and runs until its presenter is on top. It returns void because
    // ASSERT_TRUE can only be used in a function without a result.
    void Home() {
        Get<Tovarin::Scripts::UIModule::ScreenFlow::Managers::SceneDirector>()
            ->LoadSingleSceneAsync("1.MainScene")
            .Forget();
        ASSERT_TRUE(RunUntil([&] { return Top<MainScreenPresenter>() != nullptr; }));
        Seconds(1);
    }
    // Rows of the ad's yellow up from the bottom edge, in a column clear of the ad's caption.
    static int YellowRowsFromBottom(const Platform::Texture2D& image) {
        int rows = 0;
        // Starts 4 rows above the bottom edge, at y = 956 in a 960-high picture, and stops at the
        // first row that is not yellow. A 50-high ad therefore counts about 46 and a 250-high one
        // about 246; a picture without an ad there gives 0.
        for (int y = image.Height() - 4; y > 0 && IsAdYellow(image.GetPixel(410, y)); --y) ++rows;
        return rows;
    }
};

TEST_F(AdPicturesTest, TheHomeScreenWithItsBottomBannerThenItsMrec) {
    Home();
    auto policy = Get<FeatureAdsServices>();
    policy->HideAllMREC();  // whichever the home screen chose, the bottom banner now
    auto network = Get<Platform::Sdk::AdNetwork>();
    ASSERT_TRUE(RunUntil([&] {
        // The banner may not be registered yet, so the end() test has to come before the entry is
        // read.
        auto found = network->Banners().find("standin-max-banner");
        return found != network->Banners().end() && found->second.loaded && found->second.visible;
    }));
    auto banner = Screenshot("home-banner.png");
    EXPECT_NEAR(YellowRowsFromBottom(*banner), 46, 4) << "a 50-point banner along the bottom";
    // This column tells the two ads apart. A centred MREC 300 wide covers x = 120 to 420 of 540,
    // so x = 115 is yellow under the banner and clear of the MREC, as checked again below.
    EXPECT_TRUE(IsAdYellow(banner->GetPixel(115, 940)));
    // y = 880 is 80 rows above the bottom edge, higher than a 50-high banner reaches.
    EXPECT_FALSE(IsAdYellow(banner->GetPixel(410, 880)));

    // The MREC has to be ready before the policy is asked to choose, and the flag asserted
    // afterwards proves that it chose the MREC.
    ASSERT_TRUE(RunUntil([&] { return policy->IsMRectReady(AdViewPosition::BottomCenter); }));
    policy->CheckToShowCollapseOrMRect<MainScreenPresenter>(AdViewPosition::BottomCenter);
    ASSERT_TRUE(policy->IsShowMRECAd);
    Frames(2);
    auto mrec = Screenshot("home-mrec.png");
    EXPECT_NEAR(YellowRowsFromBottom(*mrec), 246, 4) << "the 300 x 250 MREC in its place";
    // y = 900 is 60 rows up: above the banner's height but inside the MREC's.
    EXPECT_TRUE(IsAdYellow(mrec->GetPixel(140, 900)));
    EXPECT_FALSE(IsAdYellow(mrec->GetPixel(115, 940))) << "the banner is hidden";
}

TEST_F(AdPicturesTest, TheConsentFormOverTheHomeScreenTakesItsAnswer) {
    Home();
    auto consent = Get<Platform::Sdk::Consent::ConsentInformation>();
    consent->Reset();
    consent->SetScriptedAnswer(false);  // the player answers, as in a window
    // The request goes in through the game's consent service, while the form is watched on the
    // platform object, so the test also covers the link between the two.
    Get<ServiceImplementation::AdsServices::Consent::IConsentInformation>()->Request();
    ASSERT_TRUE(RunUntil([&] { return consent->IsFormShowing(); }, 60));
    auto image = Screenshot("consent-form.png");
    // The layout is asked for at the picture's own size, so the same rectangle serves for sampling
    // pixels and for the tap below.
    const auto button = Platform::Sdk::Consent::ConsentFormView::ConsentButton(540, 960);
    const auto accent =
        image->GetPixel(static_cast<int>(button.x + 10), static_cast<int>(button.Center().y));
    EXPECT_LT(accent.r, 80);
    EXPECT_GT(accent.b, 200) << "the consent button";
    const auto card = Platform::Sdk::Consent::ConsentFormView::Card(540, 960);
    const auto paper =
        image->GetPixel(static_cast<int>(card.x + 8), static_cast<int>(card.Center().y));
    EXPECT_GT(paper.r, 230);
    EXPECT_GT(paper.g, 230) << "the card";
    const auto shade = image->GetPixel(8, 8);
    // The channel sum must stay under 360, an average below 120 per channel.
    EXPECT_LT(shade.r + shade.g + shade.b, 3 * 120) << "the screen dimmed behind it";

    Tap(button.Center());
    EXPECT_FALSE(consent->IsFormShowing());
    EXPECT_EQ(consent->Outcome(), Platform::Sdk::Consent::ConsentOutcome::Granted);
    // The answer has to travel on to the ad network, not just close the form and set the outcome.
    EXPECT_EQ(Get<Platform::Sdk::AdNetwork>()->Consent(), "granted");
}

}  // namespace
}  // namespace ShellTest
