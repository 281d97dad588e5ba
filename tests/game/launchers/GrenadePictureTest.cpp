// The grenade level drawn off-screen at its blast: the blast picture covers the spot where the
// grenade lay, and was not there before; the figure has been blown apart. The frame is written to
// <build>/launchers-grenade-blast.png for a look.
#include <gmock/gmock.h>

#include "LevelScriptFixture.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/Texture2D.h"

namespace LauncherTest {
namespace {

class GrenadePictureTest : public LevelScriptFixture {
protected:
    bool Offscreen() const override { return true; }

    Platform::SpriteData::Rgba PixelAt(const std::shared_ptr<Platform::Texture2D>& frame,
                                       Vector3 world) {
        auto p = Screen(world);
        return frame->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    static bool Orange(Platform::SpriteData::Rgba c) {
        return c.r > 200 && c.g > 60 && c.g < 150 && c.b < 60;
    }
};

TEST_F(GrenadePictureTest, TheBlastIsDrawnWhereTheGrenadeLay) {
    Play(5);
    ASSERT_NE(host->Sdl(), nullptr);
    const Vector3 centre{0, -6.5f, 0};
    const Vector3 grenade = At("Grenade");
    auto before = host->Sdl()->ReadPixels();
    EXPECT_FALSE(Orange(PixelAt(before, centre)));
    EXPECT_FALSE(Orange(PixelAt(before, grenade)));

    TapObject("Grenade");
    Seconds(1.35);
    auto blast = host->Sdl()->ReadPixels();
    blast->SavePng(std::filesystem::path(RP_BUILD_DIR) / "launchers-grenade-blast.png");
    EXPECT_TRUE(Orange(PixelAt(blast, centre)));
    EXPECT_TRUE(Orange(PixelAt(blast, grenade)));
    EXPECT_EQ(kills, 1);
    // Away from the blast the background is as it was.
    const Vector3 sky{0, 5, 0};
    auto a = PixelAt(before, sky), b = PixelAt(blast, sky);
    EXPECT_EQ(std::tie(a.r, a.g, a.b), std::tie(b.r, b.g, b.b));
}

}  // namespace
}  // namespace LauncherTest
