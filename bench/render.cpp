// One frame of 500 sprites, 20 lines and 200 particles drawn off-screen by the software
// renderer at the game's 540x960, through the render system as the game draws it.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using namespace Platform;

// Builds a fixed scene once, then times nothing but RenderFrame on it, so object creation and
// placement stay out of the result. The camera, sprites, lines and particles are all made after
// the RenderSystem is installed on the application with an off-screen target. The loop does not
// step the application, so each round draws the scene as it was set up.
void BM_RenderFrame_500Sprites20Lines200Particles(benchmark::State& state) {
    Application app;
    std::shared_ptr<SdlRenderer> target = SdlRenderer::CreateOffscreen(540, 960);
    RenderSystem& system = RenderSystem::Install(app, target);
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->GetTransform()->SetPosition({0, 0, -10});
    camGo->AddComponent<Camera>();

    // The constant seed repeats the same layout on each call, so runs built with the same standard
    // library can be compared.
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> x(-2.6f, 2.6f), y(-4.8f, 4.8f), a(0, 360);
    const char* keys[] = {"gen:sprite/rect?size=32&color=#e04040",
                          "gen:sprite/circle?size=32&color=#40a0e0",
                          "gen:sprite/triangle?size=32&color=#60c060"};
    for (int i = 0; i < 500; ++i) {
        GameObject* go = GameObject::Create("sprite");
        go->GetTransform()->SetPosition({x(rng), y(rng), 0});
        go->GetTransform()->SetEulerAngles({0, 0, a(rng)});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->SetSpriteKey(keys[i % 3]);
        // Since 3 and 7 share no factor, each sorting order gets all three shapes: order 0 takes
        // sprites 0, 7 and 14, which use keys 0, 1 and 2.
        sr->SetSortingOrder(i % 7);
    }
    for (int i = 0; i < 20; ++i) {
        auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
        line->SetPositions({{x(rng), y(rng), 0}, {x(rng), y(rng), 0}, {x(rng), y(rng), 0}});
        line->SetWidth(0.05f, 0.05f);
    }
    auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->radius = 2;
    ps->startSpeed = 0;
    // With no start speed and a lifetime far longer than the run, the burst is not meant to change
    // while frames are timed.
    ps->startLifetime = 1e6f;
    ps->maxParticles = 200;
    ps->Emit(200);

    for (auto _ : state) system.RenderFrame();
    // This is the count of the last frame alone, not a sum over the run.
    state.counters["drawn"] = system.LastFrameStats().drawn;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderFrame_500Sprites20Lines200Particles)->Unit(benchmark::kMillisecond);

}  // namespace
