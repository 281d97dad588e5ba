/*
 * Checks the way from markup and components to what a renderer receives. The first tests need no
 * canvas: they split marked-up text into coloured runs and lines, and compute the rectangle and
 * texture part of a filled image. The fixture then builds a popup, which is drawn once into an
 * off-screen SDL renderer whose pixels are read back, and once through the render system into a
 * null renderer that counts draw calls. Expected pixel places rely on the 540x960 screen showing
 * two canvas units per pixel.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "UiFixture.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

using namespace Platform;
using UiTest::UiFixture;

namespace {

// A closing colour tag returns to the colour around it, so "." after the nested blue is yellow
// again, and a tag left open colours the rest. Bold and size tags are dropped and leave no break:
// equal-coloured neighbours join into the single run "bold big". An opening tag with an unreadable
// colour stays as text, while its closing tag still disappears.
TEST(RichText, ColourMarkupBecomesRuns) {
    Color base = Color::White();
    struct Case {
        const char* text;
        std::vector<Text::Run> runs;
    } cases[] = {
        {"plain", {{"plain", base}}},
        {"a<color=#ff0000>b</color>c", {{"a", base}, {"b", Color::Red()}, {"c", base}}},
        {"<color=yellow>v<color=#00f>1</color>.</color>",
         {{"v", Color(1, 1, 0)}, {"1", Color::Blue()}, {".", Color(1, 1, 0)}}},
        {"<b>bold</b> <size=40>big</size>", {{"bold big", base}}},
        {"1 < 2 <tag>", {{"1 < 2 <tag>", base}}},  // not markup: shown as written
        {"<color=#zz>x</color>", {{"<color=#zz>x", base}}},
        {"open <color=red>end", {{"open ", base}, {"end", Color::Red()}}},
    };
    for (const auto& c : cases) {
        // Names the input in a failure message, since the cases share one assertion.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Text::ParseRichText(c.text, base), c.runs);
    }
}

TEST(RichText, LinesBreakAtNewlinesAndBetweenWords) {
    auto runs = Text::ParseRichText("alpha <color=red>beta gamma</color>\ndelta", Color::White());
    // A width of 0 turns wrapping off, which leaves the newline as the one break.
    auto unwrapped = Text::BreakLines(runs, 20, 0);
    ASSERT_EQ(unwrapped.size(), 2u);
    auto wrapped = Text::BreakLines(runs, 20, 80);  // about one word per line
    ASSERT_EQ(wrapped.size(), 4u);
    // The red run "beta gamma" is cut in two: each part keeps its colour, and the space at the
    // break is dropped.
    EXPECT_EQ(wrapped[1], (Text::Line{{"beta", Color::Red()}}));
    EXPECT_EQ(wrapped[3], (Text::Line{{"delta", Color::White()}}));
}

TEST(ImageFill, FilledImagesCutTheirRectangleAndTexture) {
    Application app;
    GameObject* go = GameObject::Create("Bar");
    auto* image = go->AddComponent<Image>();
    go->GetComponent<RectTransform>()->SetSizeDelta({200, 40});
    image->SetSprite(Sprite::Create(Texture2D::Create(64, 16)));
    image->type = ImageType::Filled;
    image->SetFillAmount(0.25f);
    Rect local, uv;
    // The rectangle is measured from the pivot in the middle, so 200x40 starts at (-100, -20). A
    // quarter of 200 is 50 wide, and the texture is cut by the same quarter, so the picture is
    // cropped and not squeezed.
    image->Geometry(local, uv);
    EXPECT_EQ(local, Rect(-100, -20, 50, 40));
    EXPECT_EQ(uv, Rect(0, 0, 0.25f, 1));
    image->fillOrigin = FillOrigin::Right;
    // Filling from the right keeps the right edge at 100: the strip starts at 100 - 50 = 50, and
    // the texture part at 1 - 0.25 = 0.75.
    image->Geometry(local, uv);
    EXPECT_EQ(local, Rect(50, -20, 50, 40));
    EXPECT_EQ(uv, Rect(0.75f, 0, 0.25f, 1));
    image->SetFillAmount(3);  // clamped
    EXPECT_EQ(image->FillAmount(), 1);
}

class Drawing : public UiFixture {
protected:
    Text* AddText(RectTransform* rt, const std::string& s, float size, Color c, TextAnchor a) {
        auto* t = rt->GetGameObject()->AddComponent<Text>();
        t->text = s;
        t->fontSize = size;
        t->color = c;
        t->alignment = a;
        // Labels stay out of raycasts, so the text itself is not a target for the pointer.
        t->raycastTarget = false;
        return t;
    }
    // A popup: dimmed backdrop, a panel, a title and two buttons with labels.
    void BuildPopup() {
        // Anchors at opposite corners with no extra size make the backdrop cover the whole canvas.
        // It is made before the panel and is not its parent, so it lies behind it and is untouched
        // by a group on the panel.
        RectTransform* dim = Box("Dim", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        dim->GetGameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
        panel = Box("Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {860, 620});
        panel->GetGameObject()->AddComponent<Image>()->color = Color::FromBytes(245, 240, 225);
        // Stretched across the panel and hung from its top edge. Its 150 units are 75 pixels on
        // the test screen, the number the glyph search below uses.
        RectTransform* header =
            Box("Header", {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 150}, panel->GetTransform());
        header->GetGameObject()->AddComponent<Image>()->color = Color::FromBytes(52, 120, 200);
        RectTransform* title =
            Box("Title", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}, header->GetTransform());
        AddText(title, "Quit the game?", 64, Color::White(), TextAnchor::MiddleCenter);
        // On a stretched box the size is a difference from the parent: 860 - 80 = 780 wide and 620
        // - 340 = 280 high, centred 40 units above the panel's middle.
        RectTransform* body =
            Box("Body", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 40}, {-80, -340}, panel->GetTransform());
        AddText(body, "Your progress is <color=#c03020>saved</color>.", 44,
                Color::FromBytes(60, 60, 60), TextAnchor::MiddleCenter);
        ok = MakeButton("Ok", {-200, -210}, {340, 130}, panel->GetTransform());
        ok->GetComponent<Image>()->color = Color::FromBytes(60, 170, 80);
        AddText(ok->GetComponent<RectTransform>(), "Yes", 56, Color::White(),
                TextAnchor::MiddleCenter);
        cancel = MakeButton("Cancel", {200, -210}, {340, 130}, panel->GetTransform());
        cancel->GetComponent<Image>()->color = Color::FromBytes(200, 70, 60);
        AddText(cancel->GetComponent<RectTransform>(), "No", 56, Color::White(),
                TextAnchor::MiddleCenter);
    }
    // Cuts the fractions off, so a position within a pixel reads that pixel.
    SpriteData::Rgba Pixel(const Texture2D& t, Vector2 p) { return t.GetPixel(int(p.x), int(p.y)); }

    RectTransform* panel = nullptr;
    Button* ok = nullptr;
    Button* cancel = nullptr;
};

TEST_F(Drawing, APopupPanelWithATitleAndTwoButtonsDrawsOffScreen) {
    BuildPopup();
    auto renderer = SdlRenderer::CreateOffscreen(540, 960);
    renderer->BeginFrame();
    // Must come before the UI is drawn, as the translucent backdrop blends with what is already
    // there.
    renderer->Clear(Color::FromBytes(90, 160, 90));  // the "world"
    ui.Draw(*renderer);
    renderer->EndFrame();
    auto image = renderer->ReadPixels();
    // The picture is saved for people to look at; the checks below use the pixels in memory.
    std::filesystem::path out = std::filesystem::path(RP_SOURCE_DIR) / "build" / "ui-popup.png";
    std::filesystem::create_directories(out.parent_path());
    image->SavePng(out);

    // Backdrop: the world darkened to 40 %.
    auto dim = Pixel(*image, {10, 10});
    // Black at 0.6 alpha leaves 0.4 of the colour behind it: 64 of green 160 and 36 of red 90,
    // with 3 levels of room for rounding.
    EXPECT_NEAR(dim.g, 160 * 0.4, 3);
    EXPECT_NEAR(dim.r, 90 * 0.4, 3);
    // Panel body colour in a spot without text, header colour above the title.
    Rect p = Screen(panel);
    EXPECT_EQ(Pixel(*image, {p.x + 8, p.y + p.height - 8}), (SpriteData::Rgba{245, 240, 225, 255}));
    EXPECT_EQ(Pixel(*image, {p.x + 8, p.y + 8}), (SpriteData::Rgba{52, 120, 200, 255}));
    // Buttons keep their colours at the corners, and the title has white glyph pixels.
    Rect okRect = Screen(ok->GetComponent<RectTransform>());
    Rect cancelRect = Screen(cancel->GetComponent<RectTransform>());
    // Four pixels in from the corner is well away from the centred label.
    EXPECT_EQ(Pixel(*image, {okRect.x + 4, okRect.y + 4}), (SpriteData::Rgba{60, 170, 80, 255}));
    EXPECT_EQ(Pixel(*image, {cancelRect.x + 4, cancelRect.y + 4}),
              (SpriteData::Rgba{200, 70, 60, 255}));
    int white = 0, red = 0;
    // Covers just the header's 75 pixels. Its blue has too little red to count, and the panel's
    // cream, with blue at 225, misses the limit of 230 as well.
    for (int y = int(p.y); y < int(p.y + 75); ++y)
        for (int x = int(p.x); x < int(p.XMax()); ++x)
            white += image->GetPixel(x, y).r > 230 && image->GetPixel(x, y).b > 230;
    // Stops above the buttons, because the red of Cancel (200, 70, 60) would pass this same colour
    // test and be counted as text.
    for (int y = int(p.y + 75); y < int(okRect.y); ++y)
        for (int x = int(p.x); x < int(p.XMax()); ++x) {
            auto c = image->GetPixel(x, y);
            red += c.r > 150 && c.g < 90 && c.b < 80;
        }
    EXPECT_GT(white, 100);  // the title's glyphs
    EXPECT_GT(red, 20);     // the coloured word of the body text

    // The pressed look darkens the button that is held.
    pointer.Press(okRect.Center() + Vector2(0, 25));
    app->RunFrame();
    renderer->BeginFrame();
    ui.Draw(*renderer);
    renderer->EndFrame();
    auto pressed = renderer->ReadPixels();
    auto c = Pixel(*pressed, {okRect.x + 4, okRect.y + 4});
    // Green has to fall from 170 to below 138, a tint of about 0.8 or darker.
    EXPECT_LT(c.g, 170 * 0.8 + 2);
}

TEST_F(Drawing, CanvasGroupAlphaHidesItsTreeInTheRenderLayer) {
    BuildPopup();
    auto null = std::make_shared<NullRenderer>(540, 960);
    RenderSystem::Install(*app, null);
    ui.AttachToRenderSystem();
    // Here the frame itself draws the UI through the render system, with no direct call to Draw.
    app->RunFrame();
    std::size_t drawn = null->Count(DrawKind::Geometry);
    EXPECT_EQ(drawn, 5u);  // dim, panel, header and the two buttons
    // There are four texts, but the coloured word splits the body into pieces, so at least five
    // draws are expected.
    EXPECT_GE(null->Count(DrawKind::Text), 5u);
    auto* group = panel->GetGameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0;
    app->RunFrame();
    // The counts are those of the last frame; a running total would be at least 6 here. At alpha 0
    // the panel's tree is left out altogether, not drawn invisibly.
    EXPECT_EQ(null->Count(DrawKind::Geometry), 1u);  // only the backdrop
    EXPECT_EQ(null->Count(DrawKind::Text), 0u);
}

}  // namespace
