// Draws small scenes off-screen on the software renderer and checks the pixels.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace Platform {
namespace {

using Rgba = SpriteData::Rgba;

// 200x200 px, 20 px per unit, world (0, 0) at the centre.
class OffscreenScene : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = SdlRenderer::CreateOffscreen(200, 200);
        system = &RenderSystem::Install(app, renderer);
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->GetTransform()->SetPosition({0, 0, -10});
        camera = camGo->AddComponent<Camera>();
        camera->SetOrthographicSize(5);
        camera->SetBackgroundColor(Color::FromBytes(20, 20, 40));
    }
    SpriteRenderer* Sprite(const char* name, const char* key, Vector3 at, float scale = 1) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(at);
        go->GetTransform()->SetLocalScale({scale, scale, 1});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->SetSpriteKey(key);
        return sr;
    }
    std::shared_ptr<Texture2D> Frame() {
        app.RunFrame(1.0 / 60.0);
        return renderer->ReadPixels();
    }
    static void ExpectNear(Rgba got, Rgba want, int tol = 6) {
        EXPECT_NEAR(got.r, want.r, tol);
        EXPECT_NEAR(got.g, want.g, tol);
        EXPECT_NEAR(got.b, want.b, tol);
    }
    static std::filesystem::path Out(const char* name) {
        return std::filesystem::temp_directory_path() / name;
    }

    Application app;
    std::shared_ptr<SdlRenderer> renderer;
    RenderSystem* system = nullptr;
    Camera* camera = nullptr;
};

const Rgba kBackground{20, 20, 40, 255};

