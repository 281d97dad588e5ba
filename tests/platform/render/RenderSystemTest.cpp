// The render system on the recording backend: what is drawn, in which order, how often.
#include <gtest/gtest.h>

#include "platform/core/Console.h"
#include "platform/device/Screen.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace Platform {
namespace {

// Gives each test its own application, a recording renderer of 540x960 and a tagged main camera.
// Tests change the scene, run frames and then read the recorded calls back from the null renderer.
// The application is declared first, so it is destroyed after the fixture's own handle to the
// renderer.
class NullBackend : public ::testing::Test {
protected:
    void SetUp() override {
        null = std::make_shared<NullRenderer>(540, 960);
        system = &RenderSystem::Install(app, null);
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        // The camera stands back from the z = 0 plane on which the tests place their objects.
        camGo->GetTransform()->SetPosition({0, 0, -10});
        camera = camGo->AddComponent<Camera>();
    }
    // Makes a sprite object under the given parent, or without one when it is null. Creation order
    // matters to callers, since it sets the sibling order that breaks ties between equal sorting
    // orders.
    SpriteRenderer* Sprite(const std::string& name, int order, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->SetSpriteKey("gen:sprite/rect?size=8");
        sr->SetSortingOrder(order);
        return sr;
    }
    // Names of the renderers the main camera draws, in order.
    std::vector<std::string> DrawOrder() {
        std::vector<std::string> names;
        // Asks the system directly, so the order can be checked between scene changes without
        // running a frame.
        for (Renderer* r : system->CollectRenderers(*camera)) names.push_back(r->Name());
        return names;
    }

    Application app;
    std::shared_ptr<NullRenderer> null;
    RenderSystem* system = nullptr;
    Camera* camera = nullptr;
};

TEST_F(NullBackend, SortingOrderFirstThenHierarchyOrder) {
    auto* back = Sprite("back", -5);
    Sprite("a", 0);
    auto* parent = Sprite("parent", 0);
    Sprite("child1", 0, parent->GetTransform());
    Sprite("child2", 10, parent->GetTransform());
    Sprite("b", 0);
    Sprite("top", 3);
    // The order -5 comes first, then the zeros depth-first (a, parent, child1, b), then 3, then
    // 10. So child2 leaves its parent's place and ends up last.
    EXPECT_EQ(DrawOrder(),
              (std::vector<std::string>{"back", "a", "parent", "child1", "b", "top", "child2"}));
    // Moving an object in the hierarchy moves it in the order of equal sorting orders.
    parent->GetTransform()->SetAsFirstSibling();
    // With 20, back moves from first to last, behind child2 with its 10.
    back->SetSortingOrder(20);
    EXPECT_EQ(DrawOrder(),
              (std::vector<std::string>{"parent", "child1", "a", "b", "top", "child2", "back"}));

    // The frame draws them in that order.
    app.RunFrame(1.0 / 60.0);
    EXPECT_EQ(null->Count(DrawKind::Texture), 7u);
}

TEST_F(NullBackend, InactiveDisabledAndMaskedRenderersAreSkipped) {
    auto* a = Sprite("a", 0);
    auto* b = Sprite("b", 0);
    auto* c = Sprite("c", 0);
    auto* d = Sprite("d", 0, a->GetTransform());
    b->SetEnabled(false);
    c->GetGameObject()->SetLayer(8);
    // The mask has all bits set except bit 8, so it shuts out c, which was just put on layer 8.
    camera->SetCullingMask(LayerMask{~(1u << 8)});
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"a", "d"}));
    a->GetGameObject()->SetActive(false);  // takes its child along
    EXPECT_TRUE(DrawOrder().empty());
    (void)d;
    app.RunFrame(1.0 / 60.0);
    EXPECT_EQ(null->Count(DrawKind::Texture), 0u);
    // Four sprites go undrawn but the culled count is 1, so this figure is not the number of
    // renderers left out.
    EXPECT_EQ(system->LastFrameStats().culled, 1);
}

