// Render components built from a prefab file through the class registry.
#include <gtest/gtest.h>

#include "platform/content/Resources.h"
#include "platform/core/Registry.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineClasses.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/Transform.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderClasses.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace Platform {
namespace {

// The registry is one instance shared by the whole process, so the fixture clears it before and
// after a test. Leftover registrations would otherwise reach the next test.
class RenderPrefab : public ::testing::Test {
protected:
    void SetUp() override {
        Registry& reg = Registry::Instance();
        reg.Clear();
        RegisterEngineClasses(reg);
        RegisterRenderClasses(reg);
    }
    void TearDown() override { Registry::Instance().Clear(); }
    // Reads a file under the render test data folder and adds it to the library under its relative
    // name. The full path goes to both the parser and the library.
    std::shared_ptr<const PrefabAsset> Load(PrefabLibrary& lib, const char* file) {
        std::string path = std::string(RP_TEST_DATA_DIR) + "/render/" + file;
        return lib.Add(file, ParseJsonText(ReadTextFile(path), path), path);
    }
};

TEST_F(RenderPrefab, DemoPrefabSetsEveryFieldAndDraws) {
    Application app;
    auto offscreen = SdlRenderer::CreateOffscreen(270, 480);
    // Ownership becomes shared, so the test can still read pixels after handing the renderer to
    // the render system.
    std::shared_ptr<SdlRenderer> shared = std::move(offscreen);
    RenderSystem::Install(app, shared);
    PrefabLibrary lib(Registry::Instance());
    GameObject* root = lib.Instantiate(*Load(lib, "Prefabs/Demo.json"));
    ASSERT_NE(root, nullptr);

    Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    EXPECT_NEAR(cam->BackgroundColor().b, 0.18f, 1e-6);
    auto* locked = root->GetTransform()->Find("Locked")->GetComponent<SpriteRenderer>();
    ASSERT_NE(locked->SharedMaterial(), nullptr);
    EXPECT_EQ(locked->SharedMaterial()->GetFloat(Material::kGrayscaleAmount), 1.0f);
    auto* rope = root->GetTransform()->Find("Rope")->GetComponent<LineRenderer>();
    EXPECT_EQ(rope->PositionCount(), 3);
    EXPECT_EQ(rope->GetPosition(1), Vector3(-1.2f, 0.5f, 0));
    auto* sparks = root->GetTransform()->Find("Sparks")->GetComponent<ParticleSystem>();
    ASSERT_EQ(sparks->bursts.size(), 1u);
    EXPECT_EQ(sparks->ParticleCount(), 60);  // the burst at 0 came out on awake

    app.RunFrames(20);
    auto img = shared->ReadPixels();
    img->SavePng(std::filesystem::temp_directory_path() / "rp_render_demo.png");
    // The ground (order -1, brown) at its centre; the grey-scaled blue box is grey.
    Vector3 g = cam->WorldToScreenPoint({0, -3.5f, 0});
    // The sample is taken 60 px right of the projected centre. With a tolerance of 6, red 0x6b
    // (107) passes from 101 to 113.
    auto ground = img->GetPixel(static_cast<int>(g.x) + 60, static_cast<int>(g.y));
    EXPECT_NEAR(ground.r, 0x6b, 6);
    EXPECT_NEAR(ground.g, 0x4f, 6);
    Vector3 l = cam->WorldToScreenPoint({1.5f, -1.5f, 0});
    auto grey = img->GetPixel(static_cast<int>(l.x), static_cast<int>(l.y));
    // Equal channels prove the colour is gone. The lower bound on red is needed as well, because a
    // black pixel would also have equal channels.
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    EXPECT_GT(grey.r, 60);
}

TEST_F(RenderPrefab, BadFieldValuesAreRefusedWithTheirNames) {
    Application app;
    PrefabLibrary lib(Registry::Instance());
    auto doc = ParseJsonText(
        R"({"name": "x", "components": [{"type": "SpriteRenderer", "fields": {"color": "red"}}]})",
        "inline");
    try {
        lib.Instantiate(*lib.Add("bad", doc, "inline"));
        // Reached when nothing was thrown. An exception that is not an Error passes the handler
        // below and fails the test too.
        FAIL() << "a colour given as text was accepted";
    } catch (const Error& e) {
        // The message has to name the offending field, so a bad prefab can be traced to its entry.
        EXPECT_NE(std::string(e.what()).find("color"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace Platform
