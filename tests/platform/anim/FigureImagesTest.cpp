// Renders the showcase content (the figure hanging from a rope, then blown apart) off-screen
// the way the viewer does, writes both PNGs and checks what they show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "AnimFixture.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"

namespace Platform::AnimTest {
namespace {

using Rgba = SpriteData::Rgba;

struct Blob {
    int count = 0;
    float x = 0, y = 0;  // centroid in pixels
};

Blob Find(const Texture2D& img, Rgba want, int tol = 24, int y0 = 0, int y1 = -1) {
    Blob b;
    if (y1 < 0) y1 = img.Height();
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.Width(); ++x) {
            Rgba p = img.GetPixel(x, y);
            if (std::abs(p.r - want.r) <= tol && std::abs(p.g - want.g) <= tol &&
                std::abs(p.b - want.b) <= tol) {
                ++b.count;
                b.x += x, b.y += y;
            }
        }
    if (b.count) b.x /= b.count, b.y /= b.count;
    return b;
}

float Distance(const Blob& a, const Blob& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

const Rgba kSkin{255, 224, 189, 255};
const Rgba kShirt{59, 111, 209, 255};
const Rgba kRope{140, 97, 51, 255};
const Rgba kBlood{191, 13, 20, 255};
const Rgba kBackground{237, 230, 209, 255};

class FigureImages : public AnimFixture {};

TEST_F(FigureImages, HangingFromARopeThenBlownApart) {
    std::shared_ptr<SdlRenderer> renderer = SdlRenderer::CreateOffscreen(540, 960);
    RenderSystem::Install(*app, renderer);
    library->Instantiate("Prefabs/FigureOnRope");
    auto out = std::filesystem::temp_directory_path();

    app->RunFrames(60);  // 1 s: hanging, the blast comes at 1.5 s
    auto hanging = renderer->ReadPixels();
    hanging->SavePng(out / "figure_on_rope_hanging.png");
    // The rope runs down from the anchor; the figure hangs well above the ground.
    EXPECT_GT(Find(*hanging, kRope, 30, 70, 120).count, 40);
    Blob head = Find(*hanging, kSkin);
    Blob shirt = Find(*hanging, kShirt);
    EXPECT_GT(head.count, 1500);
    EXPECT_GT(shirt.count, 300);
    EXPECT_LT(head.y, 480);  // the upper half of the screen
    EXPECT_EQ(Find(*hanging, kBackground, 3, 620, 860).count, 540 * 240);
    EXPECT_EQ(Find(*hanging, kBlood, 40).count, 0);

    app->RunFrames(36);  // 0.1 s after the blast
    auto blown = renderer->ReadPixels();
    blown->SavePng(out / "figure_on_rope_exploded.png");
    Blob head2 = Find(*blown, kSkin);
    Blob shirt2 = Find(*blown, kShirt);
    EXPECT_GT(head2.count, 1500);  // the head flies as one piece
    EXPECT_GT(Distance(head2, shirt2), Distance(head, shirt) + 15);
    EXPECT_GT(Find(*blown, kBlood, 40).count, 500);
}

}  // namespace
}  // namespace Platform::AnimTest