TEST_F(NullBackend, FrameCountsAndLayers) {
    Sprite("s1", 0);
    Sprite("s2", 0);
    GameObject* lineGo = GameObject::Create("line");
    lineGo->AddComponent<LineRenderer>()->SetPositions({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    GameObject* fx = GameObject::Create("fx");
    auto* ps = fx->AddComponent<ParticleSystem>();
    // Automatic play is off, so the test supplies the particles itself through Emit.
    ps->playOnAwake = false;
    ps->Emit(25);

    std::vector<std::string> seen;
    // The returned handle is kept because removing the layer later needs it.
    int ui = system->AddLayer(100, "UI", [&](IRenderer& r) {
        seen.push_back("ui");
        r.DrawText("Level 1", {10, 10}, {});
    });
    // Added after the UI layer but run before it: layers go by their order number, not by when
    // they were added. World sits between -1 and 100.
    system->AddLayer(-1, "Backdrop", [&](IRenderer&) { seen.push_back("backdrop"); });
    EXPECT_EQ(system->LayerNames(), (std::vector<std::string>{"Backdrop", "World", "UI"}));

    app.RunFrame(1.0 / 60.0);
    EXPECT_EQ(null->FramesBegun(), 1);
    EXPECT_EQ(null->FramesEnded(), 1);
    EXPECT_EQ(null->Count(DrawKind::Texture), 2u);
    // One geometry call for the line and one for all the particles.
    EXPECT_EQ(null->Count(DrawKind::Geometry), 2u);
    EXPECT_EQ(null->Count(DrawKind::Text), 1u);
    EXPECT_EQ(null->Count(DrawKind::Clear), 2u);  // the screen, then the camera
    EXPECT_EQ(seen, (std::vector<std::string>{"backdrop", "ui"}));
    // Two sprites, the line and the particle system make 4. The 25 particles count as one
    // renderer, and the UI text is not included.
    EXPECT_EQ(system->LastFrameStats().drawn, 4);

    // A failing layer is logged; the others still draw and the frame ends.
    ConsoleCapture capture;
    // With the UI layer gone the next frame has no text. That shows the difference between the
    // counters: Count gives 0 for the latest frame, while TotalCount still holds the 1 from the
    // first.
    system->RemoveLayer(ui);
    system->AddLayer(50, "Broken", [](IRenderer&) { throw InvalidOperationError("boom"); });
    app.RunFrame(1.0 / 60.0);
    EXPECT_EQ(null->FramesEnded(), 2);
    EXPECT_EQ(null->Count(DrawKind::Text), 0u);
    EXPECT_EQ(null->TotalCount(DrawKind::Text), 1u);
    EXPECT_EQ(null->Count(DrawKind::Texture), 2u);
    EXPECT_TRUE(capture.Contains("Broken"));
}

TEST_F(NullBackend, NothingDrawsWithoutACamera) {
    Sprite("s", 0);
    // Destroys the object on the spot, before the frame runs. The fixture's camera pointer must
    // not be used after this.
    Object::DestroyImmediate(camera->GetGameObject());
    app.RunFrame(1.0 / 60.0);
    EXPECT_EQ(null->Count(DrawKind::Texture), 0u);
    // The one clear left is that of the screen; the camera's own clear is missing.
    EXPECT_EQ(null->Count(DrawKind::Clear), 1u);
}

TEST_F(NullBackend, WithDrawingOffFramesRunWithoutTouchingTheRendererAndTheScreenKeepsItsSize) {
    Sprite("s", 0);
    int layerCalls = 0;
    system->AddLayer(100, "UI", [&](IRenderer&) { ++layerCalls; });
    // The size changes after the renderer was installed, so the screen can report 300x200 only if
    // it is updated while drawing is off.
    null->SetSize(300, 200);
    system->SetDrawing(false);
    app.RunFrames(3);
    EXPECT_EQ(null->FramesBegun(), 0);
    EXPECT_EQ(null->TotalCount(DrawKind::Texture), 0u);
    EXPECT_EQ(layerCalls, 0);
    EXPECT_EQ(Screen::Width(), 300);
    EXPECT_EQ(Screen::Height(), 200);
    system->SetDrawing(true);
    app.RunFrame(1.0 / 60.0);
    EXPECT_EQ(null->FramesBegun(), 1);
    EXPECT_EQ(null->Count(DrawKind::Texture), 1u);
    EXPECT_EQ(layerCalls, 1);
    // The screen's size is static state that outlives the fixture, so it is reset to keep 300x200
    // out of later tests.
    Screen::Reset();
}

TEST_F(NullBackend, BadSpriteKeyLogsOnceAndDrawsNothing) {
    ConsoleCapture capture;
    auto* s = Sprite("s", 0);
    s->SetSpriteKey("gen:sprite/hexagon");
    app.RunFrames(3);
    EXPECT_EQ(null->Count(DrawKind::Texture), 0u);
    size_t lines = 0;
    // The comparison adds 1 for a line that mentions the key and 0 otherwise. Three frames with
    // the bad key must give a total of 1.
    for (const auto& l : capture.Lines()) lines += l.text.find("hexagon") != std::string::npos;
    EXPECT_EQ(lines, 1u);
    // A new key is enough to recover: the same renderer draws again on the next frame.
    s->SetSpriteKey("gen:sprite/circle");
    app.RunFrame(1.0 / 60.0);
    EXPECT_EQ(null->Count(DrawKind::Texture), 1u);
}

TEST_F(NullBackend, SpriteGeometryFollowsTheTransform) {
    // 100 px/unit sprite; default camera: 960 px over 10 units = 96 px/unit, centre (270, 480).
    auto* s = Sprite("s", 0);
    s->SetSpriteKey("gen:sprite/rect?w=100&h=50");
    s->GetTransform()->SetPosition({1, -1, 0});
    s->GetTransform()->SetLocalScale({-2, 1, 1});
    s->GetTransform()->SetEulerAngles({0, 0, 30});
    app.RunFrame(1.0 / 60.0);
    ASSERT_EQ(null->Count(DrawKind::Texture), 1u);
    // The sprite is the last thing recorded in the frame, so its call is at the back. The
    // reference is read before another frame can change the recording.
    const TextureDraw& d = null->Calls().back().texture;
    // 100 px is 1 unit, doubled by the scale to 2 units, and 2 * 96 = 192. The height is 50 px, or
    // 0.5 units, which gives 48. The sign of the scale affects the flip, not the size.
    EXPECT_NEAR(d.destination.width, 192, 1e-3);
    EXPECT_NEAR(d.destination.height, 48, 1e-3);
    EXPECT_NEAR(d.destination.Center().x, 270 + 96, 1e-3);
    // World y points up and screen y down, so y = -1 lands 96 px below the centre, at 576.
    EXPECT_NEAR(d.destination.Center().y, 480 + 96, 1e-3);
    EXPECT_TRUE(d.flipX);  // negative scale mirrors
    EXPECT_FALSE(d.flipY);
    EXPECT_NEAR(d.rotation, -30, 1e-3);  // counter-clockwise in the world is clockwise on screen
}

}  // namespace
}  // namespace Platform
