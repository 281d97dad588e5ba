// What the toast and the flying coins look like over the home screen, drawn off-screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/GameHost.h"
#include "app/ProgramSetup.h"
#include "features/Vesperin/Scripts/Services/Ads/FeatureAdsServices.h"
#include "features/Vesperin/Scripts/Services/FeatureFlyingAnimationController.h"
#include "features/Vesperin/Scripts/Services/FeatureToastController.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "platform/engine/GameObject.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"

namespace {

using Vesperin::Scripts::Services::FeatureFlyingAnimationController;
using Vesperin::Scripts::Services::FeatureToastController;
using Vesperin::Scripts::Services::ToastPosition;

// The difference is taken in int, so it can go below zero before abs. The tolerance is inclusive
// on each channel and alpha is not compared: 246 with tolerance 18 takes 228 up to 255.
bool Near(Platform::SpriteData::Rgba p, int r, int g, int b, int tolerance) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
           std::abs(p.b - b) <= tolerance;
}

// Pixels of a colour inside rows [top, bottom) of the image.
int Count(const Platform::Texture2D& image, int top, int bottom, int r, int g, int b,
          int tolerance) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.Width(); ++x) n += Near(image.GetPixel(x, y), r, g, b, tolerance);
    return n;
}

// Takes a picture of the home screen before and one during the flight, then compares colour counts
// between the two, so gold or dark pixels the home screen already has do not count as coins or
// toast.
TEST(FeatureServicesPictureTest, AToastAndCoinsInFlightOverTheHomeScreen) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("rp-picture-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // A failed ASSERT returns before the removal at the end, so a folder left that way is cleared
    // before the start.
    std::filesystem::remove_all(dir);
    GameHostOptions options = Platform::EngineHost::ForTests();
    options.dataDir = (dir / "data").string();
    options.offscreen = true;
    {
        // The host lives in this inner block so that it is destroyed before its data folder is
        // deleted.
        GameHost host(options);
        RagdollPuzzle::InstallProgram(host);
        RagdollPuzzle::StartProgram(host);
        // The frame limit turns a start that never finishes into a failed assertion instead of a
        // hang; the yield lets other threads run between frames.
        for (int i = 0; i < 40000 && !RagdollPuzzle::IsMainSceneInteractive(host); ++i) {
            host.RunFrames(1);
            std::this_thread::yield();
        }
        ASSERT_TRUE(RagdollPuzzle::IsMainSceneInteractive(host));
        // No ad in the pictures: the home screen's MREC sits where the toast comes up.
        host.Container().Resolve<Vesperin::Scripts::Services::FeatureAdsServices>()->RemoveAds();
        host.RunFrames(30);
        auto before = host.Sdl()->ReadPixels();
        before->SavePng(std::filesystem::path(RP_BUILD_DIR) / "home-before-flight.png");

        auto screens =
            host.Container()
                .Resolve<Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager>();
        auto* show = screens->RootUICanvas()->RootUIShowTransform();
        auto rect = [&](const char* name, float x, float y, float w, float h) {
            auto* object = Platform::GameObject::Create(name, show);
            auto* r = object->AddComponent<Platform::RectTransform>();
            r->SetSizeDelta({w, h});
            r->SetAnchoredPosition({x, y});
            return r;
        };
        auto* start = rect("ClaimButton", 0, -250, 360, 160);
        auto* target = rect("CoinCounter", 380, 820, 80, 80);
        host.RunFrames(1);

        auto flying = host.Container().Resolve<FeatureFlyingAnimationController>();
        auto task = flying->PlayAnimation(start, 9, 10, 1.0f, target, "", 0.3f);
        auto* overlay = screens->RootUICanvas()->RootUIOverlayTransform();
        // Counts only active children whose name begins with the item name, so a coin that is
        // switched off but still parented here is not counted.
        auto coins = [&] {
            int n = 0;
            for (auto* child : overlay->Children())
                n += child->GetGameObject()->ActiveSelf() &&
                     child->GetGameObject()->Name().find("FeatureFlyingAnimationItem") == 0;
            return n;
        };
        // Stops at the first frame that shows a coin. The assertion after it then wants all nine
        // active in that same frame, which also fixes the moment the later frame counts start
        // from.
        for (int i = 0; i < 40000 && coins() == 0; ++i) {
            host.RunFrames(1);
            std::this_thread::yield();
        }
        ASSERT_EQ(coins(), 9);
        // 1.1 s: the first coins near the counter, the last just leaving; the toast shown 0.4 s
        // before is half-way up.
        host.RunFrames(42);
        host.Container().Resolve<FeatureToastController>()->ShowToast("There is no Ads!", 0, 0,
                                                                      ToastPosition::Bottom);
        // At 60 frames a second these 24 frames are the toast's 0.4 s; with the 42 before them, 66
        // frames make the 1.1 s.
        host.RunFrames(24);
        auto after = host.Sdl()->ReadPixels();
        after->SavePng(std::filesystem::path(RP_BUILD_DIR) / "home-toast-and-coins.png");

        // The coins' gold faces, and the toast's dark panel with its white text near the bottom.
        const int h = after->Height();
        const int goldBefore = Count(*before, 0, h, 246, 195, 68, 18);
        const int goldAfter = Count(*after, 0, h, 246, 195, 68, 18);
        // An average of more than 200 new gold pixels for each of the nine coins, 1800 in all.
        EXPECT_GT(goldAfter - goldBefore, 9 * 200) << goldBefore << " -> " << goldAfter;
        // Only the lower half is searched, where the bottom toast comes up, so dark pixels higher
        // on the screen cannot add to the count.
        const int panelBefore = Count(*before, h / 2, h, 36, 40, 54, 14);
        const int panelAfter = Count(*after, h / 2, h, 36, 40, 54, 14);
        EXPECT_GT(panelAfter - panelBefore, 8000) << panelBefore << " -> " << panelAfter;
        // Both conditions must hold to leave early. After 600 frames the loop gives up, and the
        // two checks below tell whether the task or the coins were late.
        for (int i = 0; i < 600 && !(task.IsCompleted() && coins() == 0); ++i) host.RunFrames(1);
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_EQ(coins(), 0) << "every coin went back to the pool";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