TEST_F(OffscreenScene, ShapesLineAndParticlesLandWhereTheCameraPutsThem) {
    // 100 px sprites at 100 px/unit are 1 unit: 20 px on screen, 40 px at scale 2.
    Sprite("red square", "gen:sprite/rect?size=100&color=#ff0000", {-2, 2, 0}, 2);
    Sprite("blue disc", "gen:sprite/circle?size=100&color=#0000ff", {2, 2, 0}, 2);
    GameObject* lineGo = GameObject::Create("line");
    auto* line = lineGo->AddComponent<LineRenderer>();
    line->SetPositions({{-4, -2, 0}, {4, -2, 0}});
    line->SetWidth(0.5f, 0.5f);
    line->SetColors(Color::Green(), Color::Green());
    GameObject* fx = GameObject::Create("sparks");
    fx->GetTransform()->SetPosition({0, -3.5f, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->rateOverTime = 0;
    ps->startSpeed = 0;
    ps->radius = 1;
    ps->startSize = 0.3f;
    ps->endSize = 0.3f;
    ps->startColor = ps->endColor = Color::Yellow();
    ps->startLifetime = 10;
    ps->randomSeed = 7;
    ps->Emit(40);

    auto img = Frame();
    img->SavePng(Out("rp_render_scene.png"));
    ASSERT_EQ(img->Width(), 200);
    EXPECT_GT(img->CountDifferentFrom(kBackground, 8), 2000u);
    ExpectNear(img->GetPixel(5, 5), kBackground);
    ExpectNear(img->GetPixel(60, 60), {255, 0, 0, 255});    // square centre (-2, 2)
    ExpectNear(img->GetPixel(43, 43), {255, 0, 0, 255});    // inside its corner
    ExpectNear(img->GetPixel(37, 60), kBackground);         // just left of it
    ExpectNear(img->GetPixel(140, 60), {0, 0, 255, 255});   // disc centre (2, 2)
    ExpectNear(img->GetPixel(123, 43), kBackground);        // outside the disc's rim
    ExpectNear(img->GetPixel(100, 140), {0, 255, 0, 255});  // line at y = -2, 10 px wide
    ExpectNear(img->GetPixel(100, 134), kBackground);
    int yellow = 0;
    for (int y = 150; y < 200; ++y)
        for (int x = 70; x < 130; ++x) {
            Rgba p = img->GetPixel(x, y);
            if (p.r > 200 && p.g > 200 && p.b < 60) ++yellow;
        }
    EXPECT_GT(yellow, 100);

    // The capture sees the same through the camera at its own size.
    auto half = system->Capture(*camera, 100, 100);
    ExpectNear(half->GetPixel(30, 30), {255, 0, 0, 255});
    ExpectNear(half->GetPixel(70, 30), {0, 0, 255, 255});
    ExpectNear(half->GetPixel(2, 2), kBackground);
    EXPECT_EQ(camera->PixelWidth(), 200);  // the capture size did not stick
}

TEST_F(OffscreenScene, RotationFlipAndTintChangeThePixels) {
    // A 2:1 white bar, turned 90 degrees: tall instead of wide.
    auto* bar = Sprite("bar", "gen:sprite/rect?w=200&h=100&color=white", {0, 0, 0});
    bar->SetColor(Color(1, 0.5f, 0, 1));
    bar->GetTransform()->SetEulerAngles({0, 0, 90});
    auto img = Frame();
    ExpectNear(img->GetPixel(100, 118), {255, 128, 0, 255});
    ExpectNear(img->GetPixel(118, 100), kBackground);

    // A triangle points up; flipped in y it points down: its tip row moves to the bottom.
    bar->GetGameObject()->SetActive(false);
    auto* tri = Sprite("tri", "gen:sprite/triangle?size=100&color=white", {0, 0, 0}, 4);
    auto up = Frame();
    tri->flipY = true;
    auto down = Frame();
    // Near the top edge of the 80 px sprite (y = 60..140) the upward triangle is narrow.
    ExpectNear(up->GetPixel(70, 64), kBackground);
    ExpectNear(up->GetPixel(70, 136), {255, 255, 255, 255});
    ExpectNear(down->GetPixel(70, 64), {255, 255, 255, 255});
    ExpectNear(down->GetPixel(70, 136), kBackground);
}

TEST_F(OffscreenScene, GrayscaleAndFlashMaterials) {
    auto* a = Sprite("grey", "gen:sprite/rect?size=100&color=#ff0000", {-2, 0, 0}, 2);
    auto* b = Sprite("half", "gen:sprite/rect?size=100&color=#ff0000", {0, 0, 0}, 2);
    auto* c = Sprite("flash", "gen:sprite/rect?size=100&color=#ff0000", {2, 0, 0}, 2);
    a->GetMaterial().SetFloat(Material::kGrayscaleAmount, 1);
    b->GetMaterial().SetFloat(Material::kGrayscaleAmount, 0.5f);
    c->GetMaterial().SetFloat(Material::kFlashAmount, 1);
    c->GetMaterial().SetColor(Material::kFlashColor, Color::White());
    auto img = Frame();
    img->SavePng(Out("rp_render_materials.png"));
    Rgba grey = img->GetPixel(60, 100);
    EXPECT_NEAR(grey.r, 76, 6);  // luminance of pure red
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    Rgba half = img->GetPixel(100, 100);
    EXPECT_NEAR(half.r, (255 + 76) / 2, 8);
    EXPECT_NEAR(half.g, 76 / 2, 8);
    ExpectNear(img->GetPixel(140, 100), {255, 255, 255, 255});
    // Materials are per renderer: the shared default of the others is untouched.
    EXPECT_EQ(b->GetMaterial().GetFloat(Material::kFlashAmount), 0);
}

TEST_F(OffscreenScene, CullingMaskAndViewportLimitWhatACameraDraws) {
    auto* onUi = Sprite("ui thing", "gen:sprite/rect?size=100&color=#ff0000", {0, 0, 0}, 2);
    onUi->GetGameObject()->SetLayer(5);
    camera->SetCullingMask(LayerMask{~(1u << 5)});
    auto img = Frame();
    ExpectNear(img->GetPixel(100, 100), kBackground);
    camera->SetCullingMask(LayerMask::Everything());
    camera->SetViewportRect(Rect(0, 0, 0.5f, 1));  // left half only
    img = Frame();
    ExpectNear(img->GetPixel(150, 100), {0, 0, 0, 255});  // outside the viewport: the black clear
    // The square sits at the centre of the left half now.
    ExpectNear(img->GetPixel(50, 100), {255, 0, 0, 255});
}

TEST_F(OffscreenScene, CapturePngWritesAReadableFile) {
    Sprite("red square", "gen:sprite/rect?size=100&color=#ff0000", {0, 0, 0}, 2);
    auto file = Out("rp_render_capture.png");
    std::filesystem::remove(file);
    system->CapturePng(*camera, 64, 64, file);
    auto back = Texture2D::LoadPngFile(file);
    EXPECT_EQ(back->Width(), 64);
    ExpectNear(back->GetPixel(32, 32), {255, 0, 0, 255});
    ExpectNear(back->GetPixel(1, 1), kBackground);
    EXPECT_THROW(system->Capture(*camera, 0, 10), OutOfRangeError);
}

}  // namespace
}  // namespace Platform
