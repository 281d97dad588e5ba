// Layout and draw of a 60-cell grid screen: a scaled canvas with a header, a grid of 60 cells
// (image, icon, label each) laid out by a GridLayoutGroup under a content size fitter, drawn
// off-screen on the software renderer at 540x960.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/SdlRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

using namespace Platform;

namespace {

// Callers never pass the third and fourth arguments of Set. Each box is placed by its top centre
// at zero offset, and callers that need an offset call SetAnchoredPosition afterwards.
RectTransform* Box(const char* name, Transform* parent, Vector2 aMin, Vector2 aMax, Vector2 size) {
    RectTransform* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    rt->Set(aMin, aMax, {0.5f, 1}, {}, size);
    return rt;
}

// The member order matters: ui is bound to what Install(app) returns, so app must be constructed
// first, and the constructor body builds the tree only after both exist.
struct GridScreen {
    Application app;
    UiSystem& ui = UiSystem::Install(app);
    GridScreen() {
        GameObject* root = GameObject::Create("Canvas");
        root->AddComponent<CanvasScaler>();
        root->AddComponent<Canvas>();
        Transform* c = root->GetTransform();
        RectTransform* header = Box("Header", c, {0, 1}, {1, 1}, {0, 200});
        header->GetGameObject()->AddComponent<Image>()->color = Color::FromBytes(40, 90, 160);
        auto* title = Box("Title", header->GetTransform(), {0, 0}, {1, 1}, {})
                          ->GetGameObject()
                          ->AddComponent<Text>();
        title->text = "Levels";
        title->fontSize = 80;
        title->alignment = TextAnchor::MiddleCenter;
        RectTransform* content = Box("Content", c, {0, 1}, {1, 1}, {0, 0});
        // The header is 200 high at the same top anchor, so -220 leaves a gap of 20 below it.
        content->SetAnchoredPosition({0, -220});
        auto* grid = content->GetGameObject()->AddComponent<GridLayoutGroup>();
        grid->cellSize = {220, 220};
        grid->spacing = {30, 30};
        grid->padding = {40, 40, 20, 20};
        grid->childAlignment = TextAnchor::UpperCenter;
        // Content starts with height 0 and relies on this fitter for its height. If five columns
        // fit, for example, 60 cells make 12 rows, and 12 * 220 + 11 * 30 = 2970 before padding.
        content->GetGameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
            FitMode::PreferredSize;
        for (int i = 0; i < 60; ++i) {
            RectTransform* cell =
                Box("Cell", content->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {220, 220});
            cell->GetGameObject()->AddComponent<Image>()->color = Color::FromBytes(230, 220, 200);
            RectTransform* icon =
                Box("Icon", cell->GetTransform(), {0.5f, 1}, {0.5f, 1}, {120, 120});
            icon->SetAnchoredPosition({0, -20});
            icon->GetGameObject()->AddComponent<Image>()->SetSpriteKey(
                "gen:sprite/circle?size=64&color=#e0a020");
            RectTransform* label = Box("Label", cell->GetTransform(), {0, 0}, {1, 0}, {0, 60});
            // The label hangs from a point 70 above the cell's bottom and is 60 high, so it ends
            // 10 above that edge. The icon covers 20 to 140 from the top and the label starts at
            // 150.
            label->SetAnchoredPosition({0, 70});
            auto* t = label->GetGameObject()->AddComponent<Text>();
            t->text = std::to_string(i + 1);
            t->fontSize = 48;
            t->alignment = TextAnchor::MiddleCenter;
            t->color = Color::Black();
        }
    }
};

// The screen is built before the loop, so construction is not timed. DoNotOptimize keeps the size
// read from being discarded.
void BM_GridScreenLayout(benchmark::State& state) {
    GridScreen screen;
    for (auto _ : state) {
        screen.ui.UpdateLayout();
        benchmark::DoNotOptimize(screen.ui.DrawListSize());
    }
}
BENCHMARK(BM_GridScreenLayout)->Unit(benchmark::kMicrosecond);

// The loop does not call UpdateLayout itself, so any layout cost counted here is spent inside
// Draw.
void BM_GridScreenLayoutAndDrawNull(benchmark::State& state) {
    GridScreen screen;
    NullRenderer renderer(540, 960);
    for (auto _ : state) {
        renderer.BeginFrame();
        screen.ui.Draw(renderer);
        renderer.EndFrame();
    }
}
BENCHMARK(BM_GridScreenLayoutAndDrawNull)->Unit(benchmark::kMicrosecond);

// Clear sits inside the timed loop, so its cost is part of the result, unlike in the null renderer
// run.
void BM_GridScreenLayoutAndDrawSoftware(benchmark::State& state) {
    GridScreen screen;
    auto renderer = SdlRenderer::CreateOffscreen(540, 960);
    for (auto _ : state) {
        renderer->BeginFrame();
        renderer->Clear(Color::FromBytes(30, 30, 40));
        screen.ui.Draw(*renderer);
        renderer->EndFrame();
    }
}
BENCHMARK(BM_GridScreenLayoutAndDrawSoftware)->Unit(benchmark::kMicrosecond);

}  // namespace
